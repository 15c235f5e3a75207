// Files written whole.
#include "app/desktop/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Builds a file under a hidden name and moves it into place by a rename. WriteWholeFile drives the
// steps, using WriteAll for the bytes and Step to call the hook when one is set. Its `error`
// carries the state: each later step runs only while it is 0.
void (*RewriteStep)(int step) = nullptr;

namespace {

void Step(int step) {
    if (RewriteStep != nullptr) RewriteStep(step);
}

}  // namespace

size_t WriteAll(int fd, const std::string& text, int& error) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so it counts as a full disk.
            error = wrote < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    return done;
}

bool WriteWholeFile(int folder, const std::string& name, const std::string& text, mode_t mode,
                    bool exactMode, int& fd, int& error) {
    fd = -1;
    error = 0;
    std::string hidden;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        hidden = "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = openat(folder, hidden.c_str(),
                    O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        // Only a taken name earns another attempt; after 100 of them the caller gets EEXIST.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno;
        return false;
    }
    Step(0);
    // openat applied the umask (0666 under 022 gives 0644); fchmod ignores it.
    if (exactMode && fchmod(fd, mode) != 0) error = errno;
    if (error == 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno;
    if (error == 0 && WriteAll(fd, text, error) == text.size()) {
        Step(1);
        if (fsync(fd) != 0) error = errno;
    }
    if (error == 0) {
        Step(2);
        if (renameat(folder, hidden.c_str(), folder, name.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        unlinkat(folder, hidden.c_str(), 0);
        close(fd);
        fd = -1;
        return false;
    }
    Step(3);
    // The rename has already happened, so a failed sync here does not change the result.
    fsync(folder);
    Step(4);
    return true;
}
