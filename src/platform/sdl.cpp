// The SDL2 backend: a resizable window that shows the framebuffer scaled by
// a whole factor (letterboxed when the window is resized), the mouse pointer
// drawn over it while the driver counter says it is shown, keys mapped to PC
// characters and scan codes, and a short beep through SDL audio.
//
// The video library is opened (dlopen) by start_sdl, not linked: a batch or
// headless run never loads it nor the X, Wayland and sound libraries it pulls
// in. Every SDL function this file calls goes through the table below.
//
// Polls never spin: a poll that finds nothing new waits (SDL_WaitEventTimeout)
// for the next event or the next clock tick, whichever comes first. The
// window is redrawn only when the framebuffer, the palette or the pointer
// changed, at most once per display frame, and a pointer move redraws only
// the pixels the pointer left and covers. Without an accelerated renderer the
// frame goes to the window surface by a plain scaled blit. Every change of the
// mouse buttons is latched until a mouse poll has reported it, so a click
// shorter than the time between two polls is still seen down once and
// released after.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/framebufferstate.h"
#include "platform/input.h"
#include "platform/inputstate.h"
#include "platform/keys.h"

#ifndef MODALIS_SDL_LIBRARY
#define MODALIS_SDL_LIBRARY "libSDL2-2.0.so.0"
#endif

// Every SDL function called here. Each becomes a pointer of the same name in
// namespace pc, which hides the library's declaration, so the calls below read
// as plain SDL calls; the program itself does not link the library, so a
// call missing from this list fails to link.
// clang-format off
#define MODALIS_SDL_FUNCTIONS(X)                                                                              \
    X(SDL_Init) X(SDL_InitSubSystem) X(SDL_Quit) X(SDL_GetError) X(SDL_SetHint) X(SDL_CreateWindow)           \
    X(SDL_DestroyWindow) X(SDL_SetWindowMinimumSize) X(SDL_GetWindowSize) X(SDL_GetWindowSurface)             \
    X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) X(SDL_GetWindowDisplayMode)                    \
    X(SDL_GetDisplayUsableBounds) X(SDL_CreateRenderer) X(SDL_DestroyRenderer) X(SDL_GetRendererInfo)         \
    X(SDL_GetRendererOutputSize) X(SDL_CreateTexture) X(SDL_DestroyTexture) X(SDL_UpdateTexture)              \
    X(SDL_SetRenderDrawColor) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent)                       \
    X(SDL_RenderReadPixels) X(SDL_GL_GetProcAddress) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface) \
    X(SDL_UpperBlitScaled) X(SDL_FillRect) X(SDL_ConvertPixels) X(SDL_MapRGB) X(SDL_PollEvent)                \
    X(SDL_WaitEventTimeout) X(SDL_GetModState) X(SDL_GetMouseFocus) X(SDL_WarpMouseInWindow)                  \
    X(SDL_ShowCursor) X(SDL_StartTextInput) X(SDL_OpenAudioDevice) X(SDL_CloseAudioDevice)                    \
    X(SDL_PauseAudioDevice) X(SDL_QueueAudio) X(SDL_GetQueuedAudioSize)
// clang-format on

