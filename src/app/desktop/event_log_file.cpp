// The event log written to a file.
#include "app/desktop/event_log_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// Writes the line and its newline, looping because one write may take only part of them. An
// interrupted call is tried again; any other failure sets fd_ to -1, so later events return at
// once.
void EventLogFile::Event(const char* line) {
    if (fd_ < 0) return;
    const std::string text = std::string(line) + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            std::fprintf(stderr, "torvel: cannot write the event log: %s\n",
                         wrote < 0 ? std::strerror(errno) : "nothing written");
            fd_ = -1;
            return;
        }
        done += static_cast<size_t>(wrote);
    }
}
