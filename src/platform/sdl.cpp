// The SDL2 backend: a resizable window that shows the framebuffer scaled by
// a whole factor (letterboxed when the window is resized), the mouse pointer
// drawn over it while the driver counter says it is shown, keys mapped to PC
// characters and scan codes, and a short beep through SDL audio.
//
// Polls never spin: each one waits until at least POLL_GAP_MS have passed
// since the previous poll (returning early when an event arrives), and the
// window is only redrawn when the framebuffer, the palette or the pointer
// changed. Every change of the mouse buttons is latched until a mouse poll
// has reported it, so a click shorter than the time between two polls is
// still seen down once and released after.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/displaystate.h"
#include "platform/input.h"
#include "platform/inputstate.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int POLL_GAP_MS = 5;
constexpr size_t KEYBUF_MAX = 64;

// The pointer: an arrow with its hot spot at the top-left pixel.
// 'X' outline (black), '.' body (white), ' ' transparent.
constexpr const char* kArrow[] = {
    "X",           "XX",          "X.X",         "X..X",        "X...X",       "X....X",
    "X.....X",     "X......X",    "X.......X",   "X........X",  "X.....XXXXX", "X..X..X",
    "X.X X..X",    "XX  X..X",    "X    X..X",   "     X..X",   "      X..X",  "      XXX",
};

struct SdlState {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Texture* tex = nullptr;
    int scale = 1;  // current whole factor
    SDL_Rect dst{0, 0, SCREEN_W, SCREEN_H};
    uint64_t shown_frame = 0, shown_pointer = 0;
    bool shown_visible = false, dirty = true, closed = false;
    Clock::time_point start, last_poll, last_present;
    SDL_AudioDeviceID audio = 0;
    bool audio_failed = false;
    uint64_t presents = 0;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(SCREEN_W) * SCREEN_H);
} S;

int map_mods(SDL_Keymod m) {
    int r = 0;
    if (m & KMOD_LSHIFT) r |= SHIFT_LEFT;
    if (m & KMOD_RSHIFT) r |= SHIFT_RIGHT;
    if (m & KMOD_CTRL) r |= SHIFT_CTRL;
    if (m & KMOD_ALT) r |= SHIFT_ALT;
    return r;
}

void layout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(S.ren, &w, &h);
    S.scale = std::max(1, std::min(w / SCREEN_W, h / SCREEN_H));
    S.dst.w = SCREEN_W * S.scale;
    S.dst.h = SCREEN_H * S.scale;
    S.dst.x = (w - S.dst.w) / 2;
    S.dst.y = (h - S.dst.h) / 2;
}

// Window point -> framebuffer pixel. With high-DPI output the renderer may
// have more pixels than the window has points.
void window_to_screen(int wx, int wy, int& x, int& y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(S.win, &ww, &wh);
    SDL_GetRendererOutputSize(S.ren, &ow, &oh);
    const double px = static_cast<double>(wx) * ow / std::max(ww, 1);
    const double py = static_cast<double>(wy) * oh / std::max(wh, 1);
    x = static_cast<int>(std::floor((px - S.dst.x) / S.scale));
    y = static_cast<int>(std::floor((py - S.dst.y) / S.scale));
}

// Button latch. Window events arrive in bursts between two polls, and a
// press and its release may fall into the same burst (a quick click, a
// touchpad tap, any click while the program is busy). Taking only the state
// after the burst would lose the click, so every change of the buttons is
// queued with the pointer position it happened at, and each mouse poll
// reports the oldest state no mouse poll has seen yet; only when none is left
// does it report the buttons and the pointer as they are now. Changes that go
// the same way merge (left then right pressed together stay a chord, not a
// left click), so a click is exactly one "down" state and one "up" state.
struct ButtonState {
    int x = 0, y = 0;  // pointer at the change (screen pixels)
    int buttons = 0;   // bit 0 left, bit 1 right
};
constexpr size_t UNSEEN_MAX = 32;  // 16 clicks; beyond that only the latest state counts

