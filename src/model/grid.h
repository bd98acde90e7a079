// A small two-dimensional array with bounds 0..NX by 0..NY, re-dimensioned
// by each field computation. Element (i, j) is column i, row j. Access is
// bounds-checked: an index outside the current bounds raises run-time error
// 9 (subscript out of range) instead of touching memory it does not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/runerror.h"

template <class T>
class Grid2 {
public:
    bool operator==(const Grid2&) const = default;
    Grid2() { REDIM(1, 1); }
    Grid2(int ub1, int ub2) { REDIM(ub1, ub2); }

    // New bounds 0..ub1 by 0..ub2; every element becomes zero. Negative
    // bounds are refused (error 9), as are sizes that would not fit in memory (error 7).
    void REDIM(int ub1, int ub2) {
        if (ub1 < 0 || ub2 < 0) raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "negative grid bound");
        const std::size_t n =
            (static_cast<std::size_t>(ub1) + 1) * (static_cast<std::size_t>(ub2) + 1);
        if (n > (std::size_t{1} << 26)) raise_error(rterr::OUT_OF_MEMORY, "grid too large");
        ub1_ = ub1;
        ub2_ = ub2;
        cells_.assign(n, T{});
    }

    int UBOUND1() const { return ub1_; }
    int UBOUND2() const { return ub2_; }

    T& operator()(int i, int j) { return cells_[index(i, j)]; }
    const T& operator()(int i, int j) const { return cells_[index(i, j)]; }

    // Unchecked access for inner loops that have already checked the bounds.
    T& raw(int i, int j) { return cells_[static_cast<std::size_t>(i) * (ub2_ + 1) + j]; }
    const T& raw(int i, int j) const {
        return cells_[static_cast<std::size_t>(i) * (ub2_ + 1) + j];
    }

    void fill(const T& v) { cells_.assign(cells_.size(), v); }

private:
    std::size_t index(int i, int j) const {
        if (i < 0 || i > ub1_ || j < 0 || j > ub2_)
            raise_error(rterr::SUBSCRIPT_OUT_OF_RANGE, "grid index");
        return static_cast<std::size_t>(i) * (ub2_ + 1) + j;
    }
    int ub1_ = 0;
    int ub2_ = 0;
    std::vector<T> cells_;
};
