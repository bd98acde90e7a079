// Pixel-exact comparison of the bare geometry pictures of the selection
// screen with stored renderings. These pictures use no font and no field
// computation, so the comparison is stable; after an intended change of a
// picture, run with MODALIS_UPDATE_GOLDEN=1 to store the new rendering and
// look at it before committing.
#include <cstdlib>
#include <string>
#include <vector>

#include "display/frame.h"
#include "display/pictures.h"
#include "displayfixture.h"
#include "pngfile.h"

using displaytest::DisplayTest;

namespace {

const std::string GOLDEN_DIR = std::string(MODALIS_SOURCE_DIR) + "/tests/display/golden/";

class GoldenTest : public DisplayTest {
protected:
    void draw_selection_pictures() {
        displaytest::standard_palette();
        pc::cls(8);
        for (int kind = 1; kind <= 8; ++kind) {
            CTYPE = static_cast<uint8_t>(kind);
            SETDEFAULTS();
            const int16_t x = static_cast<int16_t>(10 + ((kind - 1) % 4) * 150);
            const int16_t y = static_cast<int16_t>(10 + ((kind - 1) / 4) * 160);
            pc::fill_box(x + 16, y + 44, x + 156, y + 184, SELCOLOR);
            MYVIEW(x, y, static_cast<int16_t>(x + 140), static_cast<int16_t>(y + 140));
            displaytest::draw_bare_picture(kind);
        }
    }
    void compare(const std::string& name) {
        const std::string path = GOLDEN_DIR + name;
        if (std::getenv("MODALIS_UPDATE_GOLDEN")) {
            ASSERT_TRUE(pc::write_png(path));
            return;
        }
        int w = 0, h = 0;
        std::vector<uint8_t> want;
        ASSERT_TRUE(pc::read_png(path, w, h, want)) << path;
        ASSERT_EQ(w, pc::SCREEN_W);
        ASSERT_EQ(h, pc::SCREEN_H);
        const std::vector<uint8_t> got = pc::rgb_image();
        int differing = 0, first = -1;
        for (size_t k = 0; k < got.size(); k += 3)
            if (got[k] != want[k] || got[k + 1] != want[k + 1] || got[k + 2] != want[k + 2]) {
                if (first < 0) first = static_cast<int>(k / 3);
                ++differing;
            }
        EXPECT_EQ(differing, 0) << "first at (" << first % pc::SCREEN_W << ", "
                                << first / pc::SCREEN_W << ")";
    }
};

TEST_F(GoldenTest, SelectionScreenPicturesMatchTheStoredRendering) {
    draw_selection_pictures();
    compare("selection_pictures.png");
}

}  // namespace