struct Latch {
    std::deque<ButtonState> unseen;  // changes no mouse poll has reported, oldest first
    int held = 0;                    // buttons down after the latest event
    int reported = 0;                // buttons the latest mouse poll reported
    int live_x = SCREEN_W / 2, live_y = SCREEN_H / 2;  // pointer after the latest event
    bool away = false;               // MOUSE_X/Y show a queued change, not the live pointer
} L;

void note_buttons(int now) {
    if (now == L.held) return;
    L.held = now;
    const ButtonState next{detail::MOUSE_X, detail::MOUSE_Y, now};
    if (!L.unseen.empty()) {
        const int newest = L.unseen.back().buttons;
        const int before = L.unseen.size() >= 2 ? L.unseen[L.unseen.size() - 2].buttons : L.reported;
        const bool pressing = (newest & ~before) != 0, presses = (now & ~newest) != 0;
        const bool releasing = (before & ~newest) != 0, releases = (newest & ~now) != 0;
        if ((pressing && presses && !releases) || (releasing && releases && !presses)) {
            L.unseen.back() = next;
            return;
        }
    } else if (now == L.reported) {
        return;
    }
    if (L.unseen.size() < UNSEEN_MAX) L.unseen.push_back(next);
}

// What a mouse poll reports: the oldest unseen change, else the live state.
void report_buttons() {
    using namespace detail;
    if (!L.unseen.empty()) {
        const ButtonState b = L.unseen.front();
        L.unseen.pop_front();
        MOUSE_BUTTONS = L.reported = b.buttons;
        if (MOUSE_X != b.x || MOUSE_Y != b.y) {
            MOUSE_X = b.x;
            MOUSE_Y = b.y;
            clip_mouse();  // the limits may have changed since
            ++POINTER_VERSION;
        }
        L.away = true;
        return;
    }
    MOUSE_BUTTONS = L.reported = L.held;
    if (L.away) {
        L.away = false;
        if (MOUSE_X == L.live_x && MOUSE_Y == L.live_y) return;
        MOUSE_X = L.live_x;
        MOUSE_Y = L.live_y;
        clip_mouse();
        ++POINTER_VERSION;
    }
}

// Starts from the driver's state as it stands (nothing unseen).
void reset_latch() {
    L = Latch{};
    L.held = L.reported = detail::MOUSE_BUTTONS;
    L.live_x = detail::MOUSE_X;
    L.live_y = detail::MOUSE_Y;
}

void set_pointer_from_window(int wx, int wy) {
    int x = 0, y = 0;
    window_to_screen(wx, wy, x, y);
    detail::MOUSE_X = x;
    detail::MOUSE_Y = y;
    detail::clip_mouse();
    ++detail::POINTER_VERSION;
    L.live_x = detail::MOUSE_X;
    L.live_y = detail::MOUSE_Y;
}

void push_key(int ch, int scan, int mods) {
    if (detail::KEYBUF.size() >= KEYBUF_MAX) return;  // a full buffer drops keys, as the BIOS does
    detail::KEYBUF.push_back(detail::QueuedKey{Key{ch, scan}, mods});
}

