// Bessel and Neumann functions against independently known values.
#include "model/bessel.h"

#include <cmath>

#include "base/runerror.h"
#include "model_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes over ModelTest as it is; the derivative tests read the recorded warnings through it.
class BesselTest : public ModelTest {};

struct IntCase {
    int n;
    double x, j, y;  // Abramowitz and Stegun Tables 9.1, 9.2 (10 digits)
};

TEST_F(BesselTest, IntegerOrdersMatchTables) {
    // The last places of the tables limit the precision here, which is why the tolerances below
    // are wider than in the comparison with the library. In the row for order 9 at x = 1, 2x + 6
    // is 8 and so lies below the order asked for.
    const IntCase cases[] = {
        {0, 1.0, 0.7651976866, 0.0882569642},      {1, 1.0, 0.4400505857, -0.7812128213},
        {2, 1.0, 0.1149034849, -1.6506826068},     {0, 5.0, -0.1775967713, -0.3085176252},
        {1, 5.0, -0.3275791376, 0.1478631434},     {5, 10.0, -0.2340615282, 0.1354030477},
        {0, 2.404825557695773, 0.0, 0.5099243835},  // at j_{0,1}: J vanishes
        {0, 100.0, 0.0199858503, -0.0772443134},   {1, 0.1, 0.0499375260, -6.4589510947},
        {9, 1.0, 5.249250180e-9, -6.780204939e6},  // order beyond a table started at 2x + 6
        {10, 50.0, -0.1138478491, 0.0057238972},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " x=" << c.x);
        double J = 0, Y = 0;
        // BJYN takes the argument first and the order second, while ABSL and YV take the order
        // first. Swapping them compiles without an error, since the numbers convert.
        BJYN(c.x, c.n, J, Y);
        EXPECT_NEAR(J, c.j, 1e-9 * std::max(1.0, std::fabs(c.j)) + 1e-18);
        // The tolerance is absolute for values up to 1 and relative above. For order 9 at x = 1,
        // where Y is about -6.8e6, it comes to about 1.4.
        EXPECT_NEAR(Y, c.y, 2e-7 * std::max(1.0, std::fabs(c.y)));
        EXPECT_NEAR(ABSL(c.n, c.x), J, 1e-15 + 1e-13 * std::fabs(J));
        EXPECT_NEAR(YV(c.n, c.x), Y, 1e-13 * std::max(1.0, std::fabs(Y)));
    }
}

TEST_F(BesselTest, AgreesWithLibraryOverOrdersAndArguments) {
    // Fractional and integer orders from 0 to 60, arguments 0.05 to 200.
    double worst_j = 0, worst_y = 0;
    // The steps give 83 orders and 44 arguments, some 3,600 pairs. Only the worst error of each
    // function is kept, so a failure reports one number and not thousands.
    for (double nu = 0.0; nu <= 60.0; nu += 0.73)
        for (double x = 0.05; x < 200.0; x *= 1.21) {
            const double je = std::cyl_bessel_j(nu, x), ye = std::cyl_neumann(nu, x);
            worst_j = std::max(worst_j, std::fabs(ABSL(nu, x) - je) / std::max(1.0, std::fabs(je)));
            // For high orders at small arguments Y grows beyond the range of a double. Pairs where
            // the library's value is infinite or at least 1e200 in size are left out for Y, but
            // still count for J.
            if (std::isfinite(ye) && std::fabs(ye) < 1e200)
                worst_y =
                    std::max(worst_y, std::fabs(YV(nu, x) - ye) / std::max(1.0, std::fabs(ye)));
        }
    EXPECT_LT(worst_j, 1e-11);
    EXPECT_LT(worst_y, 1e-11);
}

