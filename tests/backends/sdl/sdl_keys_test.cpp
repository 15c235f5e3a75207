#include "backends/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

Codes KeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    // Filled with 99, which no case expects, so a count larger than the codes really written shows
    // up as a mismatch.
    uint8_t out[2] = {99, 99};
    int n = KeyDownCodes(key, modifiers, out);
    return Codes(out, out + n);
}

// The room passed on must not exceed 32, the size of the buffer here.
Codes Text(const char* text, int room = 32) {
    uint8_t out[32];
    return Codes(out, out + TextCodes(text, out, room));
}

TEST(SdlKeys, KeysWithoutACharacter) {
    const struct {
        SDL_Keycode Key;
        Codes Want;
    } cases[] = {
        {SDLK_RETURN, {13}},
        {SDLK_KP_ENTER, {13}},
        {SDLK_ESCAPE, {27}},
        {SDLK_BACKSPACE, {8}},
        {SDLK_TAB, {9}},
        {SDLK_UP, {0, 72}},
        {SDLK_DOWN, {0, 80}},
        {SDLK_LEFT, {0, 75}},
        {SDLK_RIGHT, {0, 77}},
        {SDLK_F1, {0, 59}},
        {SDLK_F10, {0, 68}},
        {SDLK_F12, {0, 134}},
        {SDLK_HOME, {0, 71}},
        {SDLK_PAGEUP, {0, 73}},
        {SDLK_END, {0, 79}},
        {SDLK_PAGEDOWN, {0, 81}},
        {SDLK_INSERT, {0, 82}},
        {SDLK_DELETE, {0, 83}},
        // Character keys come through text input, modifiers alone give nothing.
        {SDLK_h, {}},
        {SDLK_SPACE, {}},
        {SDLK_1, {}},
        {SDLK_LSHIFT, {}},
        {SDLK_CAPSLOCK, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyDown(c.Key), c.Want) << SDL_GetKeyName(c.Key);
}

// With NumLock off the keypad is the arrows and the keys above them, as on a
// PC; with it on, its digits come as text, like the other digits.
TEST(SdlKeys, KeypadFollowsNumLock) {
    const struct {
        SDL_Keycode Key;
        Codes Off;
    } cases[] = {
        {SDLK_KP_8, {0, 72}}, {SDLK_KP_2, {0, 80}},      {SDLK_KP_4, {0, 75}},
        {SDLK_KP_6, {0, 77}}, {SDLK_KP_7, {0, 71}},      {SDLK_KP_9, {0, 73}},
        {SDLK_KP_1, {0, 79}}, {SDLK_KP_3, {0, 81}},      {SDLK_KP_0, {0, 82}},
        {SDLK_KP_5, {}},      {SDLK_KP_PERIOD, {0, 83}}, {SDLK_KP_ENTER, {13}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyDown(c.Key), c.Off) << SDL_GetKeyName(c.Key);
        EXPECT_EQ(KeyDown(c.Key, KMOD_SHIFT), c.Off) << SDL_GetKeyName(c.Key) << " with Shift";
        // Enter types no digit, so NumLock must not silence it, while the other keys leave their
        // character to text input.
        const Codes on = c.Key == SDLK_KP_ENTER ? Codes{13} : Codes{};
        EXPECT_EQ(KeyDown(c.Key, KMOD_NUM), on) << SDL_GetKeyName(c.Key) << " with NumLock";
    }
}

TEST(SdlKeys, TypedText) {
    // 72 is also the second code of the up arrow; only the 0 before it tells the two apart.
    // Likewise P, K and M below share 80, 75 and 77 with down, left and right.
    EXPECT_EQ(Text("H"), Codes{72});
    EXPECT_EQ(Text("h"), Codes{104});
    EXPECT_EQ(Text("PK M"), (Codes{80, 75, 32, 77}));
    // Two bytes make one code: the low bits of C3 give 3, those of A9 give 0x29, and 3 * 64 + 0x29
    // is 0xE9.
    EXPECT_EQ(Text("\xc3\xa9"), Codes{0xE9});          // é, Latin-1
    EXPECT_EQ(Text("\xc2\xa0x"), (Codes{0xA0, 'x'}));  // no-break space
    // The literal is split because a hex escape takes in every hex digit after it, so the a would
    // become part of \xac. The b and c below are split off for the same reason.
    EXPECT_EQ(Text("\xe2\x82\xac"
                   "a"),
              Codes{'a'});  // the euro sign is past 255
    EXPECT_EQ(Text("\xf0\x9f\x98\x80"
                   "b"),
              Codes{'b'});
    EXPECT_EQ(Text("\x80"
                   "c"),
              Codes{'c'});  // a stray continuation byte
    // With room for two codes the rest of the text is dropped.
    EXPECT_EQ(Text("abc", 2), (Codes{'a', 'b'}));
}

TEST(SdlKeys, QueueKeepsOrderAndWholeKeys) {
    KeyQueue queue;
    const uint8_t up[2] = {0, 72}, enter = 13;
    EXPECT_TRUE(queue.Push(up, 2));
    EXPECT_TRUE(queue.Push(&enter, 1));
    PlayerInput input;
    Codes got;
    while (queue.Pop(input)) got.push_back(input.Code);
    EXPECT_EQ(got, (Codes{0, 72, 13}));
    EXPECT_TRUE(queue.Empty());
}

// Fill fills a queue with Enters until one no longer fits; returns how many went in.
int Fill(KeyQueue& queue) {
    const uint8_t enter = 13;
    int pushed = 0;
    while (queue.Push(&enter, 1)) ++pushed;
    return pushed;
}

std::vector<PlayerInput> Drain(KeyQueue& queue) {
    std::vector<PlayerInput> got;
    PlayerInput input;
    while (queue.Pop(input)) got.push_back(input);
    return got;
}

// A full queue drops whole keys and clicks and counts each; the count is
// told once and starts again.
TEST(SdlKeys, FullQueueCountsWhatItDrops) {
    KeyQueue queue;
    const uint8_t up[2] = {0, 72}, enter = 13;
    const int pushed = Fill(queue);
    EXPECT_EQ(pushed, KeyQueue::Capacity - 1);
    PlayerInput input;
    ASSERT_TRUE(queue.Pop(input));  // room for one code: an arrow still does not fit
    EXPECT_FALSE(queue.Push(up, 2));
    EXPECT_TRUE(queue.Push(&enter, 1));
    EXPECT_FALSE(queue.Push(PlayerInput::Click(50, 420)));
    EXPECT_EQ(queue.TakeDropped(), 3);  // the Enter that ended Fill, the arrow, the click
    EXPECT_EQ(queue.TakeDropped(), 0);
    const std::vector<PlayerInput> got = Drain(queue);
    EXPECT_EQ(got, std::vector<PlayerInput>(pushed, PlayerInput::Key(13)));
}

// The window's commands are never dropped: the newest key or click (an
// arrow's two codes together) gives up its place, and is counted.
TEST(SdlKeys, FullQueueKeepsCommands) {
    const uint8_t up[2] = {0, 72}, enter = 13;
    const struct {
        const char* Name;
        int Newest;  // 0: an Enter, 1: an arrow, 2: a click
        int Popped;  // to make room for it
    } cases[] = {{"after an Enter", 0, 1}, {"after an arrow", 1, 2}, {"after a click", 2, 1}};
    for (const auto& c : cases) {
        KeyQueue queue;
        const int pushed = Fill(queue);
        PlayerInput input;
        for (int i = 0; i < c.Popped; ++i) ASSERT_TRUE(queue.Pop(input));
        const bool made = c.Newest == 0   ? queue.Push(&enter, 1)
                          : c.Newest == 1 ? queue.Push(up, 2)
                                          : queue.Push(PlayerInput::Click(1, 2));
        ASSERT_TRUE(made) << c.Name;
        queue.TakeDropped();
        ASSERT_TRUE(queue.Push(PlayerInput::TakeBack())) << c.Name;
        EXPECT_EQ(queue.TakeDropped(), 1) << c.Name;
        std::vector<PlayerInput> got = Drain(queue);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), PlayerInput::TakeBack()) << c.Name;
        got.pop_back();
        // What stays is the Enters typed before it.
        const auto enters = static_cast<size_t>(pushed - c.Popped);
        EXPECT_EQ(got, std::vector<PlayerInput>(enters, PlayerInput::Key(13))) << c.Name;
    }
}

TEST(SdlKeys, QueueKeepsClicksAmongTheKeys) {
    KeyQueue queue;
    const uint8_t up[2] = {0, 72}, enter = 13;
    EXPECT_TRUE(queue.Push(up, 2));
    EXPECT_TRUE(queue.Push(PlayerInput::Click(210, 390)));
    EXPECT_TRUE(queue.Push(&enter, 1));
    EXPECT_TRUE(queue.Push(PlayerInput::NewGame()));
    std::vector<PlayerInput> got;
    PlayerInput input;
    while (queue.Pop(input)) got.push_back(input);
    // An arrow comes out as two inputs, but a click stays one input carrying both coordinates.
    EXPECT_EQ(got, (std::vector<PlayerInput>{PlayerInput::Key(0), PlayerInput::Key(72),
                                             PlayerInput::Click(210, 390), PlayerInput::Key(13),
                                             PlayerInput::NewGame()}));

    EXPECT_TRUE(queue.Push(up, 2));
    // Drops both codes of the arrow, so no second half is left to be read as a letter.
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.Pop(input));
}

}  // namespace
