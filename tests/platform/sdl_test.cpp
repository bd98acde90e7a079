// The SDL2 backend. Without a display it must refuse with a reason; with
// one (a virtual X server started for the test when xvfb-run exists) it
// shows the framebuffer at a whole scale with the pointer drawn over it,
// maps window input back to the screen and the PC key codes, and ends the
// program's waits when the window is closed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "tempdir.h"

// Leak reports at exit from the X and SDL libraries are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libGLX\nleak:libGL\n"
           "leak:libEGL\nleak:dri\nleak:libLLVM\nleak:libglapi\nleak:libXi\nleak:libXcursor\n"
           "leak:libXrandr\nleak:libxkbcommon\nleak:libasound\nleak:libpulse\n";
}

namespace {

TEST(SdlBackend, NoDisplayGivesAReasonAndStaysHeadless) {
    std::string reason;
    {
        testutil::ScopedEnv display("DISPLAY", std::nullopt);
        testutil::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        testutil::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
        EXPECT_FALSE(pc::start_sdl(reason));
    }
    EXPECT_FALSE(reason.empty());
    EXPECT_STREQ(pc::backend_name(), "headless");
    std::string why;
    EXPECT_FALSE(pc::display_available(why));
    EXPECT_EQ(why, reason);
    pc::start_headless();
    EXPECT_TRUE(pc::display_available(why));
}

std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    status = ::pclose(p);
    return out;
}

