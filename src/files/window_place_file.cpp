// The window's place file. It is read only under the state folder's own
// descriptor, without following a symbolic link, and written whole beside
// itself, then renamed into place.
#include "files/window_place_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/output_target.h"
#include "files/replacing_write.h"

namespace {

const char FileName[] = "window";
const char Header[] = "torvel-window 1 ";
constexpr int Largest = 1 << 15;  // a coordinate or size beyond any desktop

// Folder: the state folder's descriptor, or -1.
int OpenFolder(const std::string& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

std::string WindowPlaceText(const WindowPlace& p) {
    char line[96];
    std::snprintf(line, sizeof line, "%s%d %d %d %d %s\n", Header, p.X, p.Y, p.Width, p.Height,
                  p.Maximised ? "maximised" : "windowed");
    return line;
}

bool ParseWindowPlace(const std::string& text, WindowPlace& place) {
    // The header's closing space belongs to the match, so a file starting "torvel-window 12 " is
    // refused here.
    if (text.compare(0, sizeof Header - 1, Header) != 0) return false;
    WindowPlace p;
    char state[16] = "";
    int used = 0;
    // The width 15 leaves room for the NUL in `state`. %n stores how far the scan got and is not
    // counted in the result, hence 5.
    if (std::sscanf(text.c_str() + sizeof Header - 1, "%d %d %d %d %15s%n", &p.X, &p.Y, &p.Width,
                    &p.Height, state, &used) != 5) {
        return false;
    }
    const std::string rest = text.substr(sizeof Header - 1 + static_cast<size_t>(used));
    // One newline or nothing may follow the state word; a second line, a trailing blank or the
    // tail of an overlong word refuses the file.
    if (rest != "\n" && !rest.empty()) return false;
    if (std::strcmp(state, "maximised") == 0) {
        p.Maximised = true;
    } else if (std::strcmp(state, "windowed") != 0) {
        return false;
    }
    // Both ends count: a corner may be -32768 to 32768, a size 1 to 32768, so a width of 0 is
    // refused.
    const auto within = [](int v, int low) { return v >= low && v <= Largest; };
    if (!within(p.X, -Largest) || !within(p.Y, -Largest) || !within(p.Width, 1) ||
        !within(p.Height, 1)) {
        return false;
    }
    // Assigned only after every test, so a refused text leaves the caller's `place` as it was.
    place = p;
    return true;
}

bool ReadWindowPlace(const std::string& folder, WindowPlace& place) {
    const int dir = OpenFolder(folder);
    if (dir < 0) return false;
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the fstat below
    // then refuses it.
    const int fd = openat(dir, FileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(dir);
    if (fd < 0) return false;
    struct stat st {};
    char buffer[128];
    ssize_t n = -1;
    // The type is asked of the open descriptor, so it is that of the very file read. Otherwise `n`
    // stays -1 and fails like a read error or an empty file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) return false;
    return ParseWindowPlace(std::string(buffer, static_cast<size_t>(n)), place);
}

bool WriteWindowPlace(const std::string& folder, const WindowPlace& place, std::string& problem) {
    const std::string path = folder + "/" + FileName;
    std::string text = WindowPlaceText(place);
    // The lambda captures nothing; the line reaches it through `context`, which is &text.
    const FileEncoder encode = [](FILE* file, void* context, char* reason, size_t size) {
        const auto* line = static_cast<const std::string*>(context);
        if (std::fwrite(line->data(), 1, line->size(), file) == line->size()) return true;
        std::snprintf(reason, size, "%s", std::strerror(errno));
        return false;
    };
    return CheckOutputTarget(path.c_str(), problem) &&
           WriteReplacing(path.c_str(), encode, &text, problem);
}
