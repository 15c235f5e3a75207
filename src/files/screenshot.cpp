// Screenshots. The picture is written complete under a temporary name first,
// then given its final name by an operation that fails rather than replace a
// file, so two screenshots in one second (or a file of the user's) never
// overwrite one another, even across processes.
#include "files/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/png_writer.h"

namespace {

constexpr int MaxNumber = 999;  // names tried within one second

// PlaceWithoutReplacing gives `from` the name `to` unless `to` exists:
// 0 when done, else the errno (EEXIST when the name is taken).
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without that kind of rename: a new link is just as safe.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

}  // namespace

std::string ScreenshotName(const std::tm& when, int number) {
    char name[64];
    char suffix[16] = "";
    if (number > 1) std::snprintf(suffix, sizeof suffix, "-%d", number);
    std::snprintf(name, sizeof name, "torvel-%04d%02d%02d-%02d%02d%02d%s.png", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, suffix);
    return name;
}

bool SaveScreenshot(const std::string& folder, const std::tm& when, std::string& saved,
                    std::string& error) {
    std::string base = folder;  // the folder's path without a trailing slash ("" for the root)
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string temporary = base + "/.torvel-screenshot-" + std::to_string(getpid()) + ".png";
    // A first try at a new file says plainly when the folder takes none.
    const int probe = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (probe < 0 && errno != EEXIST) {
        error = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (probe >= 0) close(probe);
    if (!WriteScreenPng(temporary.c_str(), error)) {
        unlink(temporary.c_str());
        return false;
    }
    for (int number = 1; number <= MaxNumber; ++number) {
        const std::string path = base + "/" + ScreenshotName(when, number);
        const int failure = PlaceWithoutReplacing(temporary, path);
        if (failure == 0) {
            saved = path;
            return true;
        }
        if (failure != EEXIST) {
            error = "cannot write " + path + ": " + std::strerror(failure);
            unlink(temporary.c_str());
            return false;
        }
    }
    error = "cannot write in " + folder + ": " + std::to_string(MaxNumber) +
            " screenshots already have the name " + ScreenshotName(when, 1);
    unlink(temporary.c_str());
    return false;
}
