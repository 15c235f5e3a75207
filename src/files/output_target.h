// Whether a file may be written by replacing what is at its path.
#pragma once

#include <string>

// CheckOutputTarget tells whether `path` holds nothing yet or a regular file
// that is not read-only: the only things a program may replace with a file
// of its own. Anything else is refused, as it is: a symbolic link (even one
// to a regular file: renaming over it would replace the link, not its
// target), a folder, a FIFO, a device, a socket. Returns false with a
// one-line reason ("cannot write PATH: it is ...") in `problem`.
bool CheckOutputTarget(const char* path, std::string& problem);