TEST(SdlBackend, RunsUnderAVirtualXServer) {
    int status = 0;
    run("command -v xvfb-run >/dev/null 2>&1", status);
    if (status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::array<char, 4096> exe{};
    const ssize_t len = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    ASSERT_GT(len, 0);
    // SDL loads and unloads the X client libraries at run time; what they
    // leave allocated cannot be traced to a module, so the leak check is off
    // in the child (address and undefined-behaviour checks stay on).
    const std::string cmd =
        "MODALIS_SDL_CHILD=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=nosuchdevice "
        "ASAN_OPTIONS=detect_leaks=0 "
        "xvfb-run -a -n " +
        std::to_string(100 + ::getpid() % 800) +  // apart from parallel runs
        " -s '-screen 0 1600x1200x24' '" + std::string(exe.data(), static_cast<size_t>(len)) +
        "' --gtest_filter='SdlChild.*' 2>&1";
    const std::string out = run(cmd, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

// --- inside the virtual X server -------------------------------------------------------

struct Window {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    bool read() { return pc::sdl_window_pixels(rgb, w, h); }
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

SDL_Event key_event(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event mouse_event(Uint32 type, int x, int y, Uint8 button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

TEST(SdlChild, WindowShowsTheScreenAndTakesInput) {
    if (!std::getenv("MODALIS_SDL_CHILD")) GTEST_SKIP() << "runs inside RunsUnderAVirtualXServer";
    std::string reason;
    ASSERT_TRUE(pc::start_sdl(reason)) << reason;
    EXPECT_STREQ(pc::backend_name(), "sdl");
    EXPECT_EQ(pc::sdl_scale(), 2);  // 1600 x 1200 has room for a doubled screen
    // No graphics processor renders for a virtual X server: a plain blit.
    EXPECT_EQ(pc::sdl_presentation(), "surface");
    pc::reset_display();
    pc::graphics_mode();
    pc::set_palette(4, 63, 0, 0);
    pc::fill_box(0, 0, 99, 99, 4);
    pc::mouse_reset();
    pc::mouse_show();  // the pointer at (320, 240)

    Window win;
    ASSERT_TRUE(win.read());
    EXPECT_EQ(win.w, 1280);
    EXPECT_EQ(win.h, 960);
    EXPECT_EQ(win.at(100, 100), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(win.at(400, 400), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(win.at(2 * 321, 2 * 242), (std::array<int, 3>{255, 255, 255}));  // inside the arrow
    // A pointer move draws the pointer anew and gives back what it covered.
    const uint64_t shown = pc::sdl_presents();
    pc::mouse_set_position(40, 40);
    ASSERT_TRUE(win.read());
    EXPECT_EQ(pc::sdl_presents(), shown + 1);
    EXPECT_EQ(win.at(2 * 41, 2 * 42), (std::array<int, 3>{255, 255, 255}));  // inside the arrow
    EXPECT_EQ(win.at(2 * 40, 2 * 50), (std::array<int, 3>{0, 0, 0}));        // its outline
    EXPECT_EQ(win.at(2 * 47, 2 * 41), (std::array<int, 3>{255, 0, 0}));      // beside it
    EXPECT_EQ(win.at(2 * 321, 2 * 242), (std::array<int, 3>{0, 0, 0}));      // where it was
    EXPECT_EQ(win.at(2 * 322, 2 * 250), (std::array<int, 3>{0, 0, 0}));
    pc::mouse_set_position(320, 240);
    pc::mouse_hide();
    ASSERT_TRUE(win.read());
    EXPECT_EQ(win.at(2 * 321, 2 * 242), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(win.at(2 * 41, 2 * 42), (std::array<int, 3>{255, 0, 0}));

    // Pointer moves faster than the display shows frames are shown at most
    // once a frame (a display shows at most 1000 frames a second here).
    pc::mouse_show();
    const uint64_t before_moves = pc::sdl_presents();
    const auto moves0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        push(mouse_event(SDL_MOUSEMOTION, 2 * (200 + i), 2 * 200));
        int mx = 0, my = 0, mb = 0;
        pc::mouse_state(mx, my, mb);
    }
    const auto moves_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - moves0)
                              .count();
    EXPECT_LE(pc::sdl_presents() - before_moves, static_cast<uint64_t>(moves_ms / 4 + 2));
    EXPECT_LT(pc::sdl_presents() - before_moves, 200u);
    pc::mouse_hide();

    // Keys: PC characters and scan codes, Ctrl and Alt held for Ctrl+Alt+F9.
    push(key_event(SDLK_F1, KMOD_NONE));
    push(key_event(SDLK_TAB, KMOD_LSHIFT));
    push(key_event(SDLK_F9, KMOD_LCTRL | KMOD_LALT));
    push(key_event(SDLK_c, KMOD_LCTRL));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "a");
    push(text);
    ASSERT_TRUE(pc::key_waiting());
    EXPECT_EQ(pc::key_read().scan, pc::scan::F1);
    EXPECT_EQ(pc::key_read().scan, pc::scan::SHIFT_TAB);
    EXPECT_EQ(pc::key_read().scan, pc::scan::CTRL_ALT_F9);
    EXPECT_TRUE(pc::shift_state() & pc::SHIFT_CTRL);
    EXPECT_EQ(pc::key_read().ch, 3);
    EXPECT_EQ(pc::key_read().ch, 'a');
    push(key_event(SDLK_KP_8, KMOD_NONE));  // keypad without Num Lock: cursor keys
    push(key_event(SDLK_KP_PERIOD, KMOD_NONE));
    EXPECT_EQ(pc::key_read().scan, pc::scan::UP);
    EXPECT_EQ(pc::key_read().scan, pc::scan::DELETE_KEY);
    push(key_event(SDLK_HOME, KMOD_LCTRL));
    EXPECT_EQ(pc::key_read().scan, 119);  // Ctrl+Home
    const bool lock = pc::shift_state() & pc::SHIFT_INSERT_LOCK;
    push(key_event(SDLK_INSERT, KMOD_NONE));
    EXPECT_EQ(pc::key_read().scan, pc::scan::INSERT);
    EXPECT_NE((pc::shift_state() & pc::SHIFT_INSERT_LOCK) != 0, lock);

    // Every key with every held state reads as the key table gives it.
    {
        using pc::detail::PcKey;
        const struct {
            SDL_Keycode sym;
            PcKey key;
        } keys[] = {
            {SDLK_RETURN, PcKey::Enter},  {SDLK_TAB, PcKey::Tab},
            {SDLK_ESCAPE, PcKey::Esc},    {SDLK_BACKSPACE, PcKey::Backspace},
            {SDLK_DELETE, PcKey::Delete}, {SDLK_HOME, PcKey::Home},
            {SDLK_END, PcKey::End},       {SDLK_PAGEUP, PcKey::PgUp},
            {SDLK_PAGEDOWN, PcKey::PgDn}, {SDLK_LEFT, PcKey::Left},
            {SDLK_RIGHT, PcKey::Right},   {SDLK_UP, PcKey::Up},
            {SDLK_DOWN, PcKey::Down},     {SDLK_F1, PcKey::F1},
            {SDLK_F5, PcKey::F5},         {SDLK_F9, PcKey::F9},
            {SDLK_F10, PcKey::F10},       {SDLK_KP_7, PcKey::Home},
            {SDLK_KP_3, PcKey::PgDn},
        };
        const struct {
            Uint16 sdl;
            int pc;
        } held[] = {
            {KMOD_NONE, 0},
            {KMOD_LSHIFT, pc::SHIFT_LEFT},
            {KMOD_LCTRL, pc::SHIFT_CTRL},
            {KMOD_LALT, pc::SHIFT_ALT},
            {KMOD_LSHIFT | KMOD_LCTRL, pc::SHIFT_LEFT | pc::SHIFT_CTRL},
            {KMOD_LCTRL | KMOD_LALT, pc::SHIFT_CTRL | pc::SHIFT_ALT},
            {KMOD_LSHIFT | KMOD_LALT, pc::SHIFT_LEFT | pc::SHIFT_ALT},
        };
        for (const auto& k : keys)
            for (const auto& h : held) {
                push(key_event(k.sym, h.sdl));
                const pc::Key got = pc::key_read();
                const pc::Key want = pc::detail::key_code(k.key, h.pc).key;
                EXPECT_EQ(got.ch, want.ch) << SDL_GetKeyName(k.sym) << " " << h.sdl;
                EXPECT_EQ(got.scan, want.scan) << SDL_GetKeyName(k.sym) << " " << h.sdl;
            }
        push(key_event(SDLK_q, KMOD_LALT));
        EXPECT_EQ(pc::key_read().scan, pc::detail::letter_code('q', pc::SHIFT_ALT).key.scan);
    }

    // Mouse: window pixels map back to screen pixels, inside the limits.
    int x = 0, y = 0, b = 0;
    push(mouse_event(SDL_MOUSEMOTION, 201, 101));
    pc::mouse_state(x, y, b);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    push(mouse_event(SDL_MOUSEBUTTONDOWN, 201, 101, SDL_BUTTON_LEFT));
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 1);
    push(mouse_event(SDL_MOUSEBUTTONUP, 201, 101, SDL_BUTTON_LEFT));
    pc::mouse_state(x, y, b);
    EXPECT_EQ(b, 0);
    pc::mouse_horizontal_limits(0, 50);
    push(mouse_event(SDL_MOUSEMOTION, 1000, 101));
    pc::mouse_state(x, y, b);
    EXPECT_EQ(x, 50);
    pc::mouse_horizontal_limits(0, 639);

    // A resized window keeps a whole factor and letterboxes the rest.
    SDL_Window* sw = SDL_GetWindowFromID(1);
    ASSERT_NE(sw, nullptr);
    SDL_SetWindowSize(sw, 1500, 1000);
    // The X server answers in its own time: wait for the new size (a poll
    // returns early on each window event, so a count of polls bounds nothing).
    const auto resize_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (win.w != 1500 && std::chrono::steady_clock::now() < resize_end) {
        pc::idle();
        ASSERT_TRUE(win.read());
    }
    EXPECT_EQ(win.w, 1500);
    EXPECT_EQ(pc::sdl_scale(), 2);
    EXPECT_EQ(win.at(110 + 100, 20 + 100), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(win.at(50, 100), (std::array<int, 3>{0, 0, 0}));  // the border
    push(mouse_event(SDL_MOUSEMOTION, 110 + 201, 20 + 101));
    pc::mouse_state(x, y, b);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    // Waiting does not burn a core, and an unchanged screen is not redrawn.
    // Counted, not timed: window events of the resize still on their way are
    // taken first (until ten polls in a row redraw nothing); then the polls
    // made in 100 ms are counted. A poll waits for its gap unless an event
    // comes, so a loaded machine only lowers the count, while a poll that
    // spins makes thousands.
    uint64_t presents = pc::sdl_presents();
    for (int quiet = 0, i = 0; quiet < 10 && i < 1000; ++i) {
        pc::idle();
        quiet = pc::sdl_presents() == presents ? quiet + 1 : 0;
        presents = pc::sdl_presents();
    }
    int polls = 0;
    const auto idle_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < idle_end) {
        pc::idle();
        ++polls;
    }
    EXPECT_LE(polls, 50);
    // Nothing happens: each idle poll sleeps until the next clock tick.
    const uint32_t ticks0 = pc::clock_ticks();
    for (int i = 0; i < 20; ++i) pc::idle();
    EXPECT_GE(pc::clock_ticks() - ticks0, 19u);
    EXPECT_EQ(pc::sdl_presents(), presents);
    pc::pset(1, 1, 7);
    pc::idle();
    EXPECT_EQ(pc::sdl_presents(), presents + 1);

    // A long drawing that never polls still reaches the window.
    const uint64_t before = pc::sdl_presents();
    SDL_Delay(60);
    for (int i = 0; i < 5000; ++i) pc::pset(i % 640, 300 + i / 640, i & 15);
    EXPECT_GT(pc::sdl_presents(), before);

    pc::beep();  // no audio device: counted, nothing fails
    EXPECT_GE(pc::beep_count(), 1);

    // Closing the window ends every later wait.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_THROW(pc::idle(), pc::WindowClosed);
    EXPECT_THROW(pc::key_waiting(), pc::WindowClosed);
    pc::stop_backend();
    EXPECT_STREQ(pc::backend_name(), "headless");
}

}  // namespace
