// The field through the plane on the screen: a TM01 cross-section of the
// round guide, whose E_z stands normal to the plane, drawn with each of the
// three contour choices, its cells against the field written once more
// here from the textbook's closed form, not from the sampler's formulas.
#include <cmath>
#include <vector>

#include "display/fieldplot.h"
#include "display/frame.h"
#include "displayfixture.h"
#include "model/freq.h"
#include "model/problem.h"
#include "plotgeom/fieldgeom.h"
#include "plotgeom/levels.h"
#include "records/loop.h"
#include "records/prefs.h"

namespace {

using namespace displaytest;

class NormalPlotTest : public DisplayTest {};

// TM01 of the round guide of radius a, with the peak of |E| over the guide
// and a period as 1: E_z = A J0(kc r) sin(psi), E_r = A (kz / kc) J1(kc r)
// cos(psi), psi = omega t - kz z, the pair that div E = 0 ties together
// (d(r J1(kc r))/dr / r = kc J0(kc r)). The peak is A times the larger of 1
// (E_z on the axis) and (kz / kc) max J1 = 0.5819 (kz / kc) (E_r on the
// ring where J1 peaks); the overall sign of A is the program's choice, so
// the test takes the sign of E_z from E_r's: E_z E_r has the sign of
// J0 J1 sin(psi) cos(psi).
struct Tm01 {
    double a, kc, kz, psi0, peak;
    double ez(double r, double z) const {
        return std::cyl_bessel_j(0.0, kc * r) * std::sin(psi0 - kz * z) / peak;
    }
    double er(double r, double z) const {
        return (kz / kc) * std::cyl_bessel_j(1.0, kc * r) * std::cos(psi0 - kz * z) / peak;
    }
};

TEST_F(NormalPlotTest, Tm01CrossSectionShowsEzInEveryContourChoice) {
    load_block_font();
    standard_palette();
    CTYPE = 3;
    SETDEFAULTS();
    KVT = "WG";
    TEMODE = 1;
    TMMODE = 2;
    M = 0;
    NM = 1;
    CUT1 = 2;
    CUT2 = 1;
    CUT3 = 1;
    CUTOFF();
    F = 1.3f * FC;
    CALCEH();
    Tm01 t;
    t.a = ACM / 100.0;
    t.kc = 2.404825557695773 / t.a;
    const double k = 2 * M_PI * static_cast<double>(F) / 299792458.0;
    t.kz = std::sqrt(k * k - t.kc * t.kc);
    t.psi0 = M_PI * OMEGAT;
    t.peak = std::max(1.0, 0.5818652 * t.kz / t.kc);
    const double z = -std::fabs(ZINCM) / 100.0;  // the x-y plane at -z
    // The normal component at the nodes, magnitude and sign.
    int checked = 0;
    for (int i = 3; i < NX; i += 7)
        for (int j = 3; j < NY; j += 7) {
            if (!PAINTQUAD(i, j)) continue;
            const double x = XIN + i * DX, y = YIN + j * DY, r = std::hypot(x, y);
            ASSERT_NEAR(std::fabs(EN(i, j)), std::fabs(t.ez(r, z)), 2e-3) << i << "," << j;
            const double erad = (EX(i, j) * x + EY(i, j) * y) / r;
            if (std::fabs(t.ez(r, z)) > 0.05 && std::fabs(t.er(r, z)) > 0.05) {
                ASSERT_GT(EN(i, j) * erad * t.ez(r, z) * t.er(r, z), 0.0) << i << "," << j;
            }
            ASSERT_EQ(HN(i, j), 0.0f) << "TM: no H_z";
            ++checked;
        }
    EXPECT_GT(checked, 20);
    // The cells of each choice: the mean of the four corners' values, each
    // from the closed form, gives the level whose colour the cell's centre
    // shows (cells next to a level's boundary are passed over).
    PTYPE = 3;
    EFIELD = -1;
    HFIELD = 0;
    int seen[4] = {};
    for (int16_t choice = 1; choice <= 3; ++choice) {
        SCOPED_TRACE(testing::Message() << "contour " << choice);
        CONTOUR = choice;
        pc::cls(8);
        CFL(14, 25, 284, 295);
        for (int i = 4; i < NX - 1; i += 5)
            for (int j = 4; j < NY - 1; j += 5) {
                double sum = 0;
                bool inside = true;
                for (int c = 0; c < 4; ++c) {
                    const int ni = i + (c == 1 || c == 2), nj = j + (c >= 2);
                    inside = inside && PAINTQUAD(ni, nj);
                    const double x = XIN + ni * DX, y = YIN + nj * DY, r = std::hypot(x, y);
                    const double ez = t.ez(r, z), er = t.er(r, z);
                    // E_z's sign on the screen: out of the plane (towards
                    // the viewer, +z) where the sampled E_z is positive.
                    const double sez = EN(ni, nj) >= 0 ? std::fabs(ez) : -std::fabs(ez);
                    sum += choice == 1 ? std::fabs(er) : choice == 2 ? sez : std::hypot(er, ez);
                }
                if (!inside) continue;
                const double v = sum / 4;
                bool nearboundary = false;
                for (int b = 1; b <= 9; ++b) {
                    const double edge = choice == 2 ? NORMBOUNDARY(b) : RMINMAG[b];
                    if (std::fabs(std::fabs(v) - std::fabs(edge)) < 0.02) nearboundary = true;
                }
                if (nearboundary) continue;
                const int16_t level = choice == 2 ? NORMLEVEL(static_cast<float>(v))
                                                  : MAGLEVEL(static_cast<float>(v));
                const int16_t colour = choice == 2 ? NORMCOLOR[level] : MAGCOLOR[level];
                const int px = MAPX(static_cast<float>(XIN + (i + 0.5) * DX));
                const int py = MAPY(static_cast<float>(YIN + (j + 0.5) * DY));
                EXPECT_EQ(pc::point(px, py), colour) << i << "," << j << " value " << v;
                ++seen[choice];
            }
    }
    EXPECT_GT(seen[1], 20);
    EXPECT_GT(seen[2], 20);
    EXPECT_GT(seen[3], 20);
    // The normal component's bar: its own colours and labels.
    CONTOUR = 2;
    BARCODE(290, 100, 325, 295);
    EXPECT_EQ(BARLABEL(2), "-.9");
    EXPECT_EQ(BARLABEL(6), "0");
    EXPECT_EQ(BARLABEL(10), ".9");
    for (int k = 1; k <= 10; ++k) EXPECT_GT(count_colour(NORMCOLOR[11 - k], 306, 144, 341, 339), 0);
}

}  // namespace
