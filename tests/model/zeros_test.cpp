// Zeros of Bessel functions, their derivatives and the cored cross products.
#include "model/zeros.h"

#include <cmath>

#include "model/bessel.h"
#include "model_fixture.h"

namespace {

class ZerosTest : public ModelTest {};

struct RootCase {
    double nu;
    int n;
    double root;  // Abramowitz and Stegun Tables 9.5 and 9.7
};

TEST_F(ZerosTest, ZerosOfJ) {
    const RootCase cases[] = {
        {0, 1, 2.4048255577},   {0, 2, 5.5200781103},    {0, 3, 8.6537279129},
        {1, 1, 3.8317059702},   {1, 2, 7.0155866698},    {2, 1, 5.1356223018},
        {5, 3, 15.7001740797},  {0.5, 1, 3.14159265359}, {0.5, 4, 4 * 3.14159265359},
        {1.5, 1, 4.4934094579},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "nu=" << c.nu << " n=" << c.n);
        const double x = ZBS(c.nu, static_cast<int16_t>(c.n));
        EXPECT_NEAR(x, c.root, 1e-9 * c.root);
        EXPECT_NEAR(ABSL(c.nu, x), 0.0, 1e-12);
    }
    // High orders: each root is a zero of the library's J and the first lies beyond nu.
    for (double nu : {9.0, 20.0, 56.25}) {
        const double x = ZBS(nu, 1);
        EXPECT_GT(x, nu);
        EXPECT_NEAR(std::cyl_bessel_j(nu, x), 0.0, 1e-12) << nu;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ZerosTest, ZerosOfJPrimeSkipTheTrivialRoot) {
    const RootCase cases[] =
        {
            {0, 1, 3.8317059702},   {0, 2, 7.0155866698}, {1, 1, 1.8411837813},
            {1, 2, 5.3314427735},   {2, 1, 3.0542369282}, {3, 2, 8.0152365984},
            {0.5, 1, 1.1655611852},  // tan x = 2x; below the usual start of 1 only for smaller
                                     // orders
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "nu=" << c.nu << " n=" << c.n);
        const double x = ZDBS(c.nu, static_cast<int16_t>(c.n));
        EXPECT_NEAR(x, c.root, 1e-9 * c.root);
        EXPECT_NEAR(DABSL(c.nu, x), 0.0, 1e-12);
    }
    // Orders below 1/2 put the first root below 1: J'_nu(x) = 0 near sqrt(2 nu (1 + nu)).
    const double x = ZDBS(0.2, 1);
    EXPECT_LT(x, 1.0);
    EXPECT_NEAR(DABSL(0.2, x), 0.0, 1e-12);
    EXPECT_TRUE(warnings().empty());
}

struct CrossCase {
    double nu, c;
    int n;
    bool te;
};

