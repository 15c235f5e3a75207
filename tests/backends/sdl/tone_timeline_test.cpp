#include "backends/sdl/tone_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Buffer = 441;
constexpr int BufferSizes[] = {441, 1024, 2048};  // samples per request: 10, 23, 46 ms

struct Event {
    double At;
    int Hz;
};

struct Tone {
    size_t Start, Length;
    int Flips;  // level changes inside the tone
};

// Play runs the timeline as an audio device would: a request for `size`
// samples every size / Rate / pace seconds (pace above 1: the device asks
// early, as SDL's disk driver does), the speaker changes made as their time
// comes.
std::vector<int16_t> Play(const std::vector<Event>& events, double pace, double seconds,
                          int size = Buffer) {
    ToneTimeline timeline(Rate);
    std::vector<int16_t> out;
    size_t next = 0;
    std::vector<int16_t> buffer(static_cast<size_t>(size));
    for (double now = 0.003; now < seconds; now += size / static_cast<double>(Rate) / pace) {
        while (next < events.size() && events[next].At <= now) {
            timeline.Change(events[next].At, events[next].Hz);
            ++next;
        }
        timeline.Render(buffer.data(), size, now);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

std::vector<Tone> Tones(const std::vector<int16_t>& samples) {
    std::vector<Tone> tones;
    for (size_t i = 0; i < samples.size();) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        Tone tone{i, 0, 0};
        for (; i < samples.size() && samples[i] != 0; ++i) {
            if (i > tone.Start && samples[i] != samples[i - 1]) ++tone.Flips;
        }
        tone.Length = i - tone.Start;
        tones.push_back(tone);
    }
    return tones;
}

TEST(ToneTimeline, ToneLastsAsLongAsItSoundedWhateverThePaceAndBuffer) {
    // The start-up beep: 600 Hz for 80 ms.
    for (int size : BufferSizes) {
        for (double pace : {1.0, 0.989, 0.9, 1.047}) {
            std::vector<Tone> tones = Tones(Play({{0.1, 600}, {0.18, 0}}, pace, 0.5, size));
            ASSERT_EQ(tones.size(), 1u) << "pace " << pace << ", buffer " << size;
            double ms = tones[0].Length * 1000.0 / Rate;
            if (pace <= 1.0) {
                EXPECT_NEAR(ms, 80.0, 0.05) << "pace " << pace << ", buffer " << size;
            } else {
                // A device running ahead of real time can only overshoot, by its lead.
                EXPECT_GE(ms, 79.95) << "pace " << pace << ", buffer " << size;
                EXPECT_LE(ms, 80.0 + 4.0 * size / Buffer) << "pace " << pace << ", buffer " << size;
            }
            // 600 Hz: 96 half periods in 80 ms, each about 36.75 samples.
            EXPECT_NEAR(tones[0].Flips, 95, 1) << "pace " << pace << ", buffer " << size;
        }
    }
}

TEST(ToneTimeline, BackToBackTonesKeepTheirLengthsAndOrder) {
    // A capture: 1200 Hz for 40 ms, then at once 700 Hz for 50 ms; after a
    // pause a 30 ms tone. The device asks at its own uneven pace.
    const std::vector<Event> events = {{0.2, 1200}, {0.24, 0},     {0.24, 700},
                                       {0.29, 0},   {0.4012, 800}, {0.4312, 0}};
    for (int size : BufferSizes) {
        std::vector<int16_t> samples = Play(events, 0.93, 0.8, size);
        std::vector<Tone> tones = Tones(samples);
        // The first two are one stretch of sound; split it where the half period changes.
        ASSERT_EQ(tones.size(), 2u) << "buffer " << size;
        EXPECT_NEAR(tones[0].Length, (0.04 + 0.05) * Rate, 2) << "buffer " << size;
        EXPECT_NEAR(tones[1].Length, 0.03 * Rate, 2) << "buffer " << size;
        // Inside the first stretch: 1200 Hz gives 96 flips in 40 ms, 700 Hz 70 in 50 ms.
        EXPECT_NEAR(tones[0].Flips, 96 + 70, 2) << "buffer " << size;
        // 800 Hz in 30 ms: 48 half periods.
        EXPECT_NEAR(tones[1].Flips, 47, 1) << "buffer " << size;
        // The 1200 Hz part: its first 40 ms has half periods of 18.4 samples.
        size_t start = tones[0].Start;
        int flips = 0;
        for (size_t i = start + 1; i < start + static_cast<size_t>(0.04 * Rate); ++i)
            flips += samples[i] != samples[i - 1];
        EXPECT_NEAR(flips, 95, 1) << "buffer " << size;
    }
}

TEST(ToneTimeline, ExactFrequencyOverALongTone) {
    // 1000 half periods of a tone whose half period is not a whole number of samples.
    std::vector<Tone> tones = Tones(Play({{0.05, 457}, {1.05, 0}}, 1.0, 1.3));
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].Length, static_cast<size_t>(Rate));
    EXPECT_NEAR(tones[0].Flips, 2 * 457 - 1, 1);
}

TEST(ToneTimeline, IdleOnceTheLastToneHasBeenPlayed) {
    ToneTimeline timeline(Rate);
    int16_t buffer[Buffer];
    EXPECT_TRUE(timeline.Idle());
    timeline.Change(0.0, 500);
    timeline.Change(0.015, 0);
    EXPECT_FALSE(timeline.Idle());
    EXPECT_FALSE(timeline.Render(buffer, Buffer, 0.01));  // the tone is still sounding
    EXPECT_TRUE(timeline.Render(buffer, Buffer, 0.02));   // it ended in this buffer
    EXPECT_TRUE(timeline.Idle());
    EXPECT_FALSE(timeline.Render(buffer, Buffer, 0.03));  // already quiet: no second report
}

}  // namespace
