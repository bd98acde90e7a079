#include "plotgeom/fieldgeom.h"

#include <algorithm>
#include <cmath>

#include "model/geometries.h"
#include "model/problem.h"
#include "plotgeom/levels.h"
#include "records/loop.h"
#include "records/prefs.h"

namespace {

// Whether world point (x, y) of the plot lies within the walls of the
// plotted plane (on a wall counts as within, to a small tolerance).
bool within_walls(double x, double y, double tol) {
    const double a = ACM / 100.0, b = BCM / 100.0;
    const GEOMETRY& g = CURRENTGEOMETRY();
    const bool cored = g.CORED;
    if (g.RECTANGULAR()) return x >= -tol && x <= AX + tol && y >= -tol && y <= BY + tol;
    if (CUT1 != 2) {  // longitudinal: radius across, length up
        const double inner = cored ? a : 0.0;
        return x >= inner - tol && x <= AX + tol && y >= -tol && y <= BY + tol;
    }
    const double outer = cored ? b : (g.SECTORAL() ? a : AX / 2.0);
    const double rx = x - XCEN, ry = y - YCEN;
    const double r = std::hypot(rx, ry);
    if (r > outer + tol) return false;
    if (cored && r < a - tol) return false;
    if (g.SECTORAL()) {
        const double phi0 = SPHI0D * 3.141592653589793 / 180.0;
        if (phi0 >= 2 * 3.141592653589793 - 1e-9) return true;
        double t = std::atan2(ry, rx);
        if (t < 0) t += 2 * 3.141592653589793;
        if (t <= phi0) return true;
        // Just outside the angle: still on a side wall within the tolerance?
        if (ry >= -tol && ry <= 0 && rx >= 0) return true;
        const double ux = std::cos(phi0), uy = std::sin(phi0);
        return rx * ux + ry * uy >= 0 && std::fabs(rx * uy - ry * ux) <= tol;
    }
    return true;
}

// A node that the sampler left out (PAINTQUAD 0) but that lies on a wall or
// within one step inside it: the samplers stop one step short of the walls
// and never use index 0, so without these the cells would leave a strip one
// cell wide between the field and the outline.
bool wall_node(int i, int j) {
    const double x = XIN + static_cast<double>(i) * DX, y = YIN + static_cast<double>(j) * DY;
    const double tol = 1e-3 * std::min(std::fabs(DX), std::fabs(DY));
    if (!within_walls(x, y, tol)) return false;
    return !within_walls(x - DX, y, tol) || !within_walls(x + DX, y, tol) ||
           !within_walls(x, y - DY, tol) || !within_walls(x, y + DY, tol);
}

float node_magnitude(int i, int j) {
    return CONTOURVALUE(i, j);
}

}  // namespace

bool node_in_grid(int i, int j) {
    return i >= 0 && j >= 0 && i <= PAINTQUAD.UBOUND1() && j <= PAINTQUAD.UBOUND2() &&
           i <= EX.UBOUND1() && j <= EX.UBOUND2() && i <= EY.UBOUND1() && j <= EY.UBOUND2() &&
           i <= HX.UBOUND1() && j <= HX.UBOUND2() && i <= HY.UBOUND1() && j <= HY.UBOUND2();
}

float XCOMP(int i, int j) {
    return HFIELD ? HX(i, j) : EX(i, j);
}
float YCOMP(int i, int j) {
    return HFIELD ? HY(i, j) : EY(i, j);
}
float NCOMP(int i, int j) {
    const Grid2<float>& n = HFIELD ? HN : EN;
    if (i < 0 || j < 0 || i > n.UBOUND1() || j > n.UBOUND2()) return 0.0f;
    return n(i, j);
}

float CONTOURVALUE(int i, int j) {
    const float ex = XCOMP(i, j), ey = YCOMP(i, j);
    if (CONTOUR == 2) return NCOMP(i, j);
    if (CONTOUR == 3) {
        const float en = NCOMP(i, j);
        return std::sqrt(ex * ex + ey * ey + en * en);
    }
    return std::sqrt(ex * ex + ey * ey);
}

int16_t CONTOURLEVEL(float value) {
    return CONTOUR == 2 ? NORMLEVEL(value) : MAGLEVEL(value);
}

int16_t CONTOURCOLOR(int16_t level) {
    if (level < 1 || level > 10) level = 10;
    return CONTOUR == 2 ? NORMCOLOR[level] : MAGCOLOR[level];
}

