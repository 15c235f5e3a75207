// Writing a file that replaces what is at its path only once it is whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// FileEncoder writes a file's content to `file`; false on failure, with a
// one-line reason in `reason` (room for `reasonSize` bytes).
using FileEncoder = bool (*)(FILE* file, void* context, char* reason, size_t reasonSize);

// WriteReplacing encodes into a new temporary file beside `path`, then
// renames it into place, so that a failure at any step leaves neither a
// partial file at `path` nor the temporary behind. What is at `path` is
// checked (CheckOutputTarget) again just before the rename. Returns false
// with a one-line reason in `error`.
bool WriteReplacing(const char* path, FileEncoder encode, void* context, std::string& error);
