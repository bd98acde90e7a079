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
#pragma once

#include <algorithm>
#include <iterator>

#define RECORD_DEFINE(type, name, ...) inline type name = __VA_ARGS__;
#define RECORD_ASSIGN(type, name, ...) name = __VA_ARGS__;
#define RECORD_DEFINE_ARRAY(type, name, size, ...) inline type name[size] = __VA_ARGS__;
#define RECORD_ASSIGN_ARRAY(type, name, size, ...)                             \
    {                                                                          \
        static constexpr type initial_[size] = __VA_ARGS__;                    \
        std::copy(std::begin(initial_), std::end(initial_), std::begin(name)); \
    }
