// Clicks on toolkit buttons through the SDL backend, with the events injected
// into SDL's queue under its windowless "dummy" video driver. A press and its
// release that reach the program between two of its polls (a quick click, a
// touchpad tap, a click while the machine is busy) are one click.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "fixture.h"

// Leak reports at exit from the SDL library are its own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libdbus\n";
}

namespace {

class SdlClicks : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Each test runs in a process of its own: the setting ends with it.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        ASSERT_TRUE(pc::start_sdl(reason, 1)) << reason;
        open_window(0, 0, 479, 639, "", false);
        top_ = ORIGINROW();
        left_ = CLIENTLEFT();
    }
    void TearDown() override {
        pc::stop_backend();
        Toolkit::TearDown();
    }
    // A press and its release on window point (row, col), queued at once.
    void quick_click(int row, int col, Uint8 which = SDL_BUTTON_LEFT) const {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = which;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = (left_ + col) * pc::sdl_scale();
            e.button.y = (top_ + row) * pc::sdl_scale();
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }
    // Escape after the click, so that a lost click ends the wait as a key
    // (kind 6) instead of waiting for ever.
    static void then_escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    int top_ = 0, left_ = 0;
};

TEST_F(SdlClicks, QuickClicksOnButtonsAreEvents) {
    make_button(11, COMMANDBUTTON, ACTIVE, 100, 100, 130, 200, "OK");
    make_button(12, CHECKBOXBUTTON, 1, 200, 100, 215, 200, "Colour");
    struct Case {
        const char* name;
        int row, col;
        Uint8 which;
        int16_t handle;
        int16_t mouse_button;
    } const cases[] = {
        {"push button", 115, 150, SDL_BUTTON_LEFT, 11, 1},
        {"push button, right button", 115, 150, SDL_BUTTON_RIGHT, 11, 2},
        {"check box", 205, 105, SDL_BUTTON_LEFT, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quick_click(c.row, c.col, c.which);
        then_escape();
        GETEVENT(0);
        ASSERT_EQ(EVENT(0), EVBUTTON);  // a lost click would give the Escape
        EXPECT_EQ(EVENT(1), c.handle);
        EXPECT_EQ(WHICHMOUSEBUTTON, c.mouse_button);
        GETEVENT(0);  // the Escape is still there
        EXPECT_EQ(EVENT(0), EVESCAPE);
    }
}

}  // namespace
