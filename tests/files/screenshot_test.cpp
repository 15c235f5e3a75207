/*
 * Checks that a screenshot is named after a given time, holds the same bytes as the screen
 * writer's PNG, and neither replaces a file nor leaves a partial one. The fixture gives each test
 * its own folder and a drawn screen, and passes a fixed time so that the names are known in
 * advance. The tests save into that folder, then compare the returned path, the folder's listing
 * and the file's bytes with a reference made from the same screen. The screen must therefore not
 * change between the save and the reference.
 */
#include "files/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/png_writer.h"
#include "platform/graphics.h"
#include "support/child_process.h"
#include "support/headless_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so 2026 and 12 are stored as 126 and 11. The
// fields not set here stay zero.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Number 1 adds nothing to the name; higher numbers are appended without padding, as -2 and -12.
TEST(ScreenshotName, DateTimeAndNumber) {
    EXPECT_EQ(ScreenshotName(Time(2026, 12, 22, 16, 5, 9), 1), "torvel-20261222-160509.png");
    EXPECT_EQ(ScreenshotName(Time(1999, 1, 2, 0, 0, 0), 1), "torvel-19990102-000000.png");
    // Second 60 is a leap second, which std::tm allows; it must appear as it is and not roll over
    // into the next minute.
    EXPECT_EQ(ScreenshotName(Time(2030, 7, 31, 23, 59, 60), 2), "torvel-20300731-235960-2.png");
    EXPECT_EQ(ScreenshotName(Time(2030, 7, 31, 23, 59, 59), 12), "torvel-20300731-235959-12.png");
}

class ScreenshotTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        folder = MakeTempFolder("torvel-shots");
        ASSERT_FALSE(folder.empty());
        StartGraphics();
        // Something drawn on the screen, so that the byte comparisons do not rest on a blank
        // picture.
        SetFillStyle(SolidFill, LightRed);
        Bar(10, 20, 300, 200);
    }
    void TearDown() override {
        RemoveTempFolder(folder);
        HeadlessTest::TearDown();
    }
    std::vector<std::string> Files() const { return FileNames(folder); }
    // The PNG that the screen writer makes of the screen as it is.
    std::string ScreenPng() {
        // Placed beside the folder, not in it, so that Files() does not list the reference.
        const fs::path reference =
            fs::path(folder).parent_path() / (folder.filename().string() + ".ref.png");
        std::string error;
        EXPECT_TRUE(WriteScreenPng(reference.c_str(), error)) << error;
        std::string bytes = ReadWholeFile(reference);
        fs::remove(reference);
        return bytes;
    }

    fs::path folder;
    // The same for every save in a test, which is what makes two saves compete for one name.
    const std::tm when = Time(2026, 12, 22, 16, 5, 9);
};

TEST_F(ScreenshotTest, SavesTheScreenUnderItsName) {
    std::string saved, error;
    ASSERT_TRUE(SaveScreenshot(folder.string(), when, saved, error)) << error;
    EXPECT_EQ(saved, (folder / "torvel-20261222-160509.png").string());
    EXPECT_EQ(Files(),
              std::vector<std::string>{"torvel-20261222-160509.png"});  // no temporary left
    EXPECT_EQ(ReadWholeFile(saved), ScreenPng());
}

TEST_F(ScreenshotTest, ANameTakenGetsTheNextNumberAndIsNeverReplaced) {
    std::ofstream(folder / "torvel-20261222-160509.png") << "the user's own";
    std::ofstream(folder / "torvel-20261222-160509-2.png") << "also the user's";
    std::string first, second, error;
    ASSERT_TRUE(SaveScreenshot(folder.string(), when, first, error)) << error;
    // The same time again: the first save has taken -3, so this one gets -4. The trailing slash
    // must not show up doubled in the returned path.
    ASSERT_TRUE(SaveScreenshot(folder.string() + "/", when, second, error)) << error;
    EXPECT_EQ(first, (folder / "torvel-20261222-160509-3.png").string());
    EXPECT_EQ(second, (folder / "torvel-20261222-160509-4.png").string());
    EXPECT_EQ(ReadWholeFile(folder / "torvel-20261222-160509.png"), "the user's own");
    EXPECT_EQ(ReadWholeFile(folder / "torvel-20261222-160509-2.png"), "also the user's");
    EXPECT_EQ(ReadWholeFile(second), ScreenPng());
    // The user's two files and the two screenshots, so no temporary is left.
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(ScreenshotTest, AFailureIsReportedAndLeavesNoFile) {
    std::string saved = "unchanged", error;
    const std::string missing = (folder / "missing").string();
    EXPECT_FALSE(SaveScreenshot(missing, when, saved, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // A failed save must leave the caller's path as it was.
    EXPECT_EQ(saved, "unchanged");
    // A folder that takes no new files, even for root.
    error.clear();
    EXPECT_FALSE(SaveScreenshot("/proc", when, saved, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Files().empty());
}

}  // namespace