namespace pc {
namespace {
#define MODALIS_SDL_POINTER(name) decltype(&::name) name = nullptr;
MODALIS_SDL_FUNCTIONS(MODALIS_SDL_POINTER)
#undef MODALIS_SDL_POINTER

// Opens the library once per process and resolves the table; it stays open
// (SDL_Quit does not unload it, and a later window needs it again).
bool load_library(std::string& reason) {
    static void* handle = nullptr;
    if (handle) return true;
    void* h = ::dlopen(MODALIS_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = ::dlerror();
        reason = std::string("the video library " MODALIS_SDL_LIBRARY " cannot be loaded") +
                 (e ? ": " : "") + (e ? e : "");
        return false;
    }
    const char* missing = nullptr;
#define MODALIS_SDL_RESOLVE(name)                               \
    name = reinterpret_cast<decltype(name)>(::dlsym(h, #name)); \
    if (!name && !missing) missing = #name;
    MODALIS_SDL_FUNCTIONS(MODALIS_SDL_RESOLVE)
#undef MODALIS_SDL_RESOLVE
    if (missing) {
        reason = std::string("the video library " MODALIS_SDL_LIBRARY " has no ") + missing +
                 " (SDL 2.0.5 or later is needed)";
#define MODALIS_SDL_CLEAR(name) name = nullptr;
        MODALIS_SDL_FUNCTIONS(MODALIS_SDL_CLEAR)
#undef MODALIS_SDL_CLEAR
        ::dlclose(h);
        return false;
    }
    handle = h;
    return true;
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {
using Clock = std::chrono::steady_clock;

// The pointer: an arrow with its hot spot at the top-left pixel.
// 'X' outline (black), '.' body (white), ' ' transparent.
constexpr const char* kArrow[] = {
    "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
    "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X", "XX  X..X", "X    X..X", "     X..X",  "      X..X",  "      XXX",
};

struct SdlState {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;  // an accelerated renderer; null: the window surface is used
    SDL_Texture* tex = nullptr;
    SDL_Surface* frame = nullptr;  // `pixels` as a surface, the source of the surface blit
    int scale = 1;                 // current whole factor
    SDL_Rect dst{0, 0, SCREEN_W, SCREEN_H};
    uint64_t shown_frame = 0;
    bool shown_visible = false;         // the pointer is in `pixels` and on the window
    int shown_x = 0, shown_y = 0;       // where it was drawn
    bool dirty = true, closed = false;  // dirty: the whole window is to be drawn again
    Clock::time_point start, last_present;
    Clock::duration frame_time = std::chrono::microseconds(16667);  // one display frame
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

// Pixels of the window's drawing area (more than its points on high-DPI output).
void output_size(int& w, int& h) {
    w = h = 1;
    if (S.ren) {
        SDL_GetRendererOutputSize(S.ren, &w, &h);
    } else if (SDL_Surface* surf = SDL_GetWindowSurface(S.win)) {
        w = surf->w;
        h = surf->h;
    }
}

void layout() {
    int w = 0, h = 0;
    output_size(w, h);
    S.scale = std::max(1, std::min(w / SCREEN_W, h / SCREEN_H));
    S.dst.w = SCREEN_W * S.scale;
    S.dst.h = SCREEN_H * S.scale;
    S.dst.x = (w - S.dst.w) / 2;
    S.dst.y = (h - S.dst.h) / 2;
}

// Window point -> framebuffer pixel.
void window_to_screen(int wx, int wy, int& x, int& y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(S.win, &ww, &wh);
    output_size(ow, oh);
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
    bool away = false;  // MOUSE_X/Y show a queued change, not the live pointer
} L;

void note_buttons(int now) {
    if (now == L.held) return;
    L.held = now;
    const ButtonState next{detail::MOUSE_X, detail::MOUSE_Y, now};
    if (!L.unseen.empty()) {
        const int newest = L.unseen.back().buttons;
        const int before =
            L.unseen.size() >= 2 ? L.unseen[L.unseen.size() - 2].buttons : L.reported;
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

// The key struck, as the PC keyboard has it; false for keys it has not.
bool pc_key(SDL_Keycode sym, bool num_lock, detail::PcKey& key) {
    using detail::PcKey;
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        key = detail::function_key(static_cast<int>(sym - SDLK_F1) + 1);
        return true;
    }
    struct Row {
        SDL_Keycode sym;
        PcKey key;
        bool keypad;  // the keypad without Num Lock: the cursor block
    };
    static constexpr Row rows[] = {
        {SDLK_RETURN, PcKey::Enter, false},
        {SDLK_KP_ENTER, PcKey::Enter, false},
        {SDLK_TAB, PcKey::Tab, false},
        {SDLK_ESCAPE, PcKey::Esc, false},
        {SDLK_BACKSPACE, PcKey::Backspace, false},
        {SDLK_DELETE, PcKey::Delete, false},
        {SDLK_INSERT, PcKey::Insert, false},
        {SDLK_HOME, PcKey::Home, false},
        {SDLK_END, PcKey::End, false},
        {SDLK_PAGEUP, PcKey::PgUp, false},
        {SDLK_PAGEDOWN, PcKey::PgDn, false},
        {SDLK_LEFT, PcKey::Left, false},
        {SDLK_RIGHT, PcKey::Right, false},
        {SDLK_UP, PcKey::Up, false},
        {SDLK_DOWN, PcKey::Down, false},
        {SDLK_KP_8, PcKey::Up, true},
        {SDLK_KP_2, PcKey::Down, true},
        {SDLK_KP_4, PcKey::Left, true},
        {SDLK_KP_6, PcKey::Right, true},
        {SDLK_KP_7, PcKey::Home, true},
        {SDLK_KP_1, PcKey::End, true},
        {SDLK_KP_9, PcKey::PgUp, true},
        {SDLK_KP_3, PcKey::PgDn, true},
        {SDLK_KP_0, PcKey::Insert, true},
        {SDLK_KP_PERIOD, PcKey::Delete, true},
    };
    for (const Row& r : rows)
        if (r.sym == sym && !(r.keypad && num_lock)) {
            key = r.key;
            return true;
        }
    return false;
}

void on_key_down(const SDL_KeyboardEvent& k) {
    const int mods = map_mods(static_cast<SDL_Keymod>(k.keysym.mod));
    const SDL_Keycode sym = k.keysym.sym;
    detail::PcKey key{};
    if (pc_key(sym, k.keysym.mod & KMOD_NUM, key)) {
        detail::press_key(key, mods);
        return;
    }
    // Ctrl and Alt with a letter are keys; printable characters arrive as
    // text input.
    if (sym >= SDLK_a && sym <= SDLK_z && (mods & (SHIFT_CTRL | SHIFT_ALT)))
        detail::press_letter(static_cast<char>('a' + (sym - SDLK_a)), mods);
}

void on_text(const char* utf8) {
    // Ctrl and left Alt combinations were taken as key codes already; right
    // Alt (AltGr) types characters on many layouts.
    const SDL_Keymod m = SDL_GetModState();
    if ((m & KMOD_CTRL) || (m & KMOD_LALT)) return;
    const int mods = map_mods(m);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    bool whole = false;
    while (*p) detail::push_char(detail::next_utf8(p, whole), mods);
}

void handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            S.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) S.closed = true;
            // A button released while another window had the pointer is never
            // reported: let go of everything when the focus goes.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) note_buttons(0);
            layout();  // pointer events that follow map through the new frame
            S.dirty = true;
            break;
        case SDL_MOUSEMOTION:
            set_pointer_from_window(ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            set_pointer_from_window(ev.button.x, ev.button.y);
            const int bit = ev.button.button == SDL_BUTTON_LEFT    ? 1
                            : ev.button.button == SDL_BUTTON_RIGHT ? 2
                                                                   : 0;
            note_buttons(ev.type == SDL_MOUSEBUTTONDOWN ? L.held | bit : L.held & ~bit);
            break;
        }
        case SDL_KEYDOWN:
            on_key_down(ev.key);
            break;
        case SDL_TEXTINPUT:
            on_text(ev.text.text);
            break;
        default:
            break;
    }
}

constexpr int POINTER_W = 11, POINTER_H = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);

// Framebuffer rows y0..y1-1, columns x0..x1-1 (clipped) into `pixels` as
// 0xAARRGGBB through the palette; black in text mode.
SDL_Rect convert(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, SCREEN_W);
    y1 = std::min(y1, SCREEN_H);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb8 c = attribute_rgb8(i);
        lut[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = &S.pixels[static_cast<size_t>(y) * SCREEN_W];
        const uint8_t* in = &detail::FRAMEBUF[static_cast<size_t>(y) * SCREEN_W];
        for (int x = x0; x < x1; ++x)
            out[x] = detail::GRAPHICS_ON ? lut[in[x] & 0x0F] : 0xFF000000u;
    }
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void draw_pointer(int px, int py) {
    const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    for (int r = 0; r < POINTER_H; ++r) {
        const int y = py + r;
        if (y < 0 || y >= SCREEN_H) continue;
        for (int c = 0; kArrow[r][c]; ++c) {
            const int x = px + c;
            if (x < 0 || x >= SCREEN_W || kArrow[r][c] == ' ') continue;
            S.pixels[static_cast<size_t>(y) * SCREEN_W + x] = kArrow[r][c] == 'X' ? black : white;
        }
    }
}

// The screen rectangle `r` of `pixels` onto the window (not yet shown).
void blit(const SDL_Rect& r, std::vector<SDL_Rect>& shown) {
    if (r.w <= 0 || r.h <= 0) return;
    if (S.ren) {
        SDL_UpdateTexture(S.tex, &r, &S.pixels[static_cast<size_t>(r.y) * SCREEN_W + r.x],
                          SCREEN_W * 4);
        return;
    }
    SDL_Surface* surf = SDL_GetWindowSurface(S.win);
    if (!surf) return;
    // Whole factors: the nearest-pixel stretch repeats every pixel exactly.
    SDL_Rect to{S.dst.x + r.x * S.scale, S.dst.y + r.y * S.scale, r.w * S.scale, r.h * S.scale};
    SDL_BlitScaled(S.frame, &r, surf, &to);
    shown.push_back(to);
}

void present_if_changed(bool now = false) {
    if (!S.win) return;
    const bool visible = mouse_visible() && detail::GRAPHICS_ON;
    const bool frame = S.dirty || S.shown_frame != detail::FRAME_VERSION;
    const bool moved = visible != S.shown_visible ||
                       (visible && (S.shown_x != detail::MOUSE_X || S.shown_y != detail::MOUSE_Y));
    if (!frame && !moved) return;
    // At most one picture per display frame: pointer moves arrive far faster
    // than a screen can show them. The poll's wait ends when this one is due.
    if (!now && Clock::now() - S.last_present < S.frame_time) return;
    std::vector<SDL_Rect> shown;
    if (frame) {
        const bool whole = S.dirty;
        layout();
        convert(0, 0, SCREEN_W, SCREEN_H);
        if (visible) draw_pointer(detail::MOUSE_X, detail::MOUSE_Y);
        if (S.ren) {
            blit(SDL_Rect{0, 0, SCREEN_W, SCREEN_H}, shown);
        } else if (SDL_Surface* surf = SDL_GetWindowSurface(S.win)) {
            if (whole)
                SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, 0, 0, 0));  // the letterbox
            blit(SDL_Rect{0, 0, SCREEN_W, SCREEN_H}, shown);
            if (whole) shown.assign(1, SDL_Rect{0, 0, surf->w, surf->h});
        }
    } else {
        // Only the pointer changed: the pixels it left and the ones it covers.
        if (S.shown_visible)
            blit(convert(S.shown_x, S.shown_y, S.shown_x + POINTER_W, S.shown_y + POINTER_H),
                 shown);
        if (visible) {
            draw_pointer(detail::MOUSE_X, detail::MOUSE_Y);
            const int x0 = std::max(detail::MOUSE_X, 0), y0 = std::max(detail::MOUSE_Y, 0);
            blit(SDL_Rect{x0, y0, std::min(detail::MOUSE_X + POINTER_W, SCREEN_W) - x0,
                          std::min(detail::MOUSE_Y + POINTER_H, SCREEN_H) - y0},
                 shown);
        }
    }
    if (S.ren) {
        SDL_SetRenderDrawColor(S.ren, 0, 0, 0, 255);
        SDL_RenderClear(S.ren);
        SDL_RenderCopy(S.ren, S.tex, nullptr, &S.dst);
        SDL_RenderPresent(S.ren);
    } else if (!shown.empty()) {
        SDL_UpdateWindowSurfaceRects(S.win, shown.data(), static_cast<int>(shown.size()));
    }
    S.last_present = Clock::now();
    ++S.presents;
    S.shown_frame = detail::FRAME_VERSION;
    S.shown_visible = visible;
    S.shown_x = detail::MOUSE_X;
    S.shown_y = detail::MOUSE_Y;
    S.dirty = false;
}

// Milliseconds until a deferred picture is due; -1 when none waits.
int present_due_ms() {
    const bool visible = mouse_visible() && detail::GRAPHICS_ON;
    const bool pending =
        S.dirty || S.shown_frame != detail::FRAME_VERSION || visible != S.shown_visible ||
        (visible && (S.shown_x != detail::MOUSE_X || S.shown_y != detail::MOUSE_Y));
    if (!pending) return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(S.last_present + S.frame_time - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

bool take_events() {
    SDL_Event ev;
    bool any = false;
    while (SDL_PollEvent(&ev)) {
        handle(ev);
        any = true;
    }
    return any;
}

// Takes in the queued events and shows what changed. When nothing came in
// and `wait_ms` > 0, sleeps until an event arrives, a deferred picture is
// due or `wait_ms` have passed, and takes in and shows what that brought.
// Returns whether any event came.
bool pump(int wait_ms) {
    bool any = take_events();
    present_if_changed();
    if (any || wait_ms <= 0) return any;
    const int due = present_due_ms();
    const int t = due >= 0 ? std::min(wait_ms, std::max(due, 1)) : wait_ms;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, t)) {
        handle(ev);
        take_events();
        any = true;
    }
    present_if_changed();
    return any;
}

// Milliseconds from now to the next clock tick (18.2 a second), at least 1.
int ms_to_next_tick() {
    using detail::UNITS_PER_MS, detail::UNITS_PER_TICK;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - S.start).count();
    const uint64_t tick = static_cast<uint64_t>(ms) * UNITS_PER_MS / UNITS_PER_TICK;
    const uint64_t next_ms = ((tick + 1) * UNITS_PER_TICK + UNITS_PER_MS - 1) / UNITS_PER_MS;
    return static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(next_ms) - ms));
}

