// The pictures the game draws, compared pixel for pixel with the committed
// references: tests/data/pictures/*.png (the start-up screen, every glyph in
// every colour code on both square colours, the screen after four turns) and
// docs/screenshot.png. Each test also writes what it drew to
// BUILD/tests/pictures/ for a look. After an intended change of the picture,
//   scripts/reference-pictures.sh
// draws them all anew into the source tree; look at them before committing.
#include "reference_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/picture_difference.h"

namespace fs = std::filesystem;

// Test names and messages name a picture by its file.
void PrintTo(const ReferencePicture& reference, std::ostream* os) {
    *os << reference.Path;
}

namespace {

const fs::path SourceTree = TORVEL_SOURCE_DIR;
const fs::path LookFolder = TORVEL_PICTURES_OUT;

class ReferencePictureTest : public ::testing::TestWithParam<ReferencePicture> {};

TEST_P(ReferencePictureTest, DrawnAsCommitted) {
    const ReferencePicture& reference = GetParam();
    Picture drawn;
    std::string error;
    ASSERT_TRUE(reference.Draw(SourceTree, drawn, error)) << error;

    std::error_code folderError;
    fs::create_directories(LookFolder, folderError);
    ASSERT_FALSE(folderError) << LookFolder << ": " << folderError.message();
    const fs::path look = LookFolder / fs::path(reference.Path).filename();
    ASSERT_TRUE(WritePicture(look, drawn, reference.Format, error)) << error;

    Picture committed;
    ASSERT_TRUE(ReadPicture(SourceTree / reference.Path, committed, error))
        << error << "\nscripts/reference-pictures.sh draws it";
    const std::string differences = DescribeDifferences(committed, drawn, reference.Where);
    EXPECT_TRUE(differences.empty())
        << reference.Path << " is not what the game draws: " << differences
        << "\nthe drawing: " << look.string()
        << "\nafter an intended change, scripts/reference-pictures.sh draws the references anew";
}

INSTANTIATE_TEST_SUITE_P(, ReferencePictureTest, ::testing::ValuesIn(ReferencePictures()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file left in the pictures folder after its entry went would never be compared.
TEST(ReferencePictures, EveryCommittedPictureIsCompared) {
    std::vector<std::string> listed;
    for (const ReferencePicture& reference : ReferencePictures())
        listed.push_back((SourceTree / reference.Path).lexically_normal().string());
    for (const auto& entry : fs::directory_iterator(SourceTree / "tests" / "data" / "pictures")) {
        const std::string path = entry.path().lexically_normal().string();
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end())
            << path << " is no reference picture of tools/reference_pictures.cpp";
    }
}

// The comparison itself: every changed pixel is counted, listed in row order
// with its place and colours, and the box around them given.
TEST(ReferencePictures, TheComparisonSeesEveryChangedPixel) {
    const auto all = ReferencePictures();
    const auto found = std::find_if(all.begin(), all.end(), [](const ReferencePicture& r) {
        return std::string(r.Name) == "StartUp";
    });
    ASSERT_NE(found, all.end());
    const ReferencePicture& startUp = *found;
    Picture reference, changed;
    std::string error;
    ASSERT_TRUE(startUp.Draw(SourceTree, reference, error)) << error;
    changed = reference;
    EXPECT_EQ(DescribeDifferences(reference, changed, startUp.Where), "");

    const int changes[][2] = {{300, 420}, {5, 5}, {639, 479}};  // in g1, the background, the corner
    for (const auto& xy : changes) {
        uint8_t* c = &changed.Rgb[3 * (xy[1] * 640 + xy[0])];
        c[0] ^= 1;
    }
    const std::string report = DescribeDifferences(reference, changed, startUp.Where, 2);
    EXPECT_EQ(report.substr(0, report.find('\n')),
              "3 of 307200 pixels differ, within x 5..639, y 5..479; the first 2:");
    EXPECT_NE(report.find("\n  (5, 5): expected LightGray (170, 170, 170), drawn (171, 170, 170)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  (300, 420) square g1, pixel (30, 10): expected "), std::string::npos)
        << report;
    EXPECT_LT(report.find("(5, 5)"), report.find("(300, 420)")) << "not in row order: " << report;
    EXPECT_EQ(report.find("(639, 479)"), std::string::npos) << "more listed than asked: " << report;

    changed.Width = 320;
    EXPECT_EQ(DescribeDifferences(reference, changed),
              "the drawing is 320 x 480, the reference 640 x 480");
}

}  // namespace
