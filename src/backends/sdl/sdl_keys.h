// Keys of the SDL window as the game's key codes, and the queue that holds
// them, with the clicks and new-game requests among them, until the game
// reads them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"

// KeyQueue: a fixed ring of key codes, clicks and the window's commands (a
// new game, a takeback), in the order made. It holds far more than a person
// types during any wait of the game (minutes of a held key's repeat), so it
// fills only when the window has had no chance to pass keys on. A key of two
// codes goes in whole or, when the ring is full, not at all; a key or click
// that did not fit is counted, for the window to tell. A command is never
// dropped: when the ring is full, the newest key or click gives up its place.
class KeyQueue {
  public:
    static constexpr int Capacity = 8192;

    bool Push(const uint8_t* codes, int count);
    bool Push(const PlayerInput& input);
    bool Pop(PlayerInput& input);
    void Clear() { head_ = tail_ = 0; }
    bool Empty() const { return head_ == tail_; }
    // TakeDropped: how many keys and clicks did not fit since it was last asked.
    int TakeDropped() {
        const int n = dropped_;
        dropped_ = 0;
        return n;
    }

  private:
    int Used() const { return (tail_ - head_ + Capacity) % Capacity; }
    void Put(const PlayerInput& input, bool second);
    bool DropNewestKey();  // frees the place of the newest key or click

    struct Entry {
        PlayerInput Input;
        bool Second;  // the second code of a key of two
    };
    Entry entries_[Capacity] = {};
    int head_ = 0, tail_ = 0;  // entries_[head_ .. tail_) are waiting
    int dropped_ = 0;
};

// KeyDownCodes gives the codes of a key press that has no character: Enter
// 13, Esc 27, Backspace 8, Tab 9, and the keys a PC reports as 0 followed by
// a scan code (arrows 72, 80, 75, 77; F1..F10 59..68, F11 133, F12 134; Home
// 71, PgUp 73, End 79, PgDn 81, Ins 82, Del 83). With NumLock off (not in
// `modifiers`) the keypad's keys are those arrows and keys, as on a PC; with
// it on they type their digits. Returns how many codes it wrote to `out`; 0
// for every other key, whose character, if any, comes as text input instead.
int KeyDownCodes(SDL_Keycode key, Uint16 modifiers, uint8_t out[2]);

// TextCodes gives the codes of typed text (UTF-8): a character up to 255
// (ASCII and Latin-1) is its own code; others are dropped. Returns how many
// codes it wrote to `out`, at most `room`.
int TextCodes(const char* text, uint8_t* out, int room);
