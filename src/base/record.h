// Field tables of the records (see src/records/README.md) and of the state
// that a subsystem keeps for itself (the plot frame, the toolkit's fonts).
//
// A record header lists its fields once, in a table macro whose every entry
// is FIELD(type, NAME, initial value) or ARRAY(type, NAME, size, {values}),
// with the unit and meaning in the comment beside it. The header expands the
// table twice: with RECORD_DEFINE into the globals, and with RECORD_ASSIGN
// into its reset. The value a reset gives is therefore the initial value
// written on the field's own line; there is no second list to keep in step.
// A type with a comma in it needs an alias, since it is a macro argument.
// Every table takes the two entry macros (FIELD, ARRAY), whether it has
// arrays or not, and is enrolled (below) with its reset.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace record {

// An array takes the listed values and, past them, value-initialised
// elements, as its definition does (no copy of a large array is kept).
template <class T, size_t N>
void assign(T (&a)[N], std::type_identity_t<std::initializer_list<T>> values) {
    const size_t n = std::min(values.size(), N);
    std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), a);
    std::fill(a + n, a + N, T{});
}

// A copy of an array field, compared with the field later.
template <class T, size_t N>
struct Kept {
    std::array<T, N> v;
    explicit Kept(const T (&a)[N]) { std::copy(a, a + N, v.begin()); }
    bool operator==(const T (&a)[N]) const { return std::equal(v.begin(), v.end(), a); }
};

}  // namespace record

#define RECORD_DEFINE(type, name, ...) inline type name = __VA_ARGS__;
#define RECORD_ASSIGN(type, name, ...) name = __VA_ARGS__;
#define RECORD_DEFINE_ARRAY(type, name, size, ...) inline type name[size] = __VA_ARGS__;
#define RECORD_ASSIGN_ARRAY(type, name, size, ...) ::record::assign(name, __VA_ARGS__);

// ---- Enrolment: every table's reset, and the table as the program started ----
//
// A header enrols each of its tables once, after expanding it into the
// globals: RECORD_ENROL(TABLE, RESET); names the reset that brings the table
// back (the table's own assignment, and whatever its owner rebuilds from
// it). RESETTABLES calls every enrolled reset, each once, so that a table is
// reset with the others as soon as it is enrolled, and no list of resets is
// kept by hand. The enrolment also keeps a copy of the table as the program
// started, so a test can ask which fields differ from a fresh start
// (RECORDSCHANGED).
//
// The resets run in the order the program's parts were loaded, which nobody
// chooses: a reset reads nothing but its own tables.
#define RECORD_KEEP(type, name, ...) type name##_KEPT = name;
#define RECORD_KEEP_ARRAY(type, name, size, ...) ::record::Kept<type, size> name##_KEPT{name};
#define RECORD_DIFFER(type, name, ...) \
    if (!(name##_KEPT == name)) out.push_back(#name);
#define RECORD_DIFFER_ARRAY(type, name, size, ...) RECORD_DIFFER(type, name)

namespace record {

// Adds the names of the fields of one table that differ from the copy it
// holds.
using Changed = std::function<void(std::vector<std::string>&)>;

struct Enrolled {
    const char* table;
    void (*reset)();
    Changed as_started;  // against the table as the program started
};

inline std::vector<Enrolled>& ENROLLED() {
    static std::vector<Enrolled> tables;
    return tables;
}

struct Enrol {
    Enrol(const char* table, void (*reset)(), Changed as_started) {
        ENROLLED().push_back(Enrolled{table, reset, std::move(as_started)});
    }
};

}  // namespace record

// The copies of the tables as the program started are kept where tests ask
// for them. The browser build, whose page size counts, enrols nothing
// (MODALIS_TABLE_COPIES=0): each of its runs is a program of its own, which
// starts with every table as its lines give it, so its RESETALL only closes
// the numbered files and RECORDSCHANGED finds nothing.
#ifndef MODALIS_TABLE_COPIES
#define MODALIS_TABLE_COPIES 1
#endif
#if MODALIS_TABLE_COPIES
#define RECORD_ENROL(TABLE, RESET)                                          \
    struct TABLE##_COPY {                                                   \
        TABLE(RECORD_KEEP, RECORD_KEEP_ARRAY)                               \
        void operator()(std::vector<std::string>& out) const {              \
            TABLE(RECORD_DIFFER, RECORD_DIFFER_ARRAY)                       \
        }                                                                   \
        static ::record::Changed taken() {                                  \
            auto copy = std::make_shared<const TABLE##_COPY>();             \
            return [copy](std::vector<std::string>& out) { (*copy)(out); }; \
        }                                                                   \
    };                                                                      \
    inline const ::record::Enrol TABLE##_ENROLLED {                         \
#TABLE, &RESET, TABLE##_COPY::taken()                               \
    }
#else
#define RECORD_ENROL(TABLE, RESET) static_assert(true)
#endif

// Every enrolled reset, each once: the whole shared state as a fresh program
// has it (RESETALL, shell, adds what is not a table: the open files).
inline void RESETTABLES() {
    std::vector<void (*)()> done;
    for (const record::Enrolled& t : record::ENROLLED()) {
        if (std::find(done.begin(), done.end(), t.reset) != done.end()) continue;
        done.push_back(t.reset);
        t.reset();
    }
}

// "TABLE.FIELD" for every enrolled field whose value differs from the one it
// had when the program started.
inline std::vector<std::string> RECORDSCHANGED() {
    std::vector<std::string> out;
    for (const record::Enrolled& t : record::ENROLLED()) {
        std::vector<std::string> fields;
        if (t.as_started) t.as_started(fields);
        for (const std::string& f : fields) out.push_back(std::string(t.table) + "." + f);
    }
    return out;
}
