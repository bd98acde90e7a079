// Command lines in the GNU manner, each made from one table of its options.
//
// A table is an array of rows. A row names a long option (without "--"), an
// optional short letter, the name of its value as the usage shows it (none:
// a switch), its text in the usage, and the function that records it in the
// request. From the table come the parser (parse_options) and the option list
// of the usage (option_list); tests/cli holds the manual page's lists against
// the same tables, so an option is added in one place.
//
// The parser takes --name VALUE and --name=VALUE for an option with a value,
// --name and its short form -x for a switch, and refuses anything else with
// a UsageError whose text names the fault in one line. The caller prints
// that line and where the usage is ("Try 'modalis --help' ..."), not the
// whole usage.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// A command line that cannot be carried out: the text says why, in one line.
struct UsageError {
    std::string text;
};

// The second line of a usage error, after the one that names the fault.
inline std::string try_line(const std::string& help) {
    return "Try '" + help + "' for more information.";
}

// The pieces of a value name that lists choices: "e|h|eh" gives e, h, eh.
inline std::size_t count_choices(std::string_view choices) {
    std::size_t n = 1;
    for (char c : choices) n += c == '|';
    return n;
}
inline std::string_view choice(std::string_view choices, std::size_t k) {
    for (; k > 0; --k) choices.remove_prefix(choices.find('|') + 1);
    return choices.substr(0, choices.find('|'));
}

// Which of a row's choices (its value name "vector|both|contour") a value is,
// from 0; a value that is none of them is a usage error that lists them.
template <class Row>
std::size_t chosen(const Row& row, const std::string& value) {
    const std::string_view choices = row.value;
    const std::size_t n = count_choices(choices);
    for (std::size_t k = 0; k < n; ++k)
        if (choice(choices, k) == value) return k;
    std::string list;
    for (std::size_t k = 0; k < n; ++k)
        list += (k == 0 ? "" : k + 1 == n ? " or " : ", ") + std::string(choice(choices, k));
    throw UsageError{"--" + std::string(row.name) + " takes " + list + ", not " + value};
}

// Reads argv[1..argc-1] into `request` through the rows' take functions, in
// the order given. Arguments equal to `skip` are passed over wherever they
// stand (the "--batch" that chose the batch mode).
template <class Row, class Request>
void parse_options(std::span<const Row> rows, int argc, char** argv, Request& request,
                   std::string_view skip = {}) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!skip.empty() && a == skip) continue;
        const Row* row = nullptr;
        bool joined = false;
        std::string value;
        if (a.size() == 2 && a[0] == '-' && a[1] != '-') {
            for (const Row& r : rows)
                if (r.shortname != 0 && r.shortname == a[1]) row = &r;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            const std::size_t eq = a.find('=');
            const std::string name =
                a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            if (eq != std::string::npos) {
                joined = true;
                value = a.substr(eq + 1);
            }
            for (const Row& r : rows)
                if (name == r.name) row = &r;
        }
        if (row == nullptr) throw UsageError{"unknown option " + a.substr(0, a.find('='))};
        const std::string option = "--" + std::string(row->name);
        if (row->value == nullptr) {
            if (joined) throw UsageError{option + " takes no value"};
        } else {
            if (!joined) {
                if (i + 1 >= argc) throw UsageError{"missing value for " + option};
                value = argv[++i];
            }
            if (value.empty()) throw UsageError{"empty value for " + option};
        }
        row->take(request, *row, value);
    }
}

// The option list of a usage: one entry per row, "  -x, --name VALUE" and
// the row's text beside it from column 30 (below it when the left part is
// longer); a "\n" in the text continues it on a line of its own.
template <class Row>
std::string option_list(std::span<const Row> rows) {
    constexpr std::size_t COLUMN = 30;
    std::string out;
    for (const Row& r : rows) {
        std::string left = r.shortname ? std::string("  -") + r.shortname + ", --" : "      --";
        left += r.name;
        if (r.value) left += std::string(" ") + r.value;
        out += left;
        std::string_view text = r.help;
        if (left.size() + 2 > COLUMN) {
            out += '\n';
            left.clear();
        }
        bool first = true;
        while (!text.empty() || first) {
            const std::size_t nl = text.find('\n');
            out += std::string(COLUMN - (first ? left.size() : 0), ' ');
            out += text.substr(0, nl);
            out += '\n';
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            first = false;
        }
    }
    return out;
}

}  // namespace cli
