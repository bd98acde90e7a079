// The headless backend: no display; input comes from a script of actions.
//
// Timing rules (what makes a script deterministic):
//  * Every poll (mouse_state, key_waiting, key_read, idle) takes at most one
//    action from the queue and applies it.
//  * `click` and `rclick` press the button on the poll that takes them; the
//    button is released (by a poll that takes nothing else) only after a
//    mouse poll has seen it down, so a loop that alternates mouse and key
//    polls never loses a click. A loop that never reads the mouse gets past a
//    pending click after KEY_HOLD_POLLS polls.
//  * While keys wait in the type-ahead buffer, key polls take nothing (a key
//    is already there to read) and mouse or idle polls take nothing either,
//    so that `type`, `key` and the following `shot` keep their order; after
//    KEY_HOLD_POLLS such polls without a key being read the script moves on
//    anyway (a loop that never reads keys cannot stall it).
//  * A poll that finds the queue empty while nothing else is pending throws
//    ScriptEnded (or, when that is switched off, returns with nothing).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/framebufferstate.h"
#include "platform/input.h"
#include "platform/inputstate.h"
#include "platform/keys.h"

namespace pc {
namespace {

using detail::QueuedKey;

struct Action {
    enum Kind { Move, Click, RClick, Down, Up, Keys, Wait, Shot } kind = Move;
    int x = 0, y = 0;
    std::vector<QueuedKey> keys;
    uint64_t ticks = 0;
    std::string file;
};

constexpr int KEY_HOLD_POLLS = 256;

std::deque<Action> g_queue;
bool g_throws = true;
bool g_pending_release = false;
bool g_press_seen = false;  // a mouse poll has seen the pending click's button down
int g_release_hold = 0;     // polls since the click that did not read the mouse
int g_release_mask = 0;
bool g_stdin_source = false;  // script "-": lines are read from stdin as needed
int g_stdin_line = 0;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

[[noreturn]] void bad(int lineno, const std::string& what) {
    throw std::invalid_argument("script line " + std::to_string(lineno) + ": " + what);
}

int parse_int(const std::string& tok, int lineno, const std::string& line) {
    try {
        size_t used = 0;
        const long v = std::stol(tok, &used, 10);
        if (used != tok.size() || v < -1000000 || v > 1000000)
            bad(lineno, "bad number in \"" + line + "\"");
        return static_cast<int>(v);
    } catch (const std::logic_error&) {
        bad(lineno, "bad number in \"" + line + "\"");
    }
}

// A key name as the script writes it: Enter, Tab, ShiftTab, Esc, Backspace,
// Delete, Left, Right, Up, Down, Home, End, PgUp, PgDn, Insert, Space,
// F1..F10, optionally with Shift+, Ctrl+, Alt+ prefixes on function keys and
// Ctrl+ or Alt+ on letters (Ctrl+Alt+F9 gives scan code 112 with Ctrl and Alt
// held, as the BIOS reports it), or a single character.
bool key_by_name(const std::string& name, QueuedKey& out) {
    if (name.size() == 1) {
        out = QueuedKey{Key{static_cast<unsigned char>(name[0]), 0}, 0};
        return true;
    }
    std::string n = lower(name);
    int mods = 0;
    for (;;) {
        if (n.rfind("shift+", 0) == 0) {
            mods |= SHIFT_LEFT;
            n = n.substr(6);
        } else if (n.rfind("ctrl+", 0) == 0) {
            mods |= SHIFT_CTRL;
            n = n.substr(5);
        } else if (n.rfind("alt+", 0) == 0) {
            mods |= SHIFT_ALT;
            n = n.substr(4);
        } else {
            break;
        }
    }
    if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        int f = 0;
        try {
            size_t used = 0;
            f = std::stoi(n.substr(1), &used);
            if (used != n.size() - 1) return false;
        } catch (const std::logic_error&) {
            return false;
        }
        if (f < 1 || f > 10) return false;
        out = detail::key_code(detail::function_key(f), mods);
        return true;
    }
    if (n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0])) && mods) {
        out = detail::letter_code(n[0], mods);
        return true;
    }
    if (n == "space") {
        out = QueuedKey{Key{' ', 0}, mods};
        return true;
    }
    using detail::PcKey;
    struct Named {
        const char* name;
        PcKey key;
        int mods;
    };
    static const Named table[] = {
        {"enter", PcKey::Enter, 0},
        {"return", PcKey::Enter, 0},
        {"tab", PcKey::Tab, 0},
        {"shifttab", PcKey::Tab, SHIFT_LEFT},
        {"esc", PcKey::Esc, 0},
        {"escape", PcKey::Esc, 0},
        {"backspace", PcKey::Backspace, 0},
        {"delete", PcKey::Delete, 0},
        {"del", PcKey::Delete, 0},
        {"left", PcKey::Left, 0},
        {"right", PcKey::Right, 0},
        {"up", PcKey::Up, 0},
        {"down", PcKey::Down, 0},
        {"home", PcKey::Home, 0},
        {"end", PcKey::End, 0},
        {"pgup", PcKey::PgUp, 0},
        {"pgdn", PcKey::PgDn, 0},
        {"insert", PcKey::Insert, 0},
        {"ins", PcKey::Insert, 0},
    };
    for (const Named& k : table) {
        if (n == k.name) {
            out = detail::key_code(k.key, mods | k.mods);
            return true;
        }
    }
    return false;
}

