// ToneTimeline. A square wave of exactly `hz`: the level flips each time a
// counter advancing by 2 * hz per sample passes the sample rate, so the half
// periods average rate / (2 * hz) samples with no drift.
#include "backends/sdl/tone_timeline.h"

ToneTimeline::ToneTimeline(int sampleRate) : rate_(sampleRate) {}

void ToneTimeline::Change(double seconds, int hz) {
    if (hz < 0) hz = 0;
    int next = (tail_ + 1) % Capacity;
    if (next == head_) {
        // The audio has stalled for dozens of changes: keep only the newest.
        head_ = tail_;
        next = (tail_ + 1) % Capacity;
    }
    changes_[tail_] = {seconds, hz};
    tail_ = next;
}

void ToneTimeline::Anchor(double seconds) {
    anchor_ = seconds;
    rendered_ = 0;
}

void ToneTimeline::Apply(int hz) {
    if (hz == hz_) return;  // the same tone again sounds on without a break
    hz_ = hz;
    phase_ = 0;
    high_ = true;
}

bool ToneTimeline::Render(int16_t* out, int count, double now) {
    // While silent the output is tied to real time: the buffer covers the
    // stretch just past. During a tone the samples count on from the tone's
    // start, so the tone keeps its length even if requests come early or late.
    if (hz_ == 0) Anchor(now - static_cast<double>(count) / rate_);
    bool busy = !Idle();
    const double sample = 1.0 / rate_;
    for (int i = 0; i < count; ++i) {
        double t = Time();
        while (head_ != tail_ && changes_[head_].At <= t) {
            const ToneChange& change = changes_[head_];
            if (t - change.At > sample) {
                // Rendered past it before it was known: it takes effect now,
                // and time counts on from the change itself.
                Anchor(change.At);
                t = change.At;
            }
            Apply(change.Hz);
            head_ = (head_ + 1) % Capacity;
        }
        if (hz_ == 0) {
            out[i] = 0;
        } else {
            out[i] = high_ ? Amplitude : static_cast<int16_t>(-Amplitude);
            phase_ += 2 * static_cast<int64_t>(hz_);
            while (phase_ >= rate_) {
                phase_ -= rate_;
                high_ = !high_;
            }
        }
        ++rendered_;
    }
    return busy && Idle();
}