FIELDFRAME FIELDFRAMEOF() {
    FIELDFRAME fr;
    if (PTYPE != 1) {
        fr.SX = std::max<int16_t>(1, SKIPXPTS);
        fr.SY = std::max<int16_t>(1, SKIPYPTS);
    }
    float m = 0.495f * std::min(std::fabs(DX), std::fabs(DY));
    const float w = std::max(AX, BY);
    // A degenerate grid (no spacing, no extent) still gets a window of
    // positive size instead of an empty one.
    if (!(m > 0.0f) || !std::isfinite(m)) m = w > 0.0f ? 0.01f * w : 1.0f;
    fr.MARGIN = m;
    fr.L0 = m * fr.SX;
    const float span = (w > 0.0f && std::isfinite(w)) ? w : m;
    // The strips of the scales: AXISROOM of the window's side left of and
    // below the margin.
    const float room = AXISROOM * (span + 2.0f * m) / (1.0f - AXISROOM);
    fr.WX1 = XIN - m - room;
    fr.WY1 = YIN - m - room;
    fr.WX2 = XIN + m + span;
    fr.WY2 = YIN + m + span;
    return fr;
}

bool ARROWGEOMETRY(float x, float y, float ex, float ey, float L0, ARROWSHAPE& a) {
    const float mag = std::sqrt(ex * ex + ey * ey);
    if (!(mag > MINMAG)) return false;
    const float half = 0.75f * L0 * mag + L0 / 4.0f;
    const double t = std::atan2(static_cast<double>(ey), static_cast<double>(ex));
    const double c = std::cos(t), s = std::sin(t);
    a.X1 = static_cast<float>(x - half * c);
    a.Y1 = static_cast<float>(y - half * s);
    a.X2 = static_cast<float>(x + half * c);
    a.Y2 = static_cast<float>(y + half * s);
    const double head = half / 2.0;
    const double spread = 5.0 * 3.141592653589793 / 6.0;
    a.HX1 = static_cast<float>(a.X2 + head * std::cos(t - spread));
    a.HY1 = static_cast<float>(a.Y2 + head * std::sin(t - spread));
    a.HX2 = static_cast<float>(a.X2 + head * std::cos(t + spread));
    a.HY2 = static_cast<float>(a.Y2 + head * std::sin(t + spread));
    return true;
}

bool NORMALGEOMETRY(float x, float y, float ex, float ey, float en, float L0, NORMALSHAPE& m) {
    const float n = std::fabs(en);
    if (!(n > MINMAG) || !(n > std::sqrt(ex * ex + ey * ey))) return false;
    const float half = 0.75f * L0 * n + L0 / 4.0f;
    m.OUT = en > 0.0f;
    m.X = x;
    m.Y = y;
    m.R = 0.5f * half;
    m.MAG = n;
    return true;
}

namespace {

// Level of cell (i, j) from its corner magnitudes mag(i, j); the caller has
// checked that all four corners lie within the grids.
template <class Magnitude>
bool cell_level(int i, int j, const Magnitude& mag, int16_t& level) {
    const int ci[4] = {i, i + 1, i + 1, i};
    const int cj[4] = {j, j, j + 1, j + 1};
    int inside = 0;
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k)
        if (PAINTQUAD(ci[k], cj[k]) != 0) {
            ++inside;
            sum += mag(ci[k], cj[k]);
        }
    if (inside == 0) return false;
    // A corner outside the guide keeps the cell unpainted, unless that corner
    // is a wall node; then the cell takes the mean of its sampled corners.
    if (inside < 4)
        for (int k = 0; k < 4; ++k)
            if (PAINTQUAD(ci[k], cj[k]) == 0 && !wall_node(ci[k], cj[k])) return false;
    level = CONTOURLEVEL(sum / inside);
    return true;
}

}  // namespace

bool CELLLEVEL(int i, int j, int16_t& level) {
    if (!node_in_grid(i, j) || !node_in_grid(i + 1, j + 1)) return false;
    return cell_level(i, j, node_magnitude, level);
}

CELLLEVELS::CELLLEVELS() {
    LASTI = std::min({PAINTQUAD.UBOUND1(), EX.UBOUND1(), EY.UBOUND1(), HX.UBOUND1(), HY.UBOUND1()});
    LASTJ = std::min({PAINTQUAD.UBOUND2(), EX.UBOUND2(), EY.UBOUND2(), HX.UBOUND2(), HY.UBOUND2()});
    if (LASTI < 0 || LASTJ < 0) return;
    const std::size_t width = static_cast<std::size_t>(LASTI) + 1;
    MAG.resize(width * (static_cast<std::size_t>(LASTJ) + 1));
    for (int j = 0; j <= LASTJ; ++j)
        for (int i = 0; i <= LASTI; ++i)
            MAG[static_cast<std::size_t>(j) * width + static_cast<std::size_t>(i)] =
                PAINTQUAD(i, j) != 0 ? node_magnitude(i, j) : 0.0f;
}

bool CELLLEVELS::LEVEL(int i, int j, int16_t& level) const {
    if (i < 0 || j < 0 || i + 1 > LASTI || j + 1 > LASTJ) return false;
    const std::size_t width = static_cast<std::size_t>(LASTI) + 1;
    const auto mag = [this, width](int ni, int nj) {
        return MAG[static_cast<std::size_t>(nj) * width + static_cast<std::size_t>(ni)];
    };
    return cell_level(i, j, mag, level);
}
