// The event log's lines, and what it passes on.
#include "platform/event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"

namespace {

class Lines : public EventSink {
  public:
    void Event(const char* line) override { All.emplace_back(line); }
    std::vector<std::string> All;
};

// Watcher: the observer behind the log, noting what reaches it.
class Watcher : public GameObserver {
  public:
    void TextDrawn(int x, int, int, int, const char* text) override {
        Seen.push_back(std::to_string(x) + " " + text);
    }
    void ClickKeyRead(uint8_t code) override { Seen.push_back("key " + std::to_string(code)); }
    std::vector<std::string> Seen;
};

TEST(EventLog, TextEventsQuoteQuotesAndBackslashes) {
    Lines log;
    HeadlessBackend machine;
    EventLog events(machine, nullptr, &log);
    const struct {
        const char* Text;
        const char* Line;
    } cases[] = {
        {"TORVEL 1.0", R"(text 155 35 1 5 "TORVEL 1.0")"},
        {"", R"(text 155 35 1 5 "")"},
        {R"(say "hi")", R"(text 155 35 1 5 "say \"hi\"")"},
        {R"(a\b)", R"(text 155 35 1 5 "a\\b")"},
        {R"(\")", R"(text 155 35 1 5 "\\\"")"},
    };
    for (const auto& c : cases) {
        log.All.clear();
        events.TextDrawn(155, 35, 1, 5, c.Text);
        ASSERT_EQ(log.All.size(), 1u);
        EXPECT_EQ(log.All[0], c.Line);
    }
    log.All.clear();
    events.TextDrawn(-3, 480, 0, 2, "x");
    EXPECT_EQ(log.All, std::vector<std::string>{R"(text -3 480 0 2 "x")"});
}

TEST(FormatTextEvent, CutsLongTextsButKeepsTheLineWhole) {
    // Room for the head `text 1 2 3 4 "`, three characters and the closing quote.
    char out[19];
    FormatTextEvent(out, sizeof out, 1, 2, 3, 4, "abcdef");
    EXPECT_STREQ(out, R"(text 1 2 3 4 "abc")");
    // A backslash that does not fit with its escape is left out whole.
    FormatTextEvent(out, sizeof out, 1, 2, 3, 4, "ab\\c");
    EXPECT_STREQ(out, R"(text 1 2 3 4 "ab")");
}

// Each call is passed on after its line: to the backend behind the log, and
// the texts and a click's keys to the observer behind it.
TEST(EventLog, PassesEachCallOnAfterItsLine) {
    Lines log;
    HeadlessBackend machine;
    Watcher watcher;
    EventLog events(machine, &watcher, &log);
    machine.SetInputs({PlayerInput::Click(210, 390)});
    EXPECT_EQ(events.NextInput(), PlayerInput::Click(210, 390));
    events.ClickKeyRead(13);
    events.TextDrawn(405, 173, 2, 2, "Choose a Piece");
    events.StartTone(600);
    EXPECT_EQ(machine.ToneHz(), 600);
    events.Wait(80);
    events.StopTone();
    EXPECT_EQ(machine.ToneHz(), 0);
    EXPECT_EQ(machine.TotalWaitMs(), 80);
    EXPECT_THROW(events.EndProgram(2), ProgramEnded);
    EXPECT_EQ(log.All, (std::vector<std::string>{"click 210 390", "key 13",
                                                 R"(text 405 173 2 2 "Choose a Piece")",
                                                 "sound 600", "delay 80", "nosound", "exit 2"}));
    EXPECT_EQ(watcher.Seen, (std::vector<std::string>{"key 13", "405 Choose a Piece"}));
}

}  // namespace
