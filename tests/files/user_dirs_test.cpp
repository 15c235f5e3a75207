/*
 * Feeds settings text to FindUserDir and real temporary folders to ScreenshotFolder, StateFolder
 * and MakeStateFolder, and compares the paths that come back. The first two tests work on strings
 * alone, with a made-up home, so they need no files. The fixture then builds a small home and
 * config tree for each test, writes user-dirs.dirs into one of the two places and looks at which
 * folder wins. When no usable folder is found, screenshots go to the current folder, while the
 * state path becomes an empty string.
 */
#include "files/user_dirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The lookup has to match this name whole: the table also holds it with an extra S at the end and
// with MY_ in front, and neither may give a folder.
constexpr const char* Name = "XDG_PICTURES_DIR";

TEST(UserDirs, ValuesOfThePicturesFolder) {
    // Each Text is the content of a whole settings file, so one row can hold several lines.
    // Escapes are doubled for C++: the row with a\\$HOME reaches the parser as a\$HOME and must
    // give a$HOME. A slash at the end is dropped, so "$HOME/" gives /home/ann.
    const struct {
        const char* Text;
        const char* Want;  // nullptr: no folder
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"", "/srv/shots"},  // no newline at the end
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/My Pictures/\"\n", "/home/ann/My Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder \\\"neu\\\" \\\\ x\"\n", "/home/ann/Bilder \"neu\" \\ x"},
        {"XDG_PICTURES_DIR=\"$HOME/a\\$HOME\"\n", "/home/ann/a$HOME"},  // an escaped '$' is a '$'
        {"XDG_PICTURES_DIR=/srv/unquoted\n", "/srv/unquoted"},
        {"XDG_PICTURES_DIR=$HOME/unquoted # note\n", "/home/ann/unquoted"},
        {"  XDG_PICTURES_DIR = \"$HOME/spaced\"  # note\r\n", "/home/ann/spaced"},
        // Comments, other names and the last acceptable line.
        {"# XDG_PICTURES_DIR=\"/commented\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"relative\"\n", "/first"},
        {"XDG_PICTURES_DIRS=\"/other\"\nMY_XDG_PICTURES_DIR=\"/other\"\n", nullptr},
        // Refused: relative paths, expansions and commands, broken quoting.
        {"XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"./Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"~/Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"\\$HOME/Pictures\"\n", nullptr},  // a folder named "$HOME"
        {"XDG_PICTURES_DIR=\"$HOMEDIR/Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"$USER/Pictures\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"/tmp/$(rm -rf ~)\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"/tmp/`id`\"\n", nullptr},
        {"XDG_PICTURES_DIR=\"$HOME/$HOME\"\n", nullptr},
        {"XDG_PICTURES_DIR='/single/quoted'\n", nullptr},
        {"XDG_PICTURES_DIR=\"/not/closed\n", nullptr},
        {"XDG_PICTURES_DIR=\"/a\"; touch /tmp/x\n", nullptr},
        {"XDG_PICTURES_DIR=\"/a\"\"/b\"\n", nullptr},
        {"XDG_PICTURES_DIR \"/no/equals\"\n", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // A marker that no row expects, so a refused text that still wrote to the result shows up
        // below.
        std::string folder = "untouched";
        const bool found = FindUserDir(c.Text, Name, "/home/ann", folder);
        if (c.Want == nullptr) {
            EXPECT_FALSE(found) << c.Text << " gave " << folder;
            EXPECT_EQ(folder, "untouched") << c.Text;
        } else {
            EXPECT_TRUE(found) << c.Text;
            EXPECT_EQ(folder, c.Want) << c.Text;
        }
    }
}

// A value that starts with $HOME is only as good as the home passed in: an empty or relative one
// gives no folder.
TEST(UserDirs, HomeMustBeAbsoluteToBeUsed) {
    std::string folder;
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", Name, "", folder));
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", Name, "home/ann", folder));
    // A home ending in a slash must not double it: "/home/ann/" and "/Pictures" join with one
    // slash, and the root "/" gives "/Pictures".
    ASSERT_TRUE(FindUserDir("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", Name, "/home/ann/", folder));
    EXPECT_EQ(folder, "/home/ann/Pictures");
    ASSERT_TRUE(FindUserDir("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", Name, "/", folder));
    EXPECT_EQ(folder, "/Pictures");
    // A NUL byte inside a value would cut the path short: refused.
    const std::string withNul("XDG_PICTURES_DIR=\"/a\0b\"\n", 25);
    // The text was built with an explicit length because a plain C string would end at the NUL,
    // leaving an unclosed quote to be refused for another reason.
    EXPECT_FALSE(FindUserDir(withNul, Name, "/home/ann", folder));
}