// Parses one script line; returns false for blank and comment lines.
bool parse_line(const std::string& raw, int lineno, Action& a) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') return false;
    const auto sp = t.find_first_of(" \t");
    const std::string verb = lower(t.substr(0, sp));
    if (verb == "type") {
        // The rest of the line after one blank, taken literally ('#' included).
        const auto at = line.find_first_not_of(" \t\r\n");  // where trim found the verb
        std::string text = line.size() > at + 5 ? line.substr(at + 5) : std::string();
        a.kind = Action::Keys;
        for (unsigned char c : text) {
            if (c == 0) continue;
            a.keys.push_back(QueuedKey{Key{c, 0}, 0});
        }
        return true;
    }
    // Other actions may end with a comment.
    std::string body = t;
    if (const auto h = body.find(" #"); h != std::string::npos) body = trim(body.substr(0, h));
    std::istringstream in(body);
    std::vector<std::string> tok;
    for (std::string w; in >> w;) tok.push_back(w);
    auto need = [&](size_t n) {
        if (tok.size() != n + 1)
            bad(lineno, "\"" + verb + "\" takes " + std::to_string(n) + " argument(s)");
    };
    if (verb == "move" || verb == "click" || verb == "rclick" || verb == "down") {
        need(2);
        a.kind = verb == "move"     ? Action::Move
                 : verb == "click"  ? Action::Click
                 : verb == "rclick" ? Action::RClick
                                    : Action::Down;
        a.x = parse_int(tok[1], lineno, t);
        a.y = parse_int(tok[2], lineno, t);
    } else if (verb == "up") {
        need(0);
        a.kind = Action::Up;
    } else if (verb == "key") {
        if (tok.size() < 2) bad(lineno, "\"key\" needs a key name");
        QueuedKey k;
        // A name may hold a '+', never a blank; "key +" is the plus sign.
        if (tok.size() != 2 || !key_by_name(tok[1], k))
            bad(lineno, "unknown key \"" + body.substr(4) + "\"");
        a.kind = Action::Keys;
        a.keys.push_back(k);
    } else if (verb == "wait") {
        need(1);
        const int n = parse_int(tok[1], lineno, t);
        if (n < 0) bad(lineno, "negative wait");
        a.kind = Action::Wait;
        a.ticks = static_cast<uint64_t>(n);
    } else if (verb == "shot") {
        // The file name is the rest of the line (it may hold blanks).
        std::string file = trim(t.substr(4));
        if (file.empty()) bad(lineno, "\"shot\" needs a file name");
        a.kind = Action::Shot;
        a.file = file;
    } else {
        bad(lineno, "unknown action \"" + verb + "\"");
    }
    return true;
}

