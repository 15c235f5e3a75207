// ToneTimeline: the speaker's history of tone changes replayed as square-wave
// samples, a little behind real time, so that every tone in the audio output
// is exactly as long as it sounded (the time from Sound to NoSound), however
// the audio device happens to time its requests for samples.
//
// The main thread records each change with the time it happened; the audio
// thread renders buffers of samples covering the stretch of time just past.
// Both calls must be serialised by the caller (the audio device lock).
#pragma once

#include <cstdint>

class ToneTimeline {
  public:
    explicit ToneTimeline(int sampleRate);

    // The speaker changed at `seconds` (any steady clock): a tone of `hz`
    // started, or the tone stopped when `hz` is 0 (or less).
    void Change(double seconds, int hz);

    // Fills `count` samples for a request made at `now` (same clock). Returns
    // true when the last tone ended in this buffer and nothing more is waiting.
    bool Render(int16_t* out, int count, double now);

    // Silent, with no change waiting to be played.
    bool Idle() const { return hz_ == 0 && head_ == tail_; }

    static constexpr int16_t Amplitude = 6000;

  private:
    struct ToneChange {
        double At;
        int Hz;
    };
    static constexpr int Capacity = 64;

    double Time() const { return anchor_ + static_cast<double>(rendered_) / rate_; }
    void Anchor(double seconds);
    void Apply(int hz);

    int rate_;
    ToneChange changes_[Capacity];
    int head_ = 0, tail_ = 0;  // changes_[head_ .. tail_) wait to be played
    double anchor_ = 0;        // the time of the sample `rendered_` samples back
    int64_t rendered_ = 0;
    int hz_ = 0;         // the tone sounding in the output, 0 when silent
    int64_t phase_ = 0;  // counts 2 * hz per sample; the level flips at each rate
    bool high_ = true;
};
