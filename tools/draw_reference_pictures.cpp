// draw_reference_pictures: draws every reference picture with the game's code
// and writes it to its place, tests/data/pictures/*.png and
// docs/screenshot.png. scripts/reference-pictures.sh runs it on the source
// tree after an intended change of the picture.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "reference_pictures.h"

namespace fs = std::filesystem;

namespace {

const char Usage[] =
    "usage: draw_reference_pictures SOURCE_TREE [OUT_FOLDER]\n"
    "Draws the reference pictures with the game's code, reading their key scripts\n"
    "from SOURCE_TREE, and writes each to its path under OUT_FOLDER (default\n"
    "SOURCE_TREE): tests/data/pictures/*.png and docs/screenshot.png.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '\0' || argv[1][0] == '-' ||
        (argc == 3 && (argv[2][0] == '\0' || argv[2][0] == '-'))) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const fs::path sourceTree = argv[1];
    const fs::path out = argc == 3 ? argv[2] : argv[1];
    const std::span<const ReferencePicture> references = ReferencePictures();

    // Everything is drawn before anything is written, so that a picture that
    // cannot be drawn leaves every file as it was.
    std::vector<Picture> drawn(references.size());
    for (size_t i = 0; i < references.size(); ++i) {
        std::string error;
        if (!references[i].Draw(sourceTree, drawn[i], error)) {
            std::fprintf(stderr, "draw_reference_pictures: %s: %s; nothing written\n",
                         references[i].Name, error.c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < references.size(); ++i) {
        const fs::path path = out / references[i].Path;
        std::error_code folderError;
        fs::create_directories(path.parent_path(), folderError);
        std::string error;
        if (folderError)
            error = "cannot create " + path.parent_path().string() + ": " + folderError.message();
        if (folderError || !WritePicture(path, drawn[i], references[i].Format, error)) {
            std::fprintf(stderr, "draw_reference_pictures: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
