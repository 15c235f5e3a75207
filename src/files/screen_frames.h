// ScreenFrames: the screens of an animation of a game, each as it was shown
// (a palette index a pixel) and how long it stays. A screen of the game is
// mostly long runs of one colour, so each is kept as runs: a few kilobytes
// a screen, where the screen itself is 300.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// One screen as shown: the palette index of each pixel, 0..15.
struct ShownScreen {
    uint8_t Index[ScreenHeight][ScreenWidth];
};

class ScreenFrames {
  public:
    // AddShown adds the framebuffer as shown now (value 0 in the background
    // colour), to stay `centiseconds`.
    void AddShown(int centiseconds);
    // CutTo keeps the first `count` screens.
    void CutTo(size_t count);
    size_t Count() const { return frames_.size(); }
    int Centiseconds(size_t index) const { return frames_[index].Centiseconds; }
    void SetCentiseconds(size_t index, int centiseconds) {
        frames_[index].Centiseconds = centiseconds;
    }
    // Unpack gives screen `index`.
    void Unpack(size_t index, ShownScreen& screen) const;
    // SameAsLast: the framebuffer as shown now is the last screen added.
    bool SameAsLast() const;

  private:
    struct Frame {
        std::vector<uint8_t> Runs;  // (count - 1, index) pairs, each run at most 256 long
        int Centiseconds = 0;
    };
    static std::vector<uint8_t> ShownRuns();
    std::vector<Frame> frames_;
};