int letter_scan(char c) {
    static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int first[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (rows[r][i] == c) return first[r] + i;
    return 0;
}

void on_key_down(const SDL_KeyboardEvent& k) {
    const int mods = map_mods(static_cast<SDL_Keymod>(k.keysym.mod));
    const bool shift = mods & (SHIFT_LEFT | SHIFT_RIGHT);
    const bool ctrl = mods & SHIFT_CTRL;
    const bool alt = mods & SHIFT_ALT;
    const SDL_Keycode sym = k.keysym.sym;
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        const int f = static_cast<int>(sym - SDLK_F1);
        // BIOS codes: F1..F10 59..68, Shift 84.., Ctrl 94.., Alt 104.. (Alt wins).
        const int code = alt ? 104 + f : ctrl ? 94 + f : shift ? 84 + f : scan::F1 + f;
        push_key(0, code, mods);
        return;
    }
    auto cursor = [&](int plain, int with_ctrl) { push_key(0, ctrl && with_ctrl ? with_ctrl : plain, mods); };
    // Without Num Lock the keypad is the cursor block.
    SDL_Keycode key = sym;
    if (!(k.keysym.mod & KMOD_NUM)) {
        switch (sym) {
            case SDLK_KP_8: key = SDLK_UP; break;
            case SDLK_KP_2: key = SDLK_DOWN; break;
            case SDLK_KP_4: key = SDLK_LEFT; break;
            case SDLK_KP_6: key = SDLK_RIGHT; break;
            case SDLK_KP_7: key = SDLK_HOME; break;
            case SDLK_KP_1: key = SDLK_END; break;
            case SDLK_KP_9: key = SDLK_PAGEUP; break;
            case SDLK_KP_3: key = SDLK_PAGEDOWN; break;
            case SDLK_KP_0: key = SDLK_INSERT; break;
            case SDLK_KP_PERIOD: key = SDLK_DELETE; break;
            default: break;
        }
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: push_key(13, 0, mods); return;
        case SDLK_TAB:
            if (shift)
                push_key(0, scan::SHIFT_TAB, mods);
            else
                push_key(9, 0, mods);
            return;
        case SDLK_ESCAPE: push_key(27, 0, mods); return;
        case SDLK_BACKSPACE: push_key(8, 0, mods); return;
        case SDLK_DELETE: push_key(0, scan::DELETE_KEY, mods); return;
        case SDLK_INSERT:
            detail::LOCKS ^= SHIFT_INSERT_LOCK;
            push_key(0, scan::INSERT, mods);
            return;
        case SDLK_HOME: cursor(scan::HOME, 119); return;
        case SDLK_END: cursor(scan::END, 117); return;
        case SDLK_PAGEUP: cursor(scan::PGUP, 132); return;
        case SDLK_PAGEDOWN: cursor(scan::PGDN, 118); return;
        case SDLK_LEFT: cursor(scan::LEFT, 115); return;
        case SDLK_RIGHT: cursor(scan::RIGHT, 116); return;
        case SDLK_UP: cursor(scan::UP, 0); return;
        case SDLK_DOWN: cursor(scan::DOWN, 0); return;
        default: break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z && (ctrl || (mods & SHIFT_ALT))) {
        const char c = static_cast<char>('a' + (sym - SDLK_a));
        if (alt)
            push_key(0, letter_scan(c), mods);
        else
            push_key(c & 0x1F, 0, mods);
    }
    // Printable characters arrive as text input.
}

void on_text(const char* utf8) {
    // Ctrl and left Alt combinations were taken as key codes already; right
    // Alt (AltGr) types characters on many layouts.
    const SDL_Keymod m = SDL_GetModState();
    if ((m & KMOD_CTRL) || (m & KMOD_LALT)) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else {
            cp = *p & 0x07;
            extra = 3;
        }
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        // Latin-1 characters keep their code; others have no PC character.
        if (cp >= 32 && cp < 256 && cp != 127) push_key(static_cast<int>(cp), 0, map_mods(m));
    }
}

void handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: S.closed = true; break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) S.closed = true;
            // A button released while another window had the pointer is never
            // reported: let go of everything when the focus goes.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) note_buttons(0);
            if (S.ren) layout();  // pointer events that follow map through the new frame
            S.dirty = true;
            break;
        case SDL_MOUSEMOTION: set_pointer_from_window(ev.motion.x, ev.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            set_pointer_from_window(ev.button.x, ev.button.y);
            const int bit = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            note_buttons(ev.type == SDL_MOUSEBUTTONDOWN ? L.held | bit : L.held & ~bit);
            break;
        }
        case SDL_KEYDOWN: on_key_down(ev.key); break;
        case SDL_TEXTINPUT: on_text(ev.text.text); break;
        default: break;
    }
}

void draw_pointer(uint32_t* px) {
    const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    for (int r = 0; r < static_cast<int>(sizeof kArrow / sizeof kArrow[0]); ++r) {
        const int y = detail::MOUSE_Y + r;
        if (y < 0 || y >= SCREEN_H) continue;
        for (int c = 0; kArrow[r][c]; ++c) {
            const int x = detail::MOUSE_X + c;
            if (x < 0 || x >= SCREEN_W || kArrow[r][c] == ' ') continue;
            px[static_cast<size_t>(y) * SCREEN_W + x] = kArrow[r][c] == 'X' ? black : white;
        }
    }
}

