// The saved parameter set of the parameter screen: the values as they were
// when the screen opened, brought back by Cancel (SAVEPARMS, RESTOREPARMS).
// Units and ranges are those of the parameter record. The two frequencies are
// saved too, so that a cancelled edit does not leave a cutoff frequency that
// belongs to dimensions no longer in force.
#pragma once

#include <cstdint>

inline int16_t SNM = 2;           // copy of NM, mode index n; default 2
inline int16_t SP = 1;            // copy of P, mode index p; default 1
inline int16_t SLM = 1;           // copy of LM, mode index l; default 1
inline int16_t SAVEDM = 1;        // copy of M, mode index m (SM is the Bessel order); default 1
inline float SXINCM = 0.5f;       // copy of XINCM, cm; default 0.5
inline float SYINCM = 0.75f;      // copy of YINCM, cm; default 0.75
inline float SZINCM = 1.5f;       // copy of ZINCM, cm; default 1.5
inline float SACM = 1.0f;         // copy of ACM, cm; default 1
inline float SBCM = 2.0f;         // copy of BCM, cm; default 2
inline float SCCM = 3.0f;         // copy of CCM, cm; default 3
inline float SPHIPLANED = 60.0f;  // copy of PHIPLANED, degrees; default 60
inline float SSPHI0D = 360.0f;    // copy of SPHI0D, degrees; default 360
inline int16_t STEMODE = 1;       // copy of TEMODE, 2 selected / 1 not; default 1
inline int16_t STEMMODE = 1;      // copy of TEMMODE, 2 selected / 1 not; default 1
inline int16_t STMMODE = 2;       // copy of TMMODE, 2 selected / 1 not; default 2
inline int16_t SCUT1 = 1;         // copy of CUT1, 2 / 1; default 1
inline int16_t SCUT2 = 1;         // copy of CUT2, 2 / 1; default 1
inline int16_t SCUT3 = 2;         // copy of CUT3, 2 / 1; default 2
inline int16_t SNDIM = 60;        // copy of NDIM, 5..100; default 60
inline float SOMEGAT = 0.25f;     // copy of OMEGAT, units of pi, 0..2; default 0.25
inline float SF = 0.0f;           // copy of F, Hz; default 0
inline float SFC = 0.0f;          // copy of FC, Hz; default 0

inline void RESETSAVEDPARAMS() {
    SNM = 2;
    SP = 1;
    SLM = 1;
    SAVEDM = 1;
    SXINCM = 0.5f;
    SYINCM = 0.75f;
    SZINCM = 1.5f;
    SACM = 1.0f;
    SBCM = 2.0f;
    SCCM = 3.0f;
    SPHIPLANED = 60.0f;
    SSPHI0D = 360.0f;
    STEMODE = 1;
    STMMODE = 2;
    STEMMODE = 1;
    SCUT1 = 1;
    SCUT2 = 1;
    SCUT3 = 2;
    SNDIM = 60;
    SOMEGAT = 0.25f;
    SF = 0.0f;
    SFC = 0.0f;
}