TEST_F(ZerosTest, CrossProductRootsAreSuccessiveZeros) {
    // Each root must be a zero, and no zero may lie between two consecutive
    // roots or below the first: scan the function finely and count sign changes.
    const CrossCase cases[] = {
        {0, 4, 3, false},       {1, 4, 3, false},    {0.5, 4, 3, true}, {2, 1.5, 2, true},
        {9.72973, 20, 3, true}, {0, 1.05, 2, false}, {1, 20, 3, false}, {0.7347, 2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "nu=" << c.nu << " c=" << c.c << (c.te ? " TE" : " TM"));
        const auto f = [&](double x) { return c.te ? DXBY(c.nu, c.c, x) : XBY(c.nu, c.c, x); };
        double prev = 0.0;
        for (int n = 1; n <= c.n; ++n) {
            const double x = c.te ? ZDBY(c.nu, c.c, static_cast<int16_t>(n))
                                  : ZBY(c.nu, c.c, static_cast<int16_t>(n));
            const double scale = std::fabs(f(x * 1.001)) + std::fabs(f(x * 0.999));
            EXPECT_LT(std::fabs(f(x)), 1e-9 * scale) << "n=" << n;
            // The library's Bessel functions change sign across the root too.
            const auto lib = [&](double t) {
                const double u = t / c.c;
                if (!c.te)
                    return std::cyl_bessel_j(c.nu, u) * std::cyl_neumann(c.nu, t) -
                           std::cyl_bessel_j(c.nu, t) * std::cyl_neumann(c.nu, u);
                const auto dj = [&](double z) {
                    return c.nu / z * std::cyl_bessel_j(c.nu, z) - std::cyl_bessel_j(c.nu + 1, z);
                };
                const auto dy = [&](double z) {
                    return c.nu / z * std::cyl_neumann(c.nu, z) - std::cyl_neumann(c.nu + 1, z);
                };
                return dj(u) * dy(t) - dj(t) * dy(u);
            };
            EXPECT_LT(lib(x * (1 - 1e-8)) * lib(x * (1 + 1e-8)), 0.0) << "n=" << n;
            int changes = 0;
            const double lo = prev > 0 ? prev * 1.0001 : 0.05;
            const double step = 0.01;
            double fl = f(lo);
            for (double t = lo + step; t < x * 0.9999; t += step) {
                const double ft = f(t);
                if ((ft < 0) != (fl < 0)) ++changes;
                fl = ft;
            }
            EXPECT_EQ(changes, 0) << "a root was skipped before root " << n << " at " << x;
            prev = x;
        }
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ZerosTest, CrossProductZerosMatchTable) {
    // Abramowitz and Stegun Table 9.7: zeros alpha of J_0(alpha) Y_0(lambda
    // alpha) - J_0(lambda alpha) Y_0(alpha), in units of the inner radius;
    // the finder's root is at the outer radius, x = lambda alpha.
    struct Row {
        double lambda;
        double alpha[3];
    };
    const Row rows[] = {
        {1.2, {15.7014, 31.4126, 47.1217}},
        {1.5, {6.2702, 12.5598, 18.8451}},
        {2.0, {3.1230, 6.2734, 9.4182}},
        {3.0, {1.5485, 3.1291, 4.7038}},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 3; ++n)
            EXPECT_NEAR(ZBY(0.0, r.lambda, static_cast<int16_t>(n)) / r.lambda, r.alpha[n - 1],
                        6e-5)
                << "lambda=" << r.lambda << " n=" << n;
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ZerosTest, HardCases) {
    // Each case once failed a plain bracketing search; exact roots to 8 digits.
    EXPECT_NEAR(ZBS(9, 1), 13.354300, 1e-5);         // order beyond the recurrence table
    EXPECT_NEAR(ZDBY(0.5, 4.0, 2), 4.591875, 1e-5);  // first root lies below 1
    EXPECT_NEAR(ZBY(0, 1.05, 2), 131.94590, 1e-4);   // thin gap, widely spaced roots
    EXPECT_NEAR(ZDBY(180.0f * 2 / 37.0f, 20.0, 2), 16.134948,
                1e-5);                                         // huge scale of the cross product
    EXPECT_NEAR(ZBS(180.0f * 5 / 16.0f, 1), 63.629887, 1e-5);  // fractional order, large argument
    EXPECT_NEAR(ZDBY(2, 1.5, 1), 2.4120945, 1e-6);             // accurate Y near zeros of J_0
    EXPECT_TRUE(warnings().empty());
}

// Bisection to the last bit on a sign change of f in [lo, hi].
template <class Fn>
double bisect(const Fn& f, double lo, double hi) {
    const bool neg = f(lo) < 0.0;
    for (int k = 0; k < 200 && hi - lo > 1e-15 * hi; ++k) {
        const double mid = 0.5 * (lo + hi);
        ((f(mid) < 0.0) == neg ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST_F(ZerosTest, TinyCoresGiveTheRootsOfTheCorelessGuide) {
    // Order 30 (a 30 degree sector, p = 5) with b = 1E11 a: Y_30 at the core
    // passes the largest double, and the finders once found no root at all.
    // The cross products then vanish with J_nu(x) and J'_nu(x) to far below
    // round-off; at b = 1E9 a, where the whole cross product is still a
    // finite double, a bisection on it with the standard library's Bessel
    // functions gives the same roots, and the finders agree on both sides.
    const double nu = 30.0;
    const auto j = [&](double x) { return std::cyl_bessel_j(nu, x); };
    const auto dj = [&](double x) {
        return 0.5 * (std::cyl_bessel_j(nu - 1, x) - std::cyl_bessel_j(nu + 1, x));
    };
    const auto dy = [&](double x) {
        return 0.5 * (std::cyl_neumann(nu - 1, x) - std::cyl_neumann(nu + 1, x));
    };
    // The first two roots of J'_30 and of J_30 lie in these brackets.
    const double te[2] = {bisect(dj, 31.0, 34.0), bisect(dj, 37.0, 40.0)};
    const double tm[2] = {bisect(j, 35.0, 37.0), bisect(j, 40.0, 42.0)};
    const double c9 = 1E9;
    const auto dcross = [&](double x) { return dj(x / c9) * dy(x) - dj(x) * dy(x / c9); };
    EXPECT_NEAR(bisect(dcross, 31.0, 34.0), te[0], 1e-12 * te[0]);
    for (double c : {1E9, 1E11, 6.324E13, 1E30}) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(testing::Message() << "c=" << c << " n=" << n);
            EXPECT_NEAR(ZDBY(nu, c, static_cast<int16_t>(n)), te[n - 1], 1e-12 * te[n - 1]);
            EXPECT_NEAR(ZBY(nu, c, static_cast<int16_t>(n)), tm[n - 1], 1e-12 * tm[n - 1]);
        }
        EXPECT_NEAR(POLISHROOT(3, nu, c, static_cast<float>(te[0])), te[0], 1e-12 * te[0]) << c;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ZerosTest, UnreachableRootWarns) {
    // A radius ratio this close to 1 puts the first root near 3E6, beyond any search.
    const double x = ZBY(0.0, 1.000001, 1);
    EXPECT_EQ(x, 0.0);
    ASSERT_EQ(warnings().size(), 1u);
    const auto& w = warnings()[0];
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], "WARNING");
    EXPECT_EQ(static_cast<unsigned char>(w[1][0]), 196);
    EXPECT_EQ(w[2], "Zero was not found");
    EXPECT_EQ(w[3], "in Function  ZBY# ");
}

TEST_F(ZerosTest, NoGapNoRoot) {
    // b = a: the cross product vanishes identically; no root may be reported.
    for (double c : {1.0, 0.5}) {
        EXPECT_EQ(ZBY(1.0, c, 1), 0.0);
        EXPECT_EQ(ZDBY(1.0, c, 2), 0.0);
    }
    ASSERT_EQ(warnings().size(), 4u);
    EXPECT_EQ(warnings()[1][3], "in Function  ZDBY#");
}

}  // namespace