void present_if_changed() {
    if (!S.win) return;
    const bool visible = mouse_visible();
    if (!S.dirty && S.shown_frame == detail::FRAME_VERSION && S.shown_pointer == detail::POINTER_VERSION &&
        S.shown_visible == visible)
        return;
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = attribute_rgb8(i);
        lut[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    const size_t n = static_cast<size_t>(SCREEN_W) * SCREEN_H;
    if (detail::GRAPHICS_ON) {
        for (size_t i = 0; i < n; ++i) S.pixels[i] = lut[detail::FRAMEBUF[i] & 0x0F];
        if (visible) draw_pointer(S.pixels.data());
    } else {
        std::fill(S.pixels.begin(), S.pixels.end(), 0xFF000000u);  // text mode: nothing to show
    }
    SDL_UpdateTexture(S.tex, nullptr, S.pixels.data(), SCREEN_W * 4);
    layout();
    SDL_SetRenderDrawColor(S.ren, 0, 0, 0, 255);
    SDL_RenderClear(S.ren);
    SDL_RenderCopy(S.ren, S.tex, nullptr, &S.dst);
    SDL_RenderPresent(S.ren);
    S.last_present = Clock::now();
    ++S.presents;
    S.shown_frame = detail::FRAME_VERSION;
    S.shown_pointer = detail::POINTER_VERSION;
    S.shown_visible = visible;
    S.dirty = false;
}

void pump(int wait_ms) {
    SDL_Event ev;
    if (wait_ms > 0 && SDL_WaitEventTimeout(&ev, wait_ms)) handle(ev);
    while (SDL_PollEvent(&ev)) handle(ev);
    present_if_changed();
}

int choose_scale(int requested) {
    if (requested > 0) return std::min(requested, 8);
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    // Room for a doubled screen plus the window frame.
    return (r.w >= 2 * SCREEN_W && r.h >= 2 * SCREEN_H + 32) ? 2 : 1;
}

// The backend's side of the seam.
class Sdl final : public detail::Backend {
public:
    BackendKind kind() const override { return BackendKind::Sdl; }
    void poll(detail::PollKind kind) override;
    void delay(int ms) override;
    void beep() override;
    int modifiers() override { return map_mods(SDL_GetModState()); }
    void pointer_moved() override;
    uint32_t clock_ticks() override;
    void frame_changed() override;
    void stop() override;
};

Sdl g_backend;

bool active() { return &detail::backend() == &g_backend; }

}  // namespace

bool start_sdl(std::string& reason, int scale) {
    if (active() && S.win) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        if (reason.empty()) reason = "the video system cannot be started";
        SDL_Quit();
        detail::DISPLAY_USABLE = false;
        detail::DISPLAY_REASON = reason;
        return false;
    }
    const int s = choose_scale(scale);
    S.win = SDL_CreateWindow("MODALIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W * s, SCREEN_H * s,
                             SDL_WINDOW_RESIZABLE);
    if (S.win) {
        S.ren = SDL_CreateRenderer(S.win, -1, 0);
        if (!S.ren) S.ren = SDL_CreateRenderer(S.win, -1, SDL_RENDERER_SOFTWARE);
    }
    if (S.ren)
        S.tex = SDL_CreateTexture(S.ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    if (!S.win || !S.ren || !S.tex) {
        reason = SDL_GetError();
        if (reason.empty()) reason = "no window can be opened";
        if (S.tex) SDL_DestroyTexture(S.tex);
        if (S.ren) SDL_DestroyRenderer(S.ren);
        if (S.win) SDL_DestroyWindow(S.win);
        S.tex = nullptr;
        S.ren = nullptr;
        S.win = nullptr;
        SDL_Quit();
        detail::DISPLAY_USABLE = false;
        detail::DISPLAY_REASON = reason;
        return false;
    }
    SDL_SetWindowMinimumSize(S.win, SCREEN_W, SCREEN_H);
    SDL_ShowCursor(SDL_DISABLE);  // the driver's own pointer is drawn instead
    SDL_StartTextInput();
    S.closed = false;
    S.dirty = true;
    S.start = S.last_poll = Clock::now();
    reset_latch();
    detail::activate(g_backend);
    detail::DISPLAY_USABLE = true;
    detail::DISPLAY_REASON.clear();
    present_if_changed();
    return true;
}

