#include "backends/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/speaker.h"

namespace {

class Lines : public EventSink {
  public:
    void Event(const char* line) override { All.emplace_back(line); }
    std::vector<std::string> All;
};

class HeadlessBackendTest : public ::testing::Test {
  protected:
    void SetUp() override { UseBackend(&backend); }
    void TearDown() override { UseBackend(nullptr); }
    Lines log;
    HeadlessBackend backend{{0, 72, 13}, &log};
};

TEST_F(HeadlessBackendTest, KeysThenEof) {
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 72);
    EXPECT_EQ(backend.KeysLeft(), 1u);
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_THROW(ReadKey(), KeysRanOut);
    EXPECT_EQ(log.All, (std::vector<std::string>{"key 0", "key 72", "key 13", "eof"}));
}

TEST_F(HeadlessBackendTest, SetKeysReplacesWhatIsLeft) {
    EXPECT_EQ(ReadKey(), 0);
    backend.SetKeys({27});
    EXPECT_EQ(backend.KeysLeft(), 1u);
    EXPECT_EQ(ReadKey(), 27);
    EXPECT_THROW(ReadKey(), KeysRanOut);
}

// Clicks and new games come in order with the keys, each with its line; a
// reader of keys alone passes over them.
TEST_F(HeadlessBackendTest, InputsInOrderWithTheirLines) {
    backend.SetInputs({PlayerInput::Key(13), PlayerInput::Click(210, 390), PlayerInput::NewGame(),
                       PlayerInput::Key(27)});
    EXPECT_EQ(backend.KeysLeft(), 4u);
    EXPECT_EQ(ReadInput(), PlayerInput::Key(13));
    EXPECT_EQ(ReadInput(), PlayerInput::Click(210, 390));
    ReportClickKey(0);
    ReportClickKey(77);
    EXPECT_EQ(ReadInput(), PlayerInput::NewGame());
    EXPECT_EQ(ReadInput(), PlayerInput::Key(27));
    EXPECT_THROW(ReadInput(), KeysRanOut);
    EXPECT_EQ(log.All, (std::vector<std::string>{"key 13", "click 210 390", "key 0", "key 77",
                                                 "newgame", "key 27", "eof"}));

    log.All.clear();
    backend.SetInputs({PlayerInput::Click(1, 2), PlayerInput::Key(72), PlayerInput::NewGame()});
    EXPECT_EQ(ReadKey(), 72);
    EXPECT_THROW(ReadKey(), KeysRanOut);
    EXPECT_EQ(log.All, (std::vector<std::string>{"key 72", "eof"}));
}

TEST_F(HeadlessBackendTest, SpeakerAndTime) {
    Sound(600);
    EXPECT_EQ(backend.ToneHz(), 600);
    Delay(80);
    NoSound();
    EXPECT_EQ(backend.ToneHz(), 0);
    Delay(20);
    EXPECT_EQ(backend.TotalWaitMs(), 100);
    EXPECT_EQ(log.All, (std::vector<std::string>{"sound 600", "delay 80", "nosound", "delay 20"}));
}

TEST_F(HeadlessBackendTest, HaltReportsTheExitCodeToTheCaller) {
    try {
        Halt(3);
        FAIL() << "Halt returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.Code, 3);
    }
    EXPECT_EQ(log.All, std::vector<std::string>{"exit 3"});
}

TEST_F(HeadlessBackendTest, MissingDisplayGivesACause) {
    char cause[64] = "";
    EXPECT_TRUE(backend.OpenDisplay(cause, sizeof cause));
    backend.SetDisplayMissing(true);
    EXPECT_FALSE(backend.OpenDisplay(cause, sizeof cause));
    EXPECT_STRNE(cause, "");
}

TEST_F(HeadlessBackendTest, TextEventsQuoteQuotesAndBackslashes) {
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
        backend.TextDrawn(155, 35, 1, 5, c.Text);
        ASSERT_EQ(log.All.size(), 1u);
        EXPECT_EQ(log.All[0], c.Line);
    }
    log.All.clear();
    backend.TextDrawn(-3, 480, 0, 2, "x");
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

}  // namespace
