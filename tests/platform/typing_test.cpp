// Text typed in a window (the SDL window's text events, the browser's key
// names) as PC characters: the UTF-8 sequences read one at a time, broken
// sequences cut short where the next character starts, and only the
// characters that have a PC code queued.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/inputstate.h"
#include "platform/keys.h"

namespace {

// The code points of `text` and whether each sequence was whole.
std::vector<std::pair<uint32_t, bool>> decode(const std::string& text) {
    std::vector<std::pair<uint32_t, bool>> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    while (*p) {
        bool whole = false;
        const uint32_t cp = pc::detail::next_utf8(p, whole);
        out.emplace_back(cp, whole);
    }
    return out;
}

TEST(Typing, Utf8SequencesOneAtATime) {
    using Decoded = std::vector<std::pair<uint32_t, bool>>;
    const struct {
        const char* what;
        std::string text;
        Decoded want;
    } cases[] = {
        {"ASCII", "a1", {{'a', true}, {'1', true}}},
        {"two bytes", "\u00E9", {{0xE9, true}}},
        {"three bytes", "\u20AC", {{0x20AC, true}}},
        {"four bytes", "\U0001F600", {{0x1F600, true}}},
        {"lead byte cut short by ASCII", "\xC3z", {{0x03, false}, {'z', true}}},
        {"three-byte lead with one continuation", "\xE2\x82", {{0x82, false}}},
        {"stray continuation byte", "\x80q", {{0x00, false}, {'q', true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.want) << c.what;
}

TEST(Typing, OnlyCharactersWithAPcCodeAreQueued) {
    pc::detail::KEYBUF.clear();
    for (const uint32_t cp : {0x1Fu, 0x20u, 0x7Eu, 0x7Fu, 0xE9u, 0xFFu, 0x100u, 0x20ACu})
        EXPECT_EQ(pc::detail::push_char(cp, pc::SHIFT_LEFT), cp >= 0x20 && cp < 0x100 && cp != 0x7F)
            << cp;
    ASSERT_EQ(pc::detail::KEYBUF.size(), 4u);
    EXPECT_EQ(pc::detail::KEYBUF.front().key.ch, 0x20);
    EXPECT_EQ(pc::detail::KEYBUF.back().key.ch, 0xFF);
    EXPECT_EQ(pc::detail::KEYBUF.back().mods, pc::SHIFT_LEFT);
    // A full buffer drops what comes on top, as the BIOS does.
    for (size_t i = 0; i < 2 * pc::detail::KEYBUF_MAX; ++i) pc::detail::push_char('x', 0);
    EXPECT_EQ(pc::detail::KEYBUF.size(), pc::detail::KEYBUF_MAX);
    pc::detail::KEYBUF.clear();
}

}  // namespace
