// Mouse buttons through the SDL backend, with events injected into SDL's
// queue under its windowless "dummy" video driver: every press is seen down
// by a mouse poll and released by a later one, however short it was, and
// at the pointer position where it happened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/input.h"
#include "tempdir.h"

namespace {

struct Seen {
    int x, y, buttons;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "(" << s.x << ", " << s.y << ", buttons " << s.buttons << ")";
}

class SdlLatch : public ::testing::Test {
public:
    testutil::ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
    testutil::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    int scale_ = 1;

    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(pc::start_sdl(reason, 1)) << reason;
        scale_ = pc::sdl_scale();
        pc::reset_display();
        pc::graphics_mode();
        pc::mouse_reset();
        for (int i = 0; i < 4; ++i) pc::idle();  // the window's own start-up events
    }
    void TearDown() override { pc::stop_backend(); }

    static void push(const SDL_Event& e) {
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1);
    }
    // A button event at screen pixel (x, y).
    void button(bool down, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x * scale_;
        e.button.y = y * scale_;
        push(e);
    }
    void move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x * scale_;
        e.motion.y = y * scale_;
        push(e);
    }
    void focus_lost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    }
    static Seen poll() {
        Seen s{};
        pc::mouse_state(s.x, s.y, s.buttons);
        return s;
    }
    std::vector<Seen> polls(size_t n) {
        std::vector<Seen> out;
        for (size_t i = 0; i < n; ++i) out.push_back(poll());
        return out;
    }
};

constexpr Uint8 LEFT = SDL_BUTTON_LEFT, RIGHT = SDL_BUTTON_RIGHT;

// Each case injects its events at once, as they pile up between two polls,
// and lists what the following mouse polls report.
TEST_F(SdlLatch, EveryChangeBetweenTwoPollsIsReportedInOrder) {
    struct Case {
        const char* name;
        void (*inject)(SdlLatch&);
        bool key_poll_first;  // a keyboard poll takes the events in before the mouse is read
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"quick left click",
         [](SdlLatch& t) {
             t.button(true, LEFT, 100, 50);
             t.button(false, LEFT, 100, 50);
         },
         false,
         {{100, 50, 1}, {100, 50, 0}, {100, 50, 0}}},
        {"quick right click",
         [](SdlLatch& t) {
             t.button(true, RIGHT, 30, 40);
             t.button(false, RIGHT, 30, 40);
         },
         false,
         {{30, 40, 2}, {30, 40, 0}}},
        {"quick click taken in by a key poll",
         [](SdlLatch& t) {
             t.button(true, LEFT, 200, 100);
             t.button(false, LEFT, 200, 100);
         },
         true,
         {{200, 100, 1}, {200, 100, 0}}},
        {"two quick clicks",
         [](SdlLatch& t) {
             t.button(true, LEFT, 10, 10);
             t.button(false, LEFT, 10, 10);
             t.button(true, LEFT, 600, 400);
             t.button(false, LEFT, 600, 400);
         },
         false,
         {{10, 10, 1}, {10, 10, 0}, {600, 400, 1}, {600, 400, 0}}},
        {"both buttons together stay a chord",
         [](SdlLatch& t) {
             t.button(true, LEFT, 50, 60);
             t.button(true, RIGHT, 50, 60);
             t.button(false, LEFT, 50, 60);
             t.button(false, RIGHT, 50, 60);
         },
         false,
         {{50, 60, 3}, {50, 60, 0}}},
        {"tap, then the pointer moves on",
         [](SdlLatch& t) {
             t.button(true, LEFT, 120, 80);
             t.button(false, LEFT, 120, 80);
             t.move(400, 300);
         },
         false,
         {{120, 80, 1}, {120, 80, 0}, {400, 300, 0}}},
        {"press held",
         [](SdlLatch& t) {
             t.move(70, 70);
             t.button(true, LEFT, 80, 90);
             t.move(90, 95);
         },
         false,
         {{80, 90, 1}, {90, 95, 1}, {90, 95, 1}}},
        {"focus lost while pressed",
         [](SdlLatch& t) {
             t.button(true, LEFT, 300, 200);
             t.focus_lost();
         },
         false,
         {{300, 200, 1}, {300, 200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.inject(*this);
        if (c.key_poll_first) {
            EXPECT_FALSE(pc::key_waiting());
        }
        EXPECT_EQ(polls(c.expected.size()), c.expected);
        // Let go of everything before the next case.
        button(false, LEFT, 0, 0);
        button(false, RIGHT, 0, 0);
        poll();
        EXPECT_EQ(poll().buttons, 0);
    }
}

// A press that spans several polls is reported as it happens, without delay.
TEST_F(SdlLatch, SlowClickIsSeenWhenItHappens) {
    button(true, LEFT, 100, 100);
    EXPECT_EQ(poll(), (Seen{100, 100, 1}));
    EXPECT_EQ(poll(), (Seen{100, 100, 1}));
    move(110, 105);
    EXPECT_EQ(poll(), (Seen{110, 105, 1}));
    button(false, LEFT, 110, 105);
    EXPECT_EQ(poll(), (Seen{110, 105, 0}));
}

// The driver moving the pointer after a latched click is where it stays.
TEST_F(SdlLatch, DriverMoveAfterALatchedClickStands) {
    button(true, LEFT, 20, 30);
    button(false, LEFT, 20, 30);
    move(500, 400);
    EXPECT_EQ(poll(), (Seen{20, 30, 1}));
    pc::mouse_set_position(321, 123);
    EXPECT_EQ(poll(), (Seen{20, 30, 0}));  // the release was queued before the move
    EXPECT_EQ(poll(), (Seen{321, 123, 0}));
}

}  // namespace