void Sdl::stop() {
    if (S.audio) SDL_CloseAudioDevice(S.audio);
    S.audio = 0;
    S.audio_failed = false;
    if (S.tex) SDL_DestroyTexture(S.tex);
    if (S.ren) SDL_DestroyRenderer(S.ren);
    if (S.win) SDL_DestroyWindow(S.win);
    S.tex = nullptr;
    S.ren = nullptr;
    S.win = nullptr;
    S.closed = false;
    L.unseen.clear();
    SDL_Quit();
}

int sdl_scale() { return active() ? S.scale : 0; }

uint64_t sdl_presents() { return S.presents; }

bool sdl_window_pixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    if (!active() || !S.ren) return false;
    S.dirty = true;
    present_if_changed();
    // Read back what the last present drew; draw it again first so the back
    // buffer holds the frame (presenting may leave it undefined).
    SDL_SetRenderDrawColor(S.ren, 0, 0, 0, 255);
    SDL_RenderClear(S.ren);
    SDL_RenderCopy(S.ren, S.tex, nullptr, &S.dst);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(S.ren, &w, &h);
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 3);
    if (SDL_RenderReadPixels(S.ren, nullptr, SDL_PIXELFORMAT_RGB24, buf.data(), w * 3) != 0) return false;
    SDL_RenderPresent(S.ren);
    rgb = std::move(buf);
    width = w;
    height = h;
    return true;
}

void Sdl::poll(detail::PollKind kind) {
    using namespace detail;
    HELD_MODS = 0;  // the states of the key read last count until the next poll
    const auto now = Clock::now();
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - S.last_poll).count();
    pump(static_cast<int>(std::max<long long>(0, POLL_GAP_MS - since)));
    S.last_poll = Clock::now();
    if (S.closed) throw WindowClosed();
    if (kind == PollKind::Mouse) report_buttons();
}

void Sdl::delay(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pump(static_cast<int>(std::min<long long>(left, 10)));
    }
}

void Sdl::beep() {
    if (S.audio_failed) return;
    if (!S.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            S.audio_failed = true;
            return;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        S.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!S.audio) {
            S.audio_failed = true;
            return;
        }
        SDL_PauseAudioDevice(S.audio, 0);
    }
    // A fifth of a second of an 800 Hz square wave, the PC speaker's beep.
    const int rate = 22050, n = rate / 5, half = rate / 800 / 2;
    if (SDL_GetQueuedAudioSize(S.audio) > static_cast<Uint32>(n * 4)) return;  // do not pile up
    std::vector<int16_t> wave(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) wave[static_cast<size_t>(i)] = ((i / half) & 1) ? 6000 : -6000;
    SDL_QueueAudio(S.audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

void Sdl::pointer_moved() {
    using namespace detail;
    // The driver put the pointer there: that is where it is now.
    L.live_x = MOUSE_X;
    L.live_y = MOUSE_Y;
    L.away = false;
    if (!S.win || SDL_GetMouseFocus() != S.win) return;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(S.win, &ww, &wh);
    SDL_GetRendererOutputSize(S.ren, &ow, &oh);
    const int px = S.dst.x + MOUSE_X * S.scale + S.scale / 2;
    const int py = S.dst.y + MOUSE_Y * S.scale + S.scale / 2;
    SDL_WarpMouseInWindow(S.win, px * ww / std::max(ow, 1), py * wh / std::max(oh, 1));
}

void Sdl::frame_changed() {
    if (!S.win || Clock::now() - S.last_present < std::chrono::milliseconds(40)) return;
    pump(0);
    S.last_present = Clock::now();  // even when nothing changed: check again a frame later
}

uint32_t Sdl::clock_ticks() {
    using detail::UNITS_PER_MS, detail::UNITS_PER_TICK;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - S.start).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms) * UNITS_PER_MS / UNITS_PER_TICK);
}

}  // namespace pc