std::vector<Action> parse_all(const std::string& text, int first_line) {
    std::vector<Action> out;
    std::istringstream in(text);
    int lineno = first_line;
    for (std::string line; std::getline(in, line); ++lineno) {
        Action a;
        if (parse_line(line, lineno, a)) out.push_back(std::move(a));
    }
    return out;
}

// One line of standard input into `line`, as std::getline reads it, but at
// most MAXSCRIPTBYTES long: a source without line ends (a pipe from
// /dev/zero) would otherwise be read into memory without end. Gives 0 at
// the end of the input, 1 for a line, -1 for a line past the bound.
int read_stdin_line(std::string& line) {
    line.clear();
    std::streambuf* in = std::cin.rdbuf();
    for (;;) {
        const int c = in ? in->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) return line.empty() ? 0 : 1;
        if (c == '\n') return 1;
        if (line.size() == MAXSCRIPTBYTES) return -1;
        line.push_back(static_cast<char>(c));
    }
}

// Reads standard input until one action is queued or input ends. A line past
// the bound ends the input there, as its end would.
void refill_from_stdin() {
    std::string line;
    while (g_stdin_source && g_queue.empty()) {
        const int got = read_stdin_line(line);
        if (got <= 0) {
            if (got < 0)
                std::cerr << "script line " << g_stdin_line + 1 << ": longer than "
                          << MAXSCRIPTBYTES << " bytes, standard input ends there\n";
            g_stdin_source = false;
            return;
        }
        ++g_stdin_line;
        Action a;
        try {
            if (parse_line(line, g_stdin_line, a)) g_queue.push_back(std::move(a));
        } catch (const std::invalid_argument& e) {
            std::cerr << e.what() << " (ignored)\n";
        }
    }
}

void apply(Action& a) {
    using namespace detail;
    HELD_MODS = 0;
    switch (a.kind) {
        case Action::Move:
        case Action::Click:
        case Action::RClick:
        case Action::Down:
            MOUSE_X = a.x;
            MOUSE_Y = a.y;
            clip_mouse();
            ++POINTER_VERSION;
            if (a.kind == Action::Click || a.kind == Action::RClick) {
                g_release_mask = a.kind == Action::Click ? 1 : 2;
                MOUSE_BUTTONS |= g_release_mask;
                g_pending_release = true;
                g_press_seen = false;
                g_release_hold = 0;
            } else if (a.kind == Action::Down) {
                MOUSE_BUTTONS |= 1;
            }
            break;
        case Action::Up:
            MOUSE_BUTTONS = 0;
            break;
        case Action::Keys:
            for (const QueuedKey& k : a.keys) strike(k, false);
            break;
        case Action::Wait:
            VCLOCK_UNITS += a.ticks * UNITS_PER_TICK;
            break;
        case Action::Shot: {
            std::string why;
            if (!write_png(a.file, why))
                std::cerr << "shot: cannot write " << a.file << ": " << why << "\n";
            break;
        }
    }
}

// The backend's side of the seam: one scripted action per poll, a virtual
// clock, no sound and no window.
class Headless final : public detail::Backend {
public:
    const char* name() const override { return "headless"; }
    bool watched() const override { return false; }
    void poll(detail::PollKind kind) override;
    void delay(int ms) override {
        detail::VCLOCK_UNITS += static_cast<uint64_t>(ms) * detail::UNITS_PER_MS;
    }
    void beep() override {}
    int modifiers() override { return 0; }  // only the states of the key read last
    void pointer_moved() override {}
    uint32_t clock_ticks() override {
        return static_cast<uint32_t>(detail::VCLOCK_UNITS / detail::UNITS_PER_TICK);
    }
    uint64_t clock_ms() override { return detail::VCLOCK_UNITS / detail::UNITS_PER_MS; }
    // Time is the script's: its waits and its polls decide when a frame is due.
    void wait_until_ms(uint64_t) override {}
    void frame_changed() override {}
    void stop() override {}
};