int choose_scale(int requested) {
    if (requested > 0) return std::min(requested, 8);
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    // Room for a doubled screen plus the window frame.
    return (r.w >= 2 * SCREEN_W && r.h >= 2 * SCREEN_H + 32) ? 2 : 1;
}

// Whether the renderer draws on a graphics processor. SDL counts an OpenGL
// renderer as accelerated even when the GL library rasterises on the CPU
// (llvmpipe, softpipe, swrast: what a virtual or remote X server offers);
// there a plain surface blit costs far less than a full GL frame.
bool accelerated(SDL_Renderer* ren) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(ren, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
        return false;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return true;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string r = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "SWR"})
        if (r.find(soft) != std::string::npos) return false;
    return true;
}

void close_window() {
    if (S.frame) SDL_FreeSurface(S.frame);
    if (S.tex) SDL_DestroyTexture(S.tex);
    if (S.ren) SDL_DestroyRenderer(S.ren);
    if (S.win) SDL_DestroyWindow(S.win);
    S.frame = nullptr;
    S.tex = nullptr;
    S.ren = nullptr;
    S.win = nullptr;
}

// Opens the window and what draws into it; false leaves nothing open.
bool open_window(int s) {
    S.win = SDL_CreateWindow("MODALIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             SCREEN_W * s, SCREEN_H * s, SDL_WINDOW_RESIZABLE);
    if (!S.win) return false;
    S.ren = SDL_CreateRenderer(S.win, -1, SDL_RENDERER_ACCELERATED);
    if (S.ren && !accelerated(S.ren)) {
        SDL_DestroyRenderer(S.ren);
        S.ren = nullptr;
    }
    if (S.ren) {
        S.tex = SDL_CreateTexture(S.ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  SCREEN_W, SCREEN_H);
        if (!S.tex) {
            SDL_DestroyRenderer(S.ren);
            S.ren = nullptr;
        }
    }
    if (!S.ren) {
        // The window surface straight, not a texture framebuffer behind it
        // (which would be the same GL frame again).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        S.frame = SDL_CreateRGBSurfaceWithFormatFrom(S.pixels.data(), SCREEN_W, SCREEN_H, 32,
                                                     SCREEN_W * 4, SDL_PIXELFORMAT_RGB888);
        if (!S.frame || !SDL_GetWindowSurface(S.win)) {
            close_window();
            return false;
        }
    }
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(S.win, &mode) == 0 && mode.refresh_rate >= 30)
        S.frame_time = std::chrono::microseconds(1000000 / mode.refresh_rate);
    else
        S.frame_time = std::chrono::microseconds(16667);
    return true;
}

