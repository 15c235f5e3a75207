/*
 * Checks a window place in two forms: as one line of text, and as the file "window" in a folder.
 * The text tests need no disk; the folder tests write a place, read it back, and put other kinds
 * of file under that name to see both calls refuse.
 */
#include "files/window_place_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowPlaceFile, LineBothWays) {
    const WindowPlace places[] = {
        {150, 90, 800, 600, false}, {-1200, 0, 1368, 1026, true},  // a screen left of the main one
    };
    // The round trip shows only that writer and parser agree, and would pass if both changed
    // alike; the literal after the loop pins the format itself.
    for (const WindowPlace& p : places) {
        WindowPlace back;
        ASSERT_TRUE(ParseWindowPlace(WindowPlaceText(p), back)) << WindowPlaceText(p);
        EXPECT_EQ(back, p);
    }
    EXPECT_EQ(WindowPlaceText({1, 2, 640, 480, true}), "torvel-window 1 1 2 640 480 maximised\n");
}

TEST(WindowPlaceFile, RefusesWhatIsNoPlaceOfOurs) {
    const char* lines[] = {
        "",
        "torvel-window 2 1 2 640 480 windowed\n",  // a newer format
        "torvel-window 1 1 2 640 windowed\n",
        "torvel-window 1 1 2 640 480 iconic\n",
        "torvel-window 1 1 2 0 480 windowed\n",
        "torvel-window 1 1 2 640 -480 windowed\n",
        "torvel-window 1 99999 2 640 480 windowed\n",
        "torvel-window 1 1 2 640 480 windowed\nmore\n",
        "torvel-window 1 1 2 640 480 windowed extra\n",
        "#!/bin/sh\n",
    };
    for (const char* line : lines) {
        // The sevens are a marker: a parser that stored fields before meeting the bad one would
        // change them and fail the comparison.
        WindowPlace p{7, 7, 7, 7, false};
        EXPECT_FALSE(ParseWindowPlace(line, p)) << line;
        EXPECT_EQ(p, (WindowPlace{7, 7, 7, 7, false})) << line;
    }
}

class WindowPlaceFolder : public TempFolderTest {
  protected:
    WindowPlaceFolder() : TempFolderTest("torvel-place") {}
};

TEST_F(WindowPlaceFolder, WrittenWholeAndReadBack) {
    WindowPlace p;
    EXPECT_FALSE(ReadWindowPlace(folder, p));  // none kept yet
    std::string problem;
    ASSERT_TRUE(WriteWindowPlace(folder, {10, 20, 960, 720, false}, problem)) << problem;
    // This write meets the file from the first, so reading back 30, 40 shows it was replaced.
    ASSERT_TRUE(WriteWindowPlace(folder, {30, 40, 1024, 768, true}, problem)) << problem;
    ASSERT_TRUE(ReadWindowPlace(folder, p));
    EXPECT_EQ(p, (WindowPlace{30, 40, 1024, 768, true}));
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"window"});  // no file left beside it
}

// A link, a folder or a FIFO in the file's stead is neither read nor replaced,
// and what a link points to is untouched.
TEST_F(WindowPlaceFolder, LeavesWhatIsNotOurs) {
    // The text is a valid place, so a reader that followed the link would succeed; the refusal
    // must come from the link itself.
    const fs::path notes = folder / "notes.txt";
    std::ofstream(notes) << "torvel-window 1 1 2 640 480 windowed\n";
    const struct {
        const char* Name;
        void (*Make)(const fs::path& at, const fs::path& notes);
        fs::file_type Type;
    } cases[] = {
        {"a link", [](const fs::path& at, const fs::path& n) { fs::create_symlink(n, at); },
         fs::file_type::symlink},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         fs::file_type::directory},
        {"a FIFO", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); },
         fs::file_type::fifo},
    };
    for (const auto& c : cases) {
        const fs::path at = folder / "window";
        c.Make(at, notes);
        WindowPlace p;
        // Nothing writes to the FIFO, so an ordinary blocking open for reading would hang here.
        EXPECT_FALSE(ReadWindowPlace(folder, p)) << c.Name;
        std::string problem;
        EXPECT_FALSE(WriteWindowPlace(folder, {5, 5, 800, 600, false}, problem)) << c.Name;
        EXPECT_NE(problem.find("cannot write " + (folder / "window").string()), std::string::npos)
            << c.Name << ": " << problem;
        // symlink_status looks at the link itself; status would follow it and report a regular
        // file.
        EXPECT_EQ(fs::symlink_status(at).type(), c.Type) << c.Name << " replaced";
        std::ifstream in(notes);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "torvel-window 1 1 2 640 480 windowed\n") << c.Name;
        // Frees the name for the next case; for the link, only the link goes and notes.txt stays.
        fs::remove(at);
    }
}

}  // namespace