TEST_F(BesselTest, HalfIntegerOrdersHaveClosedForms) {
    for (double x : {0.2, 1.0, 3.7, 24.0, 40.0, 100.0}) {
        SCOPED_TRACE(x);
        // The factor sqrt(2 / (pi x)) is common to all the closed forms below, which need only
        // sines and cosines and so do not depend on the library's Bessel functions.
        const double s = std::sqrt(2.0 / (kPi * x));
        EXPECT_NEAR(YV(0.5, x), -s * std::cos(x), 1e-12);
        EXPECT_NEAR(ABSL(0.5, x), s * std::sin(x), 1e-12);
        EXPECT_NEAR(ABSL(-0.5, x), s * std::cos(x), 1e-12);
        EXPECT_NEAR(ABSL(1.5, x), s * (std::sin(x) / x - std::cos(x)), 1e-12);
        // Y of order 1.5 grows quickly towards zero, so the tolerance grows with 1/x^2: at x = 0.2
        // that is 25, which allows 2.5e-10.
        EXPECT_NEAR(YV(1.5, x), -s * (std::cos(x) / x + std::sin(x)),
                    1e-11 * std::max(1.0, 1 / (x * x)));
        EXPECT_NEAR(YV(-0.5, x), s * std::sin(x), 1e-12);
    }
}

TEST_F(BesselTest, NearIntegerOrderTakesTheIntegerValue) {
    for (double x : {0.5, 3.0, 12.0}) {
        double J, Y;
        BJYN(x, 2, J, Y);
        // Orders 0.00005 away from 2 on either side are treated as 2, and the order 0.0002 away is
        // not; the edge of the band lies somewhere between.
        EXPECT_DOUBLE_EQ(ABSL(2.00005, x), J);
        EXPECT_DOUBLE_EQ(YV(1.99995, x), Y);
        // Just outside the band the series value is used; it is close to J_2.
        EXPECT_NEAR(ABSL(2.0002, x), std::cyl_bessel_j(2.0002, x), 1e-12);
        // The two values are close, so only this inequality shows that the order was not rounded
        // to 2.
        EXPECT_NE(ABSL(2.0002, x), J);
    }
}

TEST_F(BesselTest, NegativeOrders) {
    // For whole orders the function of order -n is (-1)^n times that of order n: 3 is odd and
    // changes the sign, 2 is even and does not.
    EXPECT_NEAR(ABSL(-3, 2.0), -std::cyl_bessel_j(3, 2.0), 1e-14);
    EXPECT_NEAR(YV(-2, 2.0), std::cyl_neumann(2, 2.0), 1e-13);
    // J_{-nu} = cos(nu pi) J_nu - sin(nu pi) Y_nu.
    const double nu = 0.3, x = 2.5;
    EXPECT_NEAR(ABSL(-nu, x),
                std::cos(nu * kPi) * std::cyl_bessel_j(nu, x) -
                    std::sin(nu * kPi) * std::cyl_neumann(nu, x),
                1e-12);
}

// The value for order 30 is compared as a ratio, because at about 1e-222 a plain difference would
// also accept zero.
TEST_F(BesselTest, ExtremeCasesStayFinite) {
    // The running sum of a series for order 11.25 at x = 7 can vanish; the
    // recurrence has no such division.
    EXPECT_NEAR(ABSL(11.25, 7.0), std::cyl_bessel_j(11.25, 7.0), 1e-14);
    // Fractional order at large argument.
    EXPECT_NEAR(ABSL(56.25, 100.0), std::cyl_bessel_j(56.25, 100.0), 1e-12);
    EXPECT_NEAR(ABSL(0.7347, 150.0), std::cyl_bessel_j(0.7347, 150.0), 1e-13);
    // Leading term (x/2)^30/30! at tiny argument, far below any float.
    EXPECT_NEAR(ABSL(30.0, 1e-6) / (std::pow(5e-7, 30) / std::tgamma(31.0)), 1.0, 1e-10);
    // At zero the results are compared exactly: order 0 gives 1, and a positive order gives 0,
    // including the fractional one.
    EXPECT_EQ(ABSL(0.0, 0.0), 1.0);
    EXPECT_EQ(ABSL(2.5, 0.0), 0.0);
}

