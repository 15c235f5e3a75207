// The web backend against a stand-in page: the page gets the runner's event
// log line for line (written by the event log before the backend), the screen in the palette's
// exact colours whenever the program is about to wait, and every tone, wait and the end in order.
#include "backends/web/web_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/web/stand_in_page.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "play/program.h"
#include "script/key_script.h"
#include "state/position.h"

namespace {

namespace fs = std::filesystem;

const fs::path DataFolder = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ScriptKeys gives the key codes of a script of keys alone.
std::vector<uint8_t> ScriptKeys(const std::string& script) {
    std::vector<PlayerInput> inputs;
    KeyScriptError error;
    EXPECT_TRUE(ParseKeyScript(script, inputs, error)) << error.Token;
    std::vector<uint8_t> codes;
    for (const PlayerInput& input : inputs) {
        EXPECT_EQ(input.What, PlayerInput::Kind::Key);
        codes.push_back(input.Code);
    }
    return codes;
}

class WebBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProgramState();
        ResetGraphics();
        Page() = StandInPage{};
        log.Use();
    }
    void TearDown() override { UseBackend(nullptr); }

    // Play runs the program with `keys` until they run out or it ends;
    // true when it ended.
    bool Play(const std::string& keys) {
        Page().Keys = ScriptKeys(keys);
        try {
            RunProgram();
        } catch (const PageKeysRanOut&) {
            return false;
        } catch (const PageSuspended&) {
            return true;
        }
        return false;
    }

    // The backend under the event log, its lines to the page, as the page's
    // session has it.
    WebBackend backend;
    PageEventSink toPage;
    EventLog log{backend, nullptr, &toPage};
};

TEST_F(WebBackendTest, TheLogOfGame1IsTheRunnersLog) {
    EXPECT_TRUE(Play(ReadFile(DataFolder / "game1.script")));
    std::istringstream expected(ReadFile(DataFolder / "game1.log"));
    size_t line = 0;
    for (std::string want; std::getline(expected, want); ++line) {
        ASSERT_LT(line, Page().Log.size());
        ASSERT_EQ(Page().Log[line], want) << "line " << line + 1 << " of game1.log";
    }
    EXPECT_EQ(line, Page().Log.size());
    EXPECT_EQ(Page().Calls.back(), "end 0");
}

// Each tone, wait and key read reaches the page as the log has it, the
// screen shown before each wait and key read.
TEST_F(WebBackendTest, CallsComeInTheLogsOrderWithTheScreenShownBeforeEachWait) {
    EXPECT_FALSE(Play("enter enter"));  // a piece chosen, then refused
    std::vector<std::string> fromLog;
    for (const std::string& line : Page().Log) {
        const std::string event = line.substr(0, line.find(' ')), value = line.substr(event.size());
        if (event == "sound") fromLog.push_back("tone" + value);
        if (event == "nosound") fromLog.push_back("quiet");
        if (event == "delay") fromLog.insert(fromLog.end(), {"show", "wait" + value});
        if (event == "key") fromLog.insert(fromLog.end(), {"show", "key"});
    }
    fromLog.push_back("show");  // before the third key read, which found no key
    EXPECT_EQ(Page().Calls, fromLog);
}

TEST_F(WebBackendTest, TheScreenIsShownInThePalettesColours) {
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    SetBkColor(LightGray);
    ClearDevice();
    for (int colour = 1; colour < 16; ++colour) {
        SetFillStyle(SolidFill, colour);
        Bar(colour * 10, 0, colour * 10 + 9, 9);
    }
    backend.Present();
    ASSERT_EQ(Page().Shown.size(), 640u * 480u * 4u);
    for (int colour = 0; colour < 16; ++colour) {
        const Rgb want = colour == 0 ? Palette[LightGray] : Palette[colour];
        const uint8_t* at = &Page().Shown[(5 * 640 + colour * 10 + 5) * 4];
        EXPECT_EQ(at[0], want.R) << colour;
        EXPECT_EQ(at[1], want.G) << colour;
        EXPECT_EQ(at[2], want.B) << colour;
        EXPECT_EQ(at[3], 255) << colour;
    }
}

// At the end the page shows the screen as the program left it: the cursor
// erased after the Esc was read, as torvel-headless --png writes it.
TEST_F(WebBackendTest, TheEndShowsTheScreenAsTheProgramLeftIt) {
    EXPECT_TRUE(Play("esc"));
    EXPECT_EQ(Page().Shown, ScreenRgba());
    const std::vector<std::string> last(Page().Calls.end() - 3, Page().Calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"key", "show", "end 0"}));
    EXPECT_EQ(Page().Log.back(), "exit 0");
}

TEST_F(WebBackendTest, APageThatCannotDrawEndsTheProgramWithTheGraphicsError) {
    Page().CanDraw = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Play(""));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Graphics not initialized"), std::string::npos) << out;
    EXPECT_EQ(Page().Log.back(), "exit 1");
    EXPECT_EQ(Page().Calls.back(), "end 1");
}

}  // namespace

// A present converts and hands over only the rows that changed since the
// one before: all of them the first time and when the colours change; the
// picture handed over is whole each time.
TEST_F(WebBackendTest, APresentHandsOverTheRowsChangedSinceTheLast) {
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    SetBkColor(LightGray);
    ClearDevice();
    static ShownPicture shown{};
    const auto rows = [&] {
        const ShownRows changed = UpdateShownPicture(shown);
        return std::pair{changed.First, changed.Count};
    };
    EXPECT_EQ(rows(), std::pair(0, 480));
    EXPECT_EQ(rows(), std::pair(0, 0));
    SetFillStyle(SolidFill, Red);
    Bar(600, 100, 639, 109);
    SetFillStyle(SolidFill, Blue);
    Bar(0, 300, 0, 300);
    EXPECT_EQ(rows(), std::pair(100, 201));
    std::vector<uint8_t> whole = ScreenRgba();
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), shown.Rgba));
    SetBkColor(Black);  // colour value 0 shows another colour everywhere
    EXPECT_EQ(rows(), std::pair(0, 480));
    whole = ScreenRgba();
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), shown.Rgba));

    backend.Present();
    backend.Present();
    ASSERT_GE(Page().ShownRows.size(), 2u);
    EXPECT_EQ(Page().ShownRows.back(), std::pair(0, 0));
    EXPECT_EQ(Page().Shown, whole);
}
