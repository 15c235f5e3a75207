// Whether a file may be written by replacing what is at its path.
#include "files/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* Kind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link, not a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

}  // namespace

bool CheckOutputTarget(const char* path, std::string& problem) {
    struct stat info;
    if (lstat(path, &info) != 0) {
        if (errno == ENOENT) return true;
        problem = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    const char* refusal = nullptr;
    if (!S_ISREG(info.st_mode)) {
        refusal = Kind(info.st_mode);
    } else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0) {
        // Without any write permission bit, root is refused too: its own
        // right to write anywhere is no sign that the file may be replaced.
        refusal = "read-only";
    }
    if (refusal == nullptr) return true;
    problem = std::string("cannot write ") + path + ": it is " + refusal;
    return false;
}