TEST_F(BesselTest, GammaPolynomialMatchesTable) {
    // Gamma(1 + t) from Abramowitz and Stegun Table 6.1.
    const double cases[][2] = {{0.0, 1.0},          {0.1, 0.9513507699},  {0.25, 0.9064024771},
                               {0.5, 0.8862269255}, {0.75, 0.9190625268}, {1.0, 1.0}};
    // GAM takes the fraction t and returns Gamma(1 + t), so 0.5 stands for Gamma(1.5) = 0.8862.
    // The table covers both ends of the range, 0 and 1, where the result is 1.
    for (const auto& c : cases) EXPECT_NEAR(GAM(c[0]), c[1], 3e-7) << c[0];
}

TEST_F(BesselTest, Derivatives) {
    for (double x : {0.3, 1.0, 4.2, 17.0, 60.0}) {
        SCOPED_TRACE(x);
        // Order 0 has no lower neighbour to use, and its derivative is simply the negative of J_1.
        EXPECT_NEAR(DABSL(0, x), -std::cyl_bessel_j(1, x), 1e-13);
        EXPECT_NEAR(DYV(1, x), std::cyl_neumann(0, x) - std::cyl_neumann(1, x) / x,
                    1e-11 * std::max(1.0, 1 / (x * x)));
        for (double nu : {0.5, 0.7347, 2.0, 3.3}) {
            // J'_nu = (nu/x) J_nu - J_{nu+1} from the library's values.
            const double dj = nu / x * std::cyl_bessel_j(nu, x) - std::cyl_bessel_j(nu + 1, x);
            const double dy = nu / x * std::cyl_neumann(nu, x) - std::cyl_neumann(nu + 1, x);
            EXPECT_NEAR(DABSL(nu, x), dj, 1e-11 * std::max(1.0, std::fabs(dj)));
            EXPECT_NEAR(DYV(nu, x), dy, 1e-11 * std::max(1.0, std::fabs(dy)));
            double J, DJ, Y, DY;
            // One call gives both functions and both derivatives. The values are held against the
            // single functions and the derivatives against the library, so the combined path
            // cannot drift from the separate ones unnoticed.
            BESSELJY(nu, x, J, DJ, Y, DY);
            EXPECT_NEAR(J, ABSL(nu, x), 1e-14);
            EXPECT_NEAR(DJ, dj, 1e-11 * std::max(1.0, std::fabs(dj)));
            EXPECT_NEAR(Y, YV(nu, x), 1e-12 * std::max(1.0, std::fabs(Y)));
            EXPECT_NEAR(DY, dy, 1e-11 * std::max(1.0, std::fabs(dy)));
        }
    }
    // No positive argument may cause a warning; they belong to the argument zero, which has its
    // own test.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(BesselTest, DerivativeAtZeroArgument) {
    // Near zero J_1(x) is about x/2, which gives the slope 0.5, and J_2(x) is about x^2/8, which
    // gives 0. Neither case warns.
    EXPECT_EQ(DABSL(1.0, 0.0), 0.5);  // J_1'(0)
    EXPECT_EQ(DABSL(2.0, 0.0), 0.0);
    EXPECT_TRUE(warnings().empty());

    // For order 0 the result is also 0, but here it comes with a warning of four lines: the title,
    // a rule, the message and the argument.
    EXPECT_EQ(DABSL(0.0, 0.0), 0.0);
    ASSERT_EQ(warnings().size(), 1u);
    const auto& w = warnings()[0];
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], "WARNING");
    // The rule is made of character 196. Where char is signed that byte reads as -60, so it is
    // cast before the comparison.
    EXPECT_EQ(static_cast<unsigned char>(w[1][0]), 196);
    EXPECT_EQ(w[2], "DERIVATIVE OF BESSEL FUNCTION IS NOT POSSIBLE");
    EXPECT_EQ(w[3], "ARGUMENT = ZERO");

    // The Neumann derivative also returns 0 with a warning. It is added to the recorded ones and
    // raises the same counter, hence two of each.
    EXPECT_EQ(DYV(2.0, 0.0), 0.0);
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_EQ(warnings()[1][2], "DERIVATIVE OF NEUMANN'S FUNCTION IS NOT POSSIBLE");
    EXPECT_EQ(MODELWARNCOUNT, 2);
}