// Where screenshots go, with real folders and settings files.
class ScreenshotFolderTest : public ::testing::Test {
  protected:
    // Making .config and Pictures also makes home itself. The current folder is noted because it
    // is the expected answer whenever the settings name no usable one.
    void SetUp() override {
        root = MakeTempFolder("torvel-userdirs");
        ASSERT_FALSE(root.empty());
        home = root / "home";
        fs::create_directories(home / ".config");
        fs::create_directories(root / "config");
        fs::create_directories(home / "Pictures");
        cwd = fs::current_path().string();
    }
    // GoogleTest calls this even when SetUp stopped at its assertion, so root can be empty here.
    void TearDown() override { RemoveTempFolder(root); }

    // Replaces any earlier file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next call reads it. The folder must already exist.
    void WriteSettings(const fs::path& folder, const std::string& text) {
        std::ofstream(folder / "user-dirs.dirs") << text;
    }
    // Null stands for an unset XDG_CONFIG_HOME; the home is the fixture's own.
    std::string Folder(const char* xdgConfigHome) {
        return ScreenshotFolder(xdgConfigHome, home.c_str());
    }

    fs::path root, home;
    std::string cwd;
};

TEST_F(ScreenshotFolderTest, ThePicturesFolderOfTheSettings) {
    WriteSettings(root / "config", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    EXPECT_EQ(Folder((root / "config").c_str()), (home / "Pictures").string());
    // Without XDG_CONFIG_HOME, or with a relative one, ~/.config is read.
    WriteSettings(home / ".config", "XDG_PICTURES_DIR=\"" + root.string() + "\"\n");
    // The file in root/config still names Pictures while this one names root, so the answer tells
    // which of the two was read.
    EXPECT_EQ(Folder(nullptr), root.string());
    EXPECT_EQ(Folder(""), root.string());
    EXPECT_EQ(Folder("config"), root.string());
}

TEST_F(ScreenshotFolderTest, TheCurrentFolderWhenThereIsNone) {
    // No settings file.
    EXPECT_EQ(Folder((root / "config").c_str()), cwd);
    // With neither variable set there is no place to look for settings.
    EXPECT_EQ(ScreenshotFolder(nullptr, nullptr), cwd);
    // A folder that does not exist, a file in place of the folder, a relative
    // path, a settings file that is a folder.
    const char* values[] = {"$HOME/Missing", "$HOME/.config/user-dirs.dirs", "Pictures"};
    // Each round overwrites the settings. The second value points at the settings file itself,
    // which exists but is no folder.
    for (const char* value : values) {
        WriteSettings(home / ".config", std::string("XDG_PICTURES_DIR=\"") + value + "\"\n");
        EXPECT_EQ(Folder(nullptr), cwd) << value;
    }
    // This must come after the check for a missing file above, which uses the same path.
    fs::create_directories(root / "config" / "user-dirs.dirs");
    EXPECT_EQ(Folder((root / "config").c_str()), cwd);
}

// The state folder of the kept game: $XDG_STATE_HOME when absolute, else
// ~/.local/state; made with its parents, the last readable by its owner alone.
TEST_F(ScreenshotFolderTest, TheStateFolderOfTheKeptGame) {
    // Nothing has made root/state, so a path comes back for a folder that does not exist yet;
    // making it is left to MakeStateFolder.
    EXPECT_EQ(StateFolder((root / "state").c_str(), home.c_str()),
              (root / "state/torvel").string());
    EXPECT_EQ(StateFolder(nullptr, home.c_str()), (home / ".local/state/torvel").string());
    EXPECT_EQ(StateFolder("state", home.c_str()), (home / ".local/state/torvel").string());
    EXPECT_EQ(StateFolder(nullptr, "home"), "");
    EXPECT_EQ(StateFolder(nullptr, nullptr), "");

    std::string problem;
    const std::string folder = StateFolder(nullptr, home.c_str());
    ASSERT_TRUE(MakeStateFolder(folder, problem)) << problem;
    // SetUp made none of these three, so the call above created them all, and each must have
    // exactly mode 0700, parents included.
    for (const fs::path& made : {fs::path(folder), home / ".local/state", home / ".local"}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    EXPECT_TRUE(MakeStateFolder(folder, problem)) << "one already there: " << problem;

    // A regular file blocks the path in two ways: as a parent, where the message must name the
    // path, and as the target itself, where it must say that it is not a folder.
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(MakeStateFolder((root / "file/torvel").string(), problem));
    EXPECT_NE(problem.find("file/torvel"), std::string::npos) << problem;
    EXPECT_FALSE(MakeStateFolder((root / "file").string(), problem));
    EXPECT_NE(problem.find("not a folder"), std::string::npos) << problem;
    // The empty string StateFolder gives without a usable home is refused too.
    EXPECT_FALSE(MakeStateFolder("", problem));
}

}  // namespace