void Headless::poll(detail::PollKind kind) {
    using namespace detail;
    if (++POLL_COUNT % POLLS_PER_TICK == 0) VCLOCK_UNITS += UNITS_PER_TICK;
    if (g_pending_release) {
        if (!g_press_seen && kind != PollKind::Mouse && ++g_release_hold <= KEY_HOLD_POLLS) return;
        if (!g_press_seen && kind == PollKind::Mouse) {
            g_press_seen = true;  // this poll reports the button down
            return;
        }
        MOUSE_BUTTONS &= ~g_release_mask;
        g_pending_release = false;
        return;
    }
    if (!KEYBUF.empty()) {
        if (kind == PollKind::KeyWaiting || kind == PollKind::KeyRead) return;
        if (++HOLD_POLLS <= KEY_HOLD_POLLS) return;
    } else {
        HOLD_POLLS = 0;
    }
    if (g_queue.empty()) refill_from_stdin();
    if (g_queue.empty()) {
        // Nothing more will come: a program waiting for input would wait
        // forever, so the run ends here. key_read cannot return without a key,
        // so it ends the run even when throwing is switched off.
        if (g_throws || kind == PollKind::KeyRead) throw ScriptEnded();
        return;
    }
    Action a = std::move(g_queue.front());
    g_queue.pop_front();
    apply(a);
    if (g_pending_release && kind == PollKind::Mouse) g_press_seen = true;
}

}  // namespace

detail::Backend& detail::headless_backend() {
    static Headless b;
    return b;
}

void start_headless() {
    stop_backend();
    detail::activate(detail::headless_backend());
    detail::DISPLAY_USABLE = true;
    detail::DISPLAY_REASON.clear();
}

bool load_script(const std::string& path, std::string* why) {
    const auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (path == "-") {
        g_stdin_source = true;
        g_stdin_line = 0;
        return true;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(errno ? std::strerror(errno) : "it cannot be opened");
    // Read in pieces up to one byte past the bound, so that an endless
    // source is refused instead of filling the memory.
    std::string text;
    char piece[65536];
    while (text.size() <= MAXSCRIPTBYTES && in.read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<size_t>(in.gcount()));
    if (in.bad()) return refuse(errno ? std::strerror(errno) : "it cannot be read");
    if (text.size() > MAXSCRIPTBYTES)
        return refuse("longer than " + std::to_string(MAXSCRIPTBYTES) + " bytes, not a script");
    try {
        for (Action& a : parse_all(text, 1)) g_queue.push_back(std::move(a));
    } catch (const std::invalid_argument& e) {
        return refuse(e.what());
    }
    return true;
}

void push_script(const std::string& lines) {
    for (Action& a : parse_all(lines, 1)) g_queue.push_back(std::move(a));
}

void reset_headless() {
    using namespace detail;
    g_queue.clear();
    g_throws = true;
    g_pending_release = false;
    g_press_seen = false;
    g_release_hold = 0;
    g_release_mask = 0;
    HOLD_POLLS = 0;
    g_stdin_source = false;
    MOUSE_X = SCREEN_W / 2;
    MOUSE_Y = SCREEN_H / 2;
    MOUSE_BUTTONS = 0;
    MOUSE_COUNTER = -1;
    MOUSE_MINX = 0;
    MOUSE_MAXX = SCREEN_W - 1;
    MOUSE_MINY = 0;
    MOUSE_MAXY = SCREEN_H - 1;
    ++POINTER_VERSION;
    KEYBUF.clear();
    HELD_MODS = 0;
    LOCKS = 0;
    BEEPS = 0;
    VCLOCK_UNITS = 0;
    POLL_COUNT = 0;
}

size_t pending_actions() {
    return g_queue.size();
}

void set_script_end_throws(bool on) {
    g_throws = on;
}

}  // namespace pc
