// Key codes of the SDL window.
#include "backends/sdl/sdl_keys.h"

// Turns SDL key presses and typed text into byte codes, and holds codes, clicks and commands in a
// ring until they are popped. KeyDownCodes and TextCodes only fill a caller's buffer; the caller
// pushes the result. Both Push forms check for room before Put, which checks nothing itself. Pop
// moves head_, Put moves tail_, and DropNewestKey pulls tail_ back to make room for a command.
void KeyQueue::Put(const PlayerInput& input, bool second) {
    entries_[tail_] = {input, second};
    tail_ = (tail_ + 1) % Capacity;
}

bool KeyQueue::Push(const uint8_t* codes, int count) {
    if (count <= 0) return false;
    // One slot stays unused, since head_ == tail_ means empty. With 8190 entries waiting, one code
    // still fits (8191), but a key of two is refused (8192).
    if (Used() + count > Capacity - 1) {
        // Counts the key once, however many codes it has.
        ++dropped_;
        return false;
    }
    for (int i = 0; i < count; ++i) Put(PlayerInput::Key(codes[i]), i > 0);
    return true;
}

bool KeyQueue::Push(const PlayerInput& input) {
    const bool command =
        input.What == PlayerInput::Kind::NewGame || input.What == PlayerInput::Kind::TakeBack;
    // The order of the tests matters: a key is given up only when the ring is full and the input
    // is a command.
    if (Used() + 1 > Capacity - 1 && !(command && DropNewestKey())) {
        ++dropped_;
        return false;
    }
    Put(input, false);
    return true;
}

bool KeyQueue::DropNewestKey() {
    for (int at = tail_; at != head_;) {
        // Adding Capacity keeps the remainder from going negative: from 0 it steps back to 8191.
        at = (at - 1 + Capacity) % Capacity;
        const PlayerInput::Kind kind = entries_[at].Input.What;
        if (kind != PlayerInput::Kind::Key && kind != PlayerInput::Kind::Click) continue;
        int first = at;
        if (entries_[at].Second) first = (at - 1 + Capacity) % Capacity;
        // The entries after it close up.
        const int width = first == at ? 1 : 2;
        // Only commands can follow the entry found, and they keep their order. Copying oldest
        // first reads each entry before it is overwritten.
        for (int from = (at + 1) % Capacity; from != tail_; from = (from + 1) % Capacity) {
            entries_[(from - width + Capacity) % Capacity] = entries_[from];
        }
        tail_ = (tail_ - width + Capacity) % Capacity;
        ++dropped_;
        return true;
    }
    return false;
}

bool KeyQueue::Pop(PlayerInput& input) {
    if (Empty()) return false;
    input = entries_[head_].Input;
    head_ = (head_ + 1) % Capacity;
    return true;
}

int KeyDownCodes(SDL_Keycode key, Uint16 modifiers, uint8_t out[2]) {
    struct Single {
        SDL_Keycode Key;
        uint8_t Code;
    };
    static constexpr Single Singles[] = {
        {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
    };
    static constexpr Single Scans[] = {
        {SDLK_UP, 72},     {SDLK_DOWN, 80},   {SDLK_LEFT, 75}, {SDLK_RIGHT, 77},
        {SDLK_F1, 59},     {SDLK_F2, 60},     {SDLK_F3, 61},   {SDLK_F4, 62},
        {SDLK_F5, 63},     {SDLK_F6, 64},     {SDLK_F7, 65},   {SDLK_F8, 66},
        {SDLK_F9, 67},     {SDLK_F10, 68},    {SDLK_F11, 133}, {SDLK_F12, 134},
        {SDLK_HOME, 71},   {SDLK_PAGEUP, 73}, {SDLK_END, 79},  {SDLK_PAGEDOWN, 81},
        {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    };
    static constexpr Single Keypad[] = {
        {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
        {SDLK_KP_9, 73}, {SDLK_KP_1, 79}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
    };
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    for (const Single& s : Singles) {
        if (s.Key != key) continue;
        out[0] = s.Code;
        return 1;
    }
    for (const Single& s : Scans) {
        if (s.Key != key) continue;
        out[0] = 0;
        out[1] = s.Code;
        return 2;
    }
    for (const Single& s : Keypad) {
        if (s.Key != key || numLock) continue;
        out[0] = 0;
        out[1] = s.Code;
        return 2;
    }
    return 0;
}

int TextCodes(const char* text, uint8_t* out, int room) {
    int count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // One check of `room` per character is enough, as each writes at most one code.
    while (*p != 0 && count < room) {
        unsigned char lead = *p++;
        if (lead < 0x80) {
            out[count++] = lead;
            continue;
        }
        // A two-byte sequence C2 or C3 + continuation is U+0080..U+00FF.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        bool latin1 = (lead == 0xC2 || lead == 0xC3) && (*p & 0xC0) == 0x80;
        // For C3 A9, 3 << 6 is C0, and with 29 from the second byte gives E9, or 233.
        if (latin1) out[count++] = static_cast<uint8_t>(((lead & 0x03) << 6) | (*p & 0x3F));
        // Stops at the first byte that is no continuation, so a sequence cut short never carries
        // `p` past the closing zero.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) ++p;
    }
    return count;
}
