// A script read from a file.
#include "script/script_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

bool FileBytes::Piece(std::string_view& piece, std::string& problem) {
    size_t wanted = sizeof buffer_;
    // With nothing left, wanted is 0: the read is skipped and the piece comes out empty, which
    // means the end.
    if (length_ >= 0) wanted = static_cast<size_t>(std::min<off_t>(length_ - given_, wanted));
    ssize_t got = 0;
    if (wanted > 0) {
        do {
            got = pread(fd_, buffer_, wanted, start_ + given_);
        } while (got < 0 && errno == EINTR);
    }
    if (got < 0) {
        problem = "cannot read " + name_ + ": " + std::strerror(errno);
        return false;
    }
    piece = std::string_view(buffer_, static_cast<size_t>(got));
    // A short read is fine, since the next one starts after the bytes actually got.
    given_ += got;
    if (got > 0) lastByte_ = buffer_[got - 1];
    return true;
}

// Bytes appended to the file since then stay unread.
void FileBytes::Rewind() {
    length_ = given_;
    given_ = 0;
    lastByte_ = '\0';
}
