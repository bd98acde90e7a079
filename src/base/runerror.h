// Run-time errors of the program.
//
// Every failure after start-up (a file that cannot be opened, a device that is
// not ready, arithmetic that cannot be carried out) is raised as one exception
// type carrying an error number. The error trap of the shell catches it around
// the command loop, shows "run time error # <n> " and starts the loop again, so
// no other subsystem needs to know how errors are reported.
//
// The numbers are this program's own table, used everywhere:
//
//   5  illegal function call        (a request outside what a routine accepts)
//   6  overflow                     (a number too large for its type)
//   7  out of memory
//   9  subscript out of range       (a table is full: window, button, edit field)
//  11  division by zero
//  13  type mismatch                (text where a number is expected)
//  23  line buffer overflow         (an input line longer than any valid one)
//  24  device timeout
//  25  device fault
//  52  bad file name or number
//  53  file not found
//  55  file already open
//  57  device I/O error
//  61  disk full
//  62  input past end of file
//  64  bad file name
//  68  device unavailable
//  70  permission denied
//  71  disk not ready
//  75  path/file access error
//  76  path not found
#pragma once

#include <stdexcept>
#include <string>

namespace rterr {
inline constexpr int ILLEGAL_FUNCTION_CALL = 5;
inline constexpr int NUMERIC_OVERFLOW = 6;
inline constexpr int OUT_OF_MEMORY = 7;
inline constexpr int SUBSCRIPT_OUT_OF_RANGE = 9;
inline constexpr int DIVISION_BY_ZERO = 11;
inline constexpr int TYPE_MISMATCH = 13;
inline constexpr int LINE_BUFFER_OVERFLOW = 23;
inline constexpr int DEVICE_TIMEOUT = 24;
inline constexpr int DEVICE_FAULT = 25;
inline constexpr int BAD_FILE_NUMBER = 52;
inline constexpr int FILE_NOT_FOUND = 53;
inline constexpr int FILE_ALREADY_OPEN = 55;
inline constexpr int DEVICE_IO_ERROR = 57;
inline constexpr int DISK_FULL = 61;
inline constexpr int INPUT_PAST_END = 62;
inline constexpr int BAD_FILE_NAME = 64;
inline constexpr int DEVICE_UNAVAILABLE = 68;
inline constexpr int PERMISSION_DENIED = 70;
inline constexpr int DISK_NOT_READY = 71;
inline constexpr int PATH_ACCESS_ERROR = 75;
inline constexpr int PATH_NOT_FOUND = 76;

// Short English description of an error number (for logs and batch output).
inline const char* describe(int code) {
    switch (code) {
        case ILLEGAL_FUNCTION_CALL:
            return "illegal function call";
        case NUMERIC_OVERFLOW:
            return "overflow";
        case OUT_OF_MEMORY:
            return "out of memory";
        case SUBSCRIPT_OUT_OF_RANGE:
            return "subscript out of range";
        case DIVISION_BY_ZERO:
            return "division by zero";
        case TYPE_MISMATCH:
            return "type mismatch";
        case LINE_BUFFER_OVERFLOW:
            return "line buffer overflow";
        case DEVICE_TIMEOUT:
            return "device timeout";
        case DEVICE_FAULT:
            return "device fault";
        case BAD_FILE_NUMBER:
            return "bad file name or number";
        case FILE_NOT_FOUND:
            return "file not found";
        case FILE_ALREADY_OPEN:
            return "file already open";
        case DEVICE_IO_ERROR:
            return "device I/O error";
        case DISK_FULL:
            return "disk full";
        case INPUT_PAST_END:
            return "input past end of file";
        case BAD_FILE_NAME:
            return "bad file name";
        case DEVICE_UNAVAILABLE:
            return "device unavailable";
        case PERMISSION_DENIED:
            return "permission denied";
        case DISK_NOT_READY:
            return "disk not ready";
        case PATH_ACCESS_ERROR:
            return "path/file access error";
        case PATH_NOT_FOUND:
            return "path not found";
        default:
            return "unknown error";
    }
}

// A bad token as a message may echo it: at most 24 characters, every byte
// outside printable ASCII shown as '?', and "..." when it was cut, so that a
// damaged input of any length or content gives a short, readable message.
inline std::string excerpt(const std::string& token) {
    constexpr size_t MAXSHOWN = 24;
    std::string out;
    for (size_t i = 0; i < token.size() && i < MAXSHOWN; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    if (token.size() > MAXSHOWN) out += "...";
    return out;
}
}  // namespace rterr

// The one exception type of run-time errors. `code` is a number of the table above.
class RunError : public std::runtime_error {
public:
    explicit RunError(int code, const std::string& detail = {})
        : std::runtime_error(std::string(rterr::describe(code)) +
                             (detail.empty() ? "" : ": " + detail)),
          code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Raises run-time error `code`; never returns.
[[noreturn]] inline void raise_error(int code, const std::string& detail = {}) {
    throw RunError(code, detail);
}
