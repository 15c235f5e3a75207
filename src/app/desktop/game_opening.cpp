// A game's file opened.
#include "app/desktop/game_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/desktop/game_file.h"
#include "platform/printable_text.h"
#include "script/recording.h"

// Reads a player's file whole into memory and accepts it only when it parses as a recording with
// at least one input. Refusals found before the parse gather in one string, so the descriptor is
// closed on a single path. The format is judged ahead of the parse, so that a newer file is
// reported as newer. The caller's recording is set only on success.
bool OpenGameFile(const std::string& path, std::string& recording, std::string& problem) {
    const std::string shown = PrintableText(path, 200);
    // O_NONBLOCK keeps a FIFO with no writer from holding up the open; the kind check below then
    // refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = "cannot open " + shown + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::string refusal;
    if (fstat(fd, &info) != 0) {
        refusal = std::strerror(errno);
    } else if (FileKindRefusal(info.st_mode) != nullptr) {
        refusal = FileKindRefusal(info.st_mode);
    } else if (info.st_size > MaxGameFileBytes) {
        refusal = "it is longer than a game of Torvel can be (16 MiB)";
    }
    std::string text;
    while (refusal.empty()) {
        char buffer[1 << 16];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) refusal = std::strerror(errno);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // Checked again because the file can grow after fstat; at most one 64 KiB buffer beyond
        // the limit is held.
        if (text.size() > static_cast<size_t>(MaxGameFileBytes)) {
            refusal = "it is longer than a game of Torvel can be (16 MiB)";
        }
    }
    close(fd);
    if (refusal.empty() && RecordingFormatOf(text.substr(0, 4096)) > RecordingFormat) {
        refusal = std::string("it was ") + NewerFormatProblem;
    }
    if (!refusal.empty()) {
        problem = "cannot open " + shown + ": " + refusal;
        return false;
    }
    std::vector<PlayerInput> inputs;
    if (!ReadRecording(text, inputs, problem)) {
        problem = shown + " " + problem;
        return false;
    }
    if (inputs.empty()) {
        problem = shown + " holds no key of a game";
        return false;
    }
    recording = std::move(text);
    return true;
}
