// ScriptPieces hands a script over in pieces of `size` bytes (the last one
// shorter), as a file read through a small buffer would: for the tests of
// the key-script reader, which must read the same whatever the pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "script/key_script.h"

class ScriptPieces : public ScriptBytes {
  public:
    ScriptPieces(std::string_view text, size_t size) : text_(text), size_(size) {}
    bool Piece(std::string_view& piece, std::string& /*problem*/) override {
        piece = text_.substr(0, size_);
        text_.remove_prefix(piece.size());
        return true;
    }

  private:
    std::string_view text_;
    size_t size_;
};
