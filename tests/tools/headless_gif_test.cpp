// torvel-headless --gif: the game as an animated GIF, read back by
// ImageMagick (a decoder of its own) and held to the runner's own screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// OnPath: where the program `name` is on PATH ("" when nowhere).
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

class HeadlessGifTest : public TempFolderTest {
  protected:
    HeadlessGifTest() : TempFolderTest("torvel-gif") {}

    ChildRun Headless(const Lines& args) {
        ChildRun run = RunChild(TORVEL_HEADLESS_BIN, args);
        EXPECT_NE(run.Status, 127) << "cannot start " << TORVEL_HEADLESS_BIN;
        return run;
    }
    // Magick runs ImageMagick's convert, found on PATH; the tests need it
    // (install-deps.sh --test).
    ChildRun Magick(const Lines& args) {
        ChildRun run = RunChild(OnPath("convert"), args);
        EXPECT_NE(run.Status, 127) << "cannot start ImageMagick's convert";
        return run;
    }
    // Frames gives every frame of the GIF as it is shown (each drawn over the
    // one before), as raw RGB.
    std::vector<std::string> Frames(const fs::path& gif, size_t frameBytes) {
        const fs::path raw = folder / "frames.rgb";
        const ChildRun r =
            Magick({gif.string(), "-coalesce", "-depth", "8", "rgb:" + raw.string()});
        EXPECT_EQ(r.Status, 0) << r.Err;
        const std::string all = ReadWholeFile(raw.string());
        std::vector<std::string> frames;
        for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
            frames.push_back(all.substr(at, frameBytes));
        EXPECT_EQ(all.size() % frameBytes, 0u);
        return frames;
    }
    // Screen gives the runner's final screen of `script`, as raw RGB, `scale`
    // times as large.
    std::string Screen(const std::string& script, int scale = 1) {
        const fs::path png = folder / "screen.png", raw = folder / "screen.rgb";
        fs::remove(png);
        const ChildRun played = Headless({"--png", png.string(), Write("cut", script).string()});
        EXPECT_EQ(played.Status, 0) << played.Err;
        const ChildRun r = Magick({png.string(), "-sample", std::to_string(100 * scale) + "%",
                                   "-depth", "8", "rgb:" + raw.string()});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return ReadWholeFile(raw.string());
    }
    Lines Delays(const fs::path& gif) {
        const ChildRun r = Magick({gif.string(), "-format", "%T\n", "info:"});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return r.OutLines();
    }
};

constexpr size_t FrameBytes = 640 * 480 * 3;

// The lines of tests/data/game1.script, each a White move's keys, with
// whether the game plays it (one is refused).
struct MoveLine {
    std::string Keys;
    bool Played;
};
std::vector<MoveLine> GameOneLines() {
    std::ifstream file(std::string(TORVEL_SOURCE_DIR) + "/tests/data/game1.script");
    std::vector<MoveLine> lines;
    bool refused = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("# refused", 0) == 0) refused = true;
        if (line.empty() || line[0] == '#' || line == "esc") continue;
        lines.push_back({line, !refused});
        refused = false;
    }
    return lines;
}

// One frame at start-up and one after each move and its answer, each the
// screen the runner shows there (a refused move makes none); held 2 s,
// 1.5 s each, and the last 5 s.
TEST_F(HeadlessGifTest, EachFrameIsTheScreenAfterAMove) {
    const std::vector<MoveLine> lines = GameOneLines();
    ASSERT_EQ(lines.size(), 14u);
    std::string script;
    std::vector<std::string> cuts = {""};  // the script at each frame
    for (const MoveLine& line : lines) {
        script += line.Keys + "\n";
        if (line.Played) cuts.push_back(script);
    }
    const fs::path gif = folder / "game.gif";
    const ChildRun r = Headless({"--gif", gif.string(), Write("game", script).string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<std::string> frames = Frames(gif, FrameBytes);
    ASSERT_EQ(frames.size(), 14u);
    for (size_t n = 0; n < frames.size(); ++n)
        EXPECT_TRUE(frames[n] == Screen(cuts[n]))
            << "frame " << n << ": not the screen after " << n << " moves";
    Lines delays(frames.size(), "150");
    delays.front() = "200";
    delays.back() = "500";
    EXPECT_EQ(Delays(gif), delays);
    // Only the first frame is stored whole.
    const Lines sizes = Magick({gif.string(), "-format", "%w %h\n", "info:"}).OutLines();
    ASSERT_EQ(sizes.size(), frames.size());
    EXPECT_EQ(sizes.front(), "640 480");
    for (size_t n = 1; n < sizes.size(); ++n)
        EXPECT_NE(sizes[n], "640 480") << "frame " << n << " stored whole";
}

// After the last move the game goes on showing what the keys since did (a
// piece chosen): the last frame is the final screen; a takeback takes the
// frames after it back too.
TEST_F(HeadlessGifTest, TheLastFrameIsTheFinalScreenAndTakebacksCount) {
    const std::vector<MoveLine> lines = GameOneLines();
    const std::string one = lines[0].Keys + "\n", two = one + lines[1].Keys + "\n";
    const std::string script = two + lines[2].Keys + "\ntakeback\nright enter\n";
    const fs::path gif = folder / "game.gif";
    const ChildRun r =
        Headless({"--gif", gif.string(), "--scale", "2", Write("game", script).string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<std::string> frames = Frames(gif, 4 * FrameBytes);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0] == Screen("", 2));
    EXPECT_TRUE(frames[1] == Screen(one, 2));
    EXPECT_TRUE(frames[2] == Screen(two, 2));
    EXPECT_TRUE(frames[3] == Screen(two + "right enter\n", 2));
    EXPECT_EQ(Delays(gif), (Lines{"200", "150", "150", "500"}));
}

TEST_F(HeadlessGifTest, BadRequestsAreRefusedAndNothingIsWritten) {
    const fs::path script = Write("keys", "up\n");
    const fs::path gif = folder / "game.gif";
    const std::vector<Lines> cases = {
        {"--gif"},
        {"--gif", gif.string(), "--gif", gif.string(), script.string()},
        {"--scale", "2", script.string()},  // no GIF to scale
        {"--gif", gif.string(), "--scale", "0", script.string()},
        {"--gif", gif.string(), "--scale", "9", script.string()},
        {"--gif", gif.string(), "--scale", "2x", script.string()},
        {"--gif", gif.string(), "--scale"},
    };
    for (const Lines& args : cases) {
        const ChildRun r = Headless(args);
        EXPECT_EQ(r.Status, 2) << args.back();
        EXPECT_NE(r.Err.find("torvel-headless: "), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(gif)) << args.back();
    }
    // What is no regular file of the player's is left as it was.
    const fs::path kept = Write("notes.txt", "the player's notes\n");
    fs::create_symlink(kept, folder / "link.gif");
    const ChildRun r = Headless({"--gif", (folder / "link.gif").string(), script.string()});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("symbolic link"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadWholeFile(kept.string()), "the player's notes\n");
    EXPECT_TRUE(fs::is_symlink(folder / "link.gif"));
}

}  // namespace