TEST_F(BesselTest, InvalidArgumentsRaiseIllegalFunctionCall) {
    double J, Y;
    // Runs f and returns the code of the RunError it throws, or 0 when it returns normally. An
    // exception of another type passes through and fails the test.
    const auto code = [](auto&& f) {
        try {
            f();
        } catch (const RunError& e) {
            return e.code();
        }
        return 0;
    };
    // J and Y are never read here, so they need no initial value. The calls cover an argument of
    // zero, a negative order, negative arguments and an order that is not a number.
    EXPECT_EQ(code([&] { BJYN(0.0, 1, J, Y); }), rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(code([&] { BJYN(1.0, -1, J, Y); }), rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(code([&] { YV(1.0, -2.0); }), rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(code([&] { ABSL(1.0, -2.0); }), rterr::ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(code([&] { ABSL(std::nan(""), 2.0); }), rterr::ILLEGAL_FUNCTION_CALL);
}

TEST_F(BesselTest, ValuesDoNotDependOnEarlierCalls) {
    // What is kept per order (weights, Gamma, cos/sin f pi) must not change a
    // value: the same call gives the same bits after other orders have taken
    // every kept slot and after long recurrences have lengthened the tables.
    const double orders[] = {0.7347, 1.5, 2.0, 0.5};
    const double xs[] = {0.3, 2.7, 6.1, 19.0};
    // Indexed by order, by argument and by quantity, the last in the order J, J', Y, Y'.
    double first[4][4][4];
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            double* v = first[a][b];
            BESSELJY(orders[a], xs[b], v[0], v[1], v[2], v[3]);
        }
    // Seven other orders, more than the four under test, are used in between, each with a small, a
    // middle and a large argument.
    for (double nu : {0.1, 0.2, 0.3, 0.4, 0.6, 3.25, 40.7})
        for (double x : {0.01, 24.0, 150.0}) (void)YV(nu, x);
    // Goes backwards, so the calls that precede a given one differ from those in the first pass.
    for (int a = 3; a >= 0; --a)
        for (int b = 3; b >= 0; --b) {
            SCOPED_TRACE(testing::Message() << "nu=" << orders[a] << " x=" << xs[b]);
            double J, DJ, Y, DY;
            BESSELJY(orders[a], xs[b], J, DJ, Y, DY);
            // Exact equality is intended: even a difference in the last bit would show that a
            // result depends on what was computed before.
            EXPECT_EQ(J, first[a][b][0]);
            EXPECT_EQ(DJ, first[a][b][1]);
            EXPECT_EQ(Y, first[a][b][2]);
            EXPECT_EQ(DY, first[a][b][3]);
            double J2, DJ2;
            // The function that gives only J and its derivative must agree bit for bit with the
            // one that gives all four.
            BESSELJ(orders[a], xs[b], J2, DJ2);
            EXPECT_EQ(J2, J);
            EXPECT_EQ(DJ2, DJ);
        }
}

}  // namespace

// Without a screen the warning goes to standard error, in UTF-8: its rule of
// code page 437 character 196 becomes U+2500, never the bare byte.
TEST(ModelWarning, StandardErrorIsUtf8) {
    // This test has no fixture, so it resets the hooks itself, before the call to get the warning
    // on standard error and a count from zero, and at the end for the tests that follow.
    RESETHOOKS();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DABSL(0.0, 0.0), 0.0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING\n\u2500\u2500\u2500"), std::string::npos) << err;
    EXPECT_NE(err.find("ARGUMENT = ZERO"), std::string::npos) << err;
    for (size_t i = 0; i < err.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(err[i]);
        if (c < 0x80) continue;
        // A bare character 196 would appear as the byte 0xC4 and stop the test here, with its
        // position in the message.
        ASSERT_EQ(c, 0xE2) << "only the three bytes of U+2500 lie above ASCII, at " << i;
        ASSERT_LE(i + 2, err.size());
        EXPECT_EQ(static_cast<unsigned char>(err[i + 1]), 0x94);
        EXPECT_EQ(static_cast<unsigned char>(err[i + 2]), 0x80);
        // Together with the loop's own step this moves past all three bytes of the character.
        i += 2;
    }
    EXPECT_EQ(MODELWARNCOUNT, 1);
    RESETHOOKS();
}