// The backend's side of the seam.
class Sdl final : public detail::Backend {
public:
    const char* name() const override { return "sdl"; }
    bool watched() const override { return true; }
    void poll(detail::PollKind kind) override;
    void delay(int ms) override;
    void beep() override;
    int modifiers() override { return map_mods(SDL_GetModState()); }
    void pointer_moved() override;
    uint32_t clock_ticks() override;
    uint64_t clock_ms() override;
    void wait_until_ms(uint64_t t) override {
        const uint64_t now = clock_ms();
        if (t > now) delay(static_cast<int>(std::min<uint64_t>(t - now, 10000)));
    }
    void frame_changed() override;
    void stop() override;
};

Sdl g_backend;

bool active() {
    return &detail::backend() == &g_backend;
}

}  // namespace

// Without a display server the video library falls back to an invisible
// off-screen surface, and the program would wait for input nobody can give.
// A user who means a console driver names it in SDL_VIDEODRIVER.
bool start_window(std::string& reason, int scale) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        detail::DISPLAY_USABLE = false;
        detail::DISPLAY_REASON = reason;
        return false;
    }
    return start_sdl(reason, scale);
}

int finish_run(int status) {
    return status;
}

bool start_sdl(std::string& reason, int scale) {
    if (active() && S.win) return true;
    auto refuse = [&](const char* fallback) {
        if (reason.empty()) reason = fallback;
        detail::DISPLAY_USABLE = false;
        detail::DISPLAY_REASON = reason;
        return false;
    };
    reason.clear();
    if (!load_library(reason)) return refuse("the video library cannot be loaded");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        SDL_Quit();
        return refuse("the video system cannot be started");
    }
    if (!open_window(choose_scale(scale))) {
        reason = SDL_GetError();
        SDL_Quit();
        return refuse("no window can be opened");
    }
    SDL_SetWindowMinimumSize(S.win, SCREEN_W, SCREEN_H);
    SDL_ShowCursor(SDL_DISABLE);  // the driver's own pointer is drawn instead
    SDL_StartTextInput();
    S.closed = false;
    S.dirty = true;
    S.shown_visible = false;
    S.start = Clock::now();
    S.last_present = S.start - S.frame_time;
    reset_latch();
    detail::activate(g_backend);
    detail::DISPLAY_USABLE = true;
    detail::DISPLAY_REASON.clear();
    present_if_changed(true);
    return true;
}

