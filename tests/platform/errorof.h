// The run-time error number that a call raises, 0 when it returns.
#pragma once

#include <functional>

#include "base/runerror.h"

namespace testutil {

inline int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.code();
    }
    return 0;
}

}  // namespace testutil
