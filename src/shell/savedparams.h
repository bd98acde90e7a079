// The saved parameter set of the parameter screen: the values as they were
// when the screen opened, brought back by Cancel (SAVEPARMS, RESTOREPARMS).
// Units and ranges are those of the parameter record. The two frequencies are
// saved too, so that a cancelled edit does not leave a cutoff frequency that
// belongs to dimensions no longer in force.
#pragma once

#include <cstdint>

#include "base/record.h"

// clang-format off
#define SAVEDPARAMS_RECORD(FIELD, ARRAY)                                                        \
    FIELD(int16_t, SNM, 2)           /* copy of NM, mode index n */                             \
    FIELD(int16_t, SP, 1)            /* copy of P, mode index p */                              \
    FIELD(int16_t, SLM, 1)           /* copy of LM, mode index l */                             \
    FIELD(int16_t, SAVEDM, 1)        /* copy of M, mode index m (SM is the Bessel order) */     \
    FIELD(float, SXINCM, 0.5f)       /* copy of XINCM, cm */                                    \
    FIELD(float, SYINCM, 0.75f)      /* copy of YINCM, cm */                                    \
    FIELD(float, SZINCM, 1.5f)       /* copy of ZINCM, cm */                                    \
    FIELD(float, SACM, 1.0f)         /* copy of ACM, cm */                                      \
    FIELD(float, SBCM, 2.0f)         /* copy of BCM, cm */                                      \
    FIELD(float, SCCM, 3.0f)         /* copy of CCM, cm */                                      \
    FIELD(float, SPHIPLANED, 60.0f)  /* copy of PHIPLANED, degrees */                           \
    FIELD(float, SSPHI0D, 360.0f)    /* copy of SPHI0D, degrees */                              \
    FIELD(int16_t, STEMODE, 1)       /* copy of TEMODE, 2 selected / 1 not */                   \
    FIELD(int16_t, STEMMODE, 1)      /* copy of TEMMODE, 2 selected / 1 not */                  \
    FIELD(int16_t, STMMODE, 2)       /* copy of TMMODE, 2 selected / 1 not */                   \
    FIELD(int16_t, SCUT1, 1)         /* copy of CUT1, 2 / 1 */                                  \
    FIELD(int16_t, SCUT2, 1)         /* copy of CUT2, 2 / 1 */                                  \
    FIELD(int16_t, SCUT3, 2)         /* copy of CUT3, 2 / 1 */                                  \
    FIELD(int16_t, SNDIM, 60)        /* copy of NDIM, 5..100 */                                 \
    FIELD(float, SOMEGAT, 0.25f)     /* copy of OMEGAT, units of pi, 0..2 */                    \
    FIELD(float, SF, 0.0f)           /* copy of F, Hz */                                        \
    FIELD(float, SFC, 0.0f)          /* copy of FC, Hz */                                       \
    /* end of the record */
// clang-format on

SAVEDPARAMS_RECORD(RECORD_DEFINE, RECORD_DEFINE_ARRAY)

inline void RESETSAVEDPARAMS() {
    SAVEDPARAMS_RECORD(RECORD_ASSIGN, RECORD_ASSIGN_ARRAY);
}
RECORD_ENROL(SAVEDPARAMS_RECORD, RESETSAVEDPARAMS);
