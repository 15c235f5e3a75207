// draw_reference_pictures, run as scripts/reference-pictures.sh runs it: it
// writes every reference picture to its place, as the committed files show
// it, docs/screenshot.png byte for byte as the README's torvel-headless
// command writes it; bad input is reported and leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reference_pictures.h"
#include "support/child_process.h"
#include "support/picture_difference.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path SourceTree = TORVEL_SOURCE_DIR;

// Lists files only, as paths relative to `folder`, and sorts them because directory iteration has
// no fixed order. Two lists can then be compared directly, and an empty subfolder does not show up
// in them.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The colour type byte of a PNG's header: 2 RGB, 3 palette.
int PngColourType(const fs::path& path) {
    // The byte sits at offset 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 of
    // width, 4 of height and 1 of bit depth come before it. A missing or shorter file gives -1,
    // which matches neither colour type.
    const std::string bytes = ReadWholeFile(path.string());
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

class DrawReferencePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        out = MakeTempFolder("torvel-pictures");
        // A failed assertion here keeps the test body from running, so the tool is never handed an
        // empty output path.
        ASSERT_FALSE(out.empty());
    }
    void TearDown() override { RemoveTempFolder(out); }
    fs::path out;
};

TEST_F(DrawReferencePictures, WritesEveryPictureAsCommitted) {
    // The first argument is the tree the tool reads from, the second the folder it writes below;
    // the committed files are only read here.
    const ChildRun run =
        RunChild(TORVEL_REFERENCE_PICTURES_BIN, {SourceTree.string(), out.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    std::vector<std::string> paths, printed;
    for (const ReferencePicture& reference : ReferencePictures()) {
        paths.push_back(reference.Path);
        printed.push_back((out / reference.Path).string());
    }
    // The tool must print one full path a line in the order of ReferencePictures(), so `printed`
    // is compared unsorted, while `paths` is sorted below to match FilesBelow.
    EXPECT_EQ(run.OutLines(), printed);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(FilesBelow(out), paths) << "a file missing, or a temporary left";

    for (const ReferencePicture& reference : ReferencePictures()) {
        SCOPED_TRACE(reference.Path);
        Picture written, committed;
        std::string error;
        // An assertion rather than an expectation, because the comparison below needs both
        // pictures loaded.
        ASSERT_TRUE(ReadPicture(out / reference.Path, written, error)) << error;
        ASSERT_TRUE(ReadPicture(SourceTree / reference.Path, committed, error)) << error;
        // Decoded pixels are compared, not file bytes, with the committed picture as the expected
        // side. The PNG colour type is lost in that comparison, so it is checked separately.
        EXPECT_EQ(DescribeDifferences(committed, written, reference.Where), "");
        EXPECT_EQ(PngColourType(out / reference.Path),
                  reference.Format == PngFormat::Palette ? 3 : 2);
    }

    // The README makes the screenshot with torvel-headless; both ways give the same file.
    ChildOptions options;
    options.InputFile = (SourceTree / "docs" / "screenshot.script").string();
    // This extra file goes into the output folder only after FilesBelow has been checked, where it
    // would have counted as a stray.
    const fs::path shot = out / "shot.png";
    const ChildRun headless = RunChild(TORVEL_HEADLESS_BIN, {"--png", shot.string()}, options);
    ASSERT_EQ(headless.Status, 0) << headless.Err;
    // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
    // message.
    EXPECT_TRUE(ReadWholeFile(shot.string()) ==
                ReadWholeFile((out / "docs" / "screenshot.png").string()))
        << "docs/screenshot.png differs from what torvel-headless writes";
}

struct BadCall {
    const char* Name;
    std::vector<std::string> Args;  // SOURCE and OUT stand for the two folders
    int Status;
    std::vector<std::string> ErrMentions;
};

// GoogleTest finds this function by its name and argument type, and then shows the case's name
// instead of the raw bytes of the struct.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.Name;
}

class DrawReferencePicturesBadCall : public ::testing::TestWithParam<BadCall> {
  protected:
    void SetUp() override {
        folder = MakeTempFolder("torvel-pictures-bad");
        ASSERT_FALSE(folder.empty());
        // A source tree without docs/screenshot.script, and a file where a folder must go.
        fs::create_directories(folder / "bare-tree");
        fs::create_directories(folder / "out");
        // A plain file called "tests" stops the tool from creating a folder of that name, which is
        // what the FileInTheWay case relies on.
        std::ofstream(folder / "out" / "tests") << "in the way\n";
    }
    void TearDown() override { RemoveTempFolder(folder); }
    fs::path folder;
};

TEST_P(DrawReferencePicturesBadCall, IsReportedAndWritesNothing) {
    const BadCall& c = GetParam();
    std::vector<std::string> args;
    // Parameters are fixed before the temporary folder exists, so the rows hold placeholders that
    // are replaced here; other arguments, such as "--frobnicate" or the empty string, pass through
    // unchanged.
    for (const std::string& arg : c.Args)
        args.push_back(arg == "SOURCE" ? SourceTree.string()
                       : arg == "BARE" ? (folder / "bare-tree").string()
                       : arg == "OUT"  ? (folder / "out").string()
                                       : arg);
    // Taken after SetUp has placed its own file, so the list already holds out/tests. The
    // comparison at the end is by file name, and catches a file added or removed anywhere below
    // the folder.
    const std::vector<std::string> before = FilesBelow(folder);

    const ChildRun run = RunChild(TORVEL_REFERENCE_PICTURES_BIN, args);

    EXPECT_EQ(run.Status, c.Status) << run.Err;
    for (const std::string& mention : c.ErrMentions)
        EXPECT_NE(run.Err.find(mention), std::string::npos)
            << "stderr lacks \"" << mention << "\": " << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(FilesBelow(folder), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, DrawReferencePicturesBadCall,
    ::testing::Values(
        BadCall{"NoArguments", {}, 2, {"usage: draw_reference_pictures SOURCE_TREE"}},
        BadCall{"ThreeArguments", {"SOURCE", "OUT", "OUT"}, 2, {"usage:"}},
        BadCall{"AnOption", {"--frobnicate"}, 2, {"usage:"}},
        BadCall{"EmptyOutFolder", {"SOURCE", ""}, 2, {"usage:"}},
        BadCall{"NoKeyScript", {"BARE", "OUT"}, 1, {"docs/screenshot.script", "nothing written"}},
        BadCall{"FileInTheWay", {"SOURCE", "OUT"}, 1, {"cannot create", "tests"}}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

}  // namespace