void Sdl::stop() {
    if (S.audio) SDL_CloseAudioDevice(S.audio);
    S.audio = 0;
    S.audio_failed = false;
    close_window();
    S.closed = false;
    L.unseen.clear();
    SDL_Quit();
}

int sdl_scale() {
    return active() ? S.scale : 0;
}

uint64_t sdl_presents() {
    return S.presents;
}

std::string sdl_presentation() {
    if (!active() || !S.win) return {};
    SDL_RendererInfo info{};
    if (S.ren && SDL_GetRendererInfo(S.ren, &info) == 0 && info.name) return info.name;
    return S.ren ? "renderer" : "surface";
}

bool sdl_window_pixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    if (!active() || !S.win) return false;
    // The window surface holds what was shown; a renderer's back buffer is
    // drawn again whole below.
    if (S.ren) S.dirty = true;
    present_if_changed(true);
    int w = 0, h = 0;
    output_size(w, h);
    std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 3);
    if (S.ren) {
        // Read back what the last present drew; draw it again first so the
        // back buffer holds the frame (presenting may leave it undefined).
        SDL_SetRenderDrawColor(S.ren, 0, 0, 0, 255);
        SDL_RenderClear(S.ren);
        SDL_RenderCopy(S.ren, S.tex, nullptr, &S.dst);
        if (SDL_RenderReadPixels(S.ren, nullptr, SDL_PIXELFORMAT_RGB24, buf.data(), w * 3) != 0)
            return false;
        SDL_RenderPresent(S.ren);
    } else {
        SDL_Surface* surf = SDL_GetWindowSurface(S.win);
        if (!surf || surf->w != w || surf->h != h) return false;
        if (SDL_ConvertPixels(w, h, surf->format->format, surf->pixels, surf->pitch,
                              SDL_PIXELFORMAT_RGB24, buf.data(), w * 3) != 0)
            return false;
    }
    rgb = std::move(buf);
    width = w;
    height = h;
    return true;
}

void Sdl::poll(detail::PollKind kind) {
    using namespace detail;
    HELD_MODS = 0;  // the states of the key read last count until the next poll
    // Something already waits to be reported: no need to sleep for more.
    // A paced caller sleeps by itself (wait_until_ms).
    const bool ready = !KEYBUF.empty() || (kind == PollKind::Mouse && !L.unseen.empty()) || PACED;
    pump(ready ? 0 : ms_to_next_tick());
    if (S.closed) throw WindowClosed();
    if (kind == PollKind::Mouse) report_buttons();
}

void Sdl::delay(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pump(static_cast<int>(left));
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
    output_size(ow, oh);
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
    return static_cast<uint32_t>(clock_ms() * UNITS_PER_MS / UNITS_PER_TICK);
}

uint64_t Sdl::clock_ms() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - S.start).count());
}

}  // namespace pc
