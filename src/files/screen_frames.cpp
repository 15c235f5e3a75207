// The screens of an animation, kept as runs of one colour.
#include "files/screen_frames.h"

#include <cstring>

// The pixels are read as one stream, so a run may go on over a row's end. 300 equal pixels of
// colour 7 become (255, 7), (43, 7).
std::vector<uint8_t> ScreenFrames::ShownRuns() {
    const GraphicsState& screen = Graphics();
    std::vector<uint8_t> runs;
    // -1 equals no index, so the first pixel opens a run, and length 0 keeps an empty one from
    // being stored.
    int last = -1, length = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const int value = screen.Pixels[y][x];
            const int index = value == 0 ? screen.BackgroundColour & 15 : value & 15;
            if (index == last && length < 256) {
                ++length;
                continue;
            }
            if (length > 0) runs.insert(runs.end(), {uint8_t(length - 1), uint8_t(last)});
            last = index;
            length = 1;
        }
    }
    // The last run is still open when the loop ends.
    runs.insert(runs.end(), {uint8_t(length - 1), uint8_t(last)});
    return runs;
}

void ScreenFrames::AddShown(int centiseconds) {
    frames_.push_back({ShownRuns(), centiseconds});
}

void ScreenFrames::CutTo(size_t count) {
    // Without the test a larger `count` would add empty screens.
    if (count < frames_.size()) frames_.resize(count);
}

bool ScreenFrames::SameAsLast() const {
    // Equal screens give equal runs, so nothing need be unpacked; the time is not compared.
    return !frames_.empty() && frames_.back().Runs == ShownRuns();
}

void ScreenFrames::Unpack(size_t index, ShownScreen& screen) const {
    const std::vector<uint8_t>& runs = frames_[index].Runs;
    uint8_t* out = &screen.Index[0][0];
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
        const size_t length = size_t{runs[i]} + 1;
        std::memset(out, runs[i + 1], length);
        out += length;
    }
}
