// Writing a file through a temporary beside it, renamed into place.
#include "files/replacing_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/output_target.h"

namespace {

// OpenTemporary creates a new file beside `path` (named after it, the
// process and a counter) with the usual permissions; -1 on failure.
int OpenTemporary(const char* path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name =
            std::string(path) + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool WriteReplacing(const char* path, FileEncoder encode, void* context, std::string& error) {
    std::string temporary;
    int fd = OpenTemporary(path, temporary);
    if (fd < 0) {
        error = std::string("cannot create a file beside ") + path + ": " + std::strerror(errno);
        return false;
    }
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    char reason[128] = "";
    bool encoded = encode(file, context, reason, sizeof reason);
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    int writeErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        error = std::string("cannot write ") + path + ": " +
                (!encoded ? reason : std::strerror(closed ? writeErrno : errno));
        unlink(temporary.c_str());
        return false;
    }
    // Checked again at the last moment: what is there may have changed while
    // the file was made.
    if (!CheckOutputTarget(path, error)) {
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
