// Sampling of the current mode over the selected cutting plane into the
// field grids EX, EY, HX, HY (in the plane), EN, HN (normal to it, along
// h x v of the plot's axes) and PAINTQUAD (see params.h).
#pragma once

#include <cstdint>

// Each sampler runs a spatial pass, which keeps the factors of every stored
// component at a unit instant (per sample, or per row and column where they
// separate), and then the combine for the instant OMEGAT.
void RWG();  // rectangular kinds (1, 2): x-y, y-z or x-z cut
void SWG();  // core-less circular kinds (3, 5, 7): cross-section or phi plane
void XWG();  // cored kinds (4, 6, 8): cross-section or phi plane

// The factors kept by the last sampler run were computed from the parameter
// record as it stands: every field but the instant OMEGAT and those the
// samplers write (the grid's shape and origin, AX, BY, XCEN, YCEN, ZIN, the
// divisors, WUEPS) holds the same bits as then.
bool FACTORSCURRENT();
// The grids for the instant OMEGAT from the factors of the last sampler run,
// and the record's fields that run wrote, as it wrote them (the progress
// bar runs its course too): the grids a full run gives at that instant, bit
// for bit. Nothing happens when no run has kept factors.
void COMBINEINSTANT();
// The next CALCEH samples afresh (the parameter record's reset does this).
void FORGETFACTORS();

// Plotted width AX and height BY in metres; XCEN = YCEN = 0.
void AXBY();

// The grid that the sampler of the current geometry and cut lays over the
// plane: the values NX, NY, DX, DY (metres) hold after sampling, and XIN,
// YIN, the world position of the grid origin. Sets AX, BY (AXBY).
struct GRIDSHAPE {
    int16_t nx = 0, ny = 0;
    float dx = 0.0f, dy = 0.0f;
    float xin = 0.0f, yin = 0.0f;
};
GRIDSHAPE PLANEGRID();
// Grids to 0..NX by 0..NY, PAINTQUAD = -1 over 1..NX by 1..NY, fields 0.
void SETUPPAINT();
// Marks sample (i, j) as outside: PAINTQUAD and the six components 0.
void ZEROXY(int i, int j);
// Stores the Cartesian components of polar ones at sample (i, j).
void POLARTOXY(int i, int j, float hphi, float hr, float ephi, float er, float phi);
// Divides EX, EY, EN by MAXDE and HX, HY, HN by MAXDH over the NX by NY
// samples; a sample beyond the peak (next to a singular edge) is held at
// magnitude 1, its three components in proportion.
void NORMALIZE();
// Polar angle of the point (x, y) in [0, 2 pi).
float AATN(float y, float x);
// Selects the electric field for display (EFIELD = -1, HFIELD = 0); returns 0.
int16_t GEFL();
// Selects the magnetic field for display (HFIELD = -1, EFIELD = 0); returns 0.
int16_t GHFL();
