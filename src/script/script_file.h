// FileBytes: the bytes of a script in an open file, read a piece at a time
// through a buffer of its own, with pread from where the script starts, so
// that the same file can be read again from its start (Rewind) while the
// file's offset stays where it was.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

#include "script/key_script.h"

class FileBytes : public ScriptBytes {
  public:
    // `name` is the file as messages show it ("cannot read NAME: ...");
    // `length` -1: up to the file's end, else at most that many bytes.
    FileBytes(int fd, off_t start, std::string name, off_t length = -1)
        : fd_(fd), start_(start), length_(length), name_(std::move(name)) {}

    bool Piece(std::string_view& piece, std::string& problem) override;
    // Rewind goes back to the start, to read no more than what has been read.
    void Rewind();
    off_t Given() const { return given_; }       // the bytes given so far
    char LastByte() const { return lastByte_; }  // the last byte given ('\0': none)

  private:
    int fd_;
    off_t start_, length_;
    std::string name_;
    off_t given_ = 0;
    char lastByte_ = '\0';
    char buffer_[1 << 16];
};
