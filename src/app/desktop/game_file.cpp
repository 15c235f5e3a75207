// The game's file. The path is the player's own: it is opened as given, with
// no shell and no other program between, never inherited by a child
// (O_CLOEXEC), never taken as a controlling terminal, and only when it is a
// regular file (opened without waiting, so that a FIFO cannot hang the start).
// It is locked (flock, advisory) for as long as it is open, so that two games
// never write their keys into one file.
#include "app/desktop/game_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/printable_text.h"

const char GameFileHeader[] =
    "# Torvel: the keys of one game. torvel-headless FILE replays it;\n"
    "# torvel --continue FILE goes on with it.\n";

namespace {

std::string Shown(const std::string& path) {
    return PrintableText(path, 200);
}

// WriteFailure: why a write failed, as the player would put it.
std::string WriteFailure(int error) {
    return error == ENOSPC || error == EDQUOT ? "the disk is full" : std::strerror(error);
}

}  // namespace

GameFile::~GameFile() {
    if (fd_ >= 0) close(fd_);
}

bool GameFile::Open(const std::string& path, int flags, std::string& problem) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        problem = "cannot open " + Shown(path) + ": " +
                  (error == EISDIR  ? "it is a folder"
                   : error == ENXIO ? "it is not a regular file"
                                    : std::strerror(error));
        return false;
    }
    struct stat info {};
    const char* refusal = nullptr;
    if (fstat(fd, &info) != 0) {
        refusal = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        refusal = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        refusal = "it is not a regular file";
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        refusal = errno == EWOULDBLOCK ? "its game is open elsewhere, in another torvel"
                                       : std::strerror(errno);
    }
    if (refusal != nullptr) {
        problem = "cannot use " + Shown(path) + ": " + refusal;
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = path;
    size_ = info.st_size;
    return true;
}

// OpenNew takes a file that holds no key (none at all, or comments and
// blanks only, as a recording whose game never got a key): an empty game.
bool GameFile::OpenNew(const std::string& path, std::string& problem) {
    if (!Open(path, O_RDWR | O_CREAT | O_APPEND, problem)) return false;
    if (size_ == 0) {
        Write(GameFileHeader);
        if (!failed_) return true;
        problem = "cannot record to " + Shown(path) + ": " + WriteFailure(error_);
        return Refuse();
    }
    RecordingCheck check;
    if (!Check(check, problem)) return Refuse();
    bytes_.reset();
    if (!check.Script) {
        problem = Shown(path) + " holds something that is not a Torvel game: record to a new file";
        return Refuse();
    }
    if (check.Inputs > 0) {
        problem = Shown(path) + " already holds a game: go on with it with --continue " +
                  Shown(path) + ", or record to a new file";
        return Refuse();
    }
    return true;
}

bool GameFile::OpenKept(const std::string& path, std::string& problem) {
    if (!Open(path, O_RDWR | O_CREAT | O_APPEND, problem)) return false;
    keepUntilMove_ = true;
    Restart();
    return true;
}

// MovePlayed puts a new game held in place of the kept one, with one
// truncation and one write.
void GameFile::MovePlayed() {
    if (!held_ || fd_ < 0 || failed_) return;
    held_ = false;
    const std::string held = std::move(pending_);
    pending_.clear();
    Rewrite(held);
}

// Rewrite makes the file hold `text` alone: one truncation, one write.
void GameFile::Rewrite(const std::string& text) {
    if (ftruncate(fd_, 0) != 0) {
        Fail(errno, true);
        return;
    }
    size_ = 0;
    newlineFirst_ = false;
    unendedAt_ = -1;
    Write(text);
}

bool GameFile::OpenToGoOn(const std::string& path, std::string& problem) {
    if (!Open(path, O_RDWR | O_APPEND, problem)) return false;
    RecordingCheck check;
    if (!Check(check, problem)) return Refuse();
    if (!check.GoesOn) {
        problem = Shown(path) + " " + check.Problem;
        bytes_.reset();
        return Refuse();
    }
    GoOn();
    bytes_->Rewind();
    replay_.emplace(*bytes_);
    return true;
}

// Check reads the whole file as a recording, as a stream; a file longer than
// any game is refused unread, or as soon as it is seen to be (it grew).
bool GameFile::Check(RecordingCheck& check, std::string& problem) {
    auto tooLong = [&](off_t size) {
        problem = "cannot use " + Shown(path_) + ": it is " + std::to_string(size) +
                  " bytes long, more than a game of Torvel can be (16 MiB)";
        return false;
    };
    if (size_ > MaxGameFileBytes) return tooLong(size_);
    bytes_.emplace(fd_, 0, Shown(path_), MaxGameFileBytes + 1);
    check = CheckRecording(*bytes_);
    if (!check.Read) {
        problem = check.Problem;
        return false;
    }
    if (bytes_->Given() > MaxGameFileBytes) return tooLong(bytes_->Given());
    size_ = bytes_->Given();
    newlineFirst_ = size_ > 0 && bytes_->LastByte() != '\n';
    unendedAt_ = newlineFirst_ ? size_ : -1;
    return true;
}

bool GameFile::Next(PlayerInput& input) {
    if (!replay_) return false;
    if (replay_->Next(input)) return true;
    if (replay_->Stopped() != KeyScriptReader::Stop::End && !failed_) {
        failed_ = true;
        problem_ = "the game is no longer recorded: " +
                   (replay_->Stopped() == KeyScriptReader::Stop::ReadFailed
                        ? replay_->ReadProblem()
                        : Shown(path_) + " changed while it was replayed (" +
                              replay_->Error().Message() + ")");
    }
    replay_.reset();
    bytes_.reset();
    return false;
}

// Refuse closes the file, which is left as it was, and gives false.
bool GameFile::Refuse() {
    close(fd_);
    fd_ = -1;
    return false;
}

void GameFile::Restart() {
    if (fd_ < 0 || failed_) return;
    if (keepUntilMove_) {
        held_ = true;
        pending_ = GameFileHeader;
        return;
    }
    newlineFirst_ = false;
    unendedAt_ = -1;
    if (ftruncate(fd_, 0) != 0) {
        Fail(errno, true);
        return;
    }
    size_ = 0;
    Write(GameFileHeader);
}

// Cut is one truncation: the file holds the game as it stood at `length`,
// every byte before it as it was, or (when it fails) the longer game still.
void GameFile::Cut(size_t length) {
    if (held_) {
        pending_.resize(std::min(length, pending_.size()));
        return;
    }
    if (fd_ < 0 || failed_ || static_cast<off_t>(length) >= size_) return;
    if (ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        Fail(errno, true);
        return;
    }
    size_ = static_cast<off_t>(length);
    newlineFirst_ = size_ == unendedAt_;
}

// Replace: a truncation, then one write of the whole game.
void GameFile::Replace(const std::string& lines) {
    if (fd_ < 0 || failed_) return;
    held_ = false;
    pending_.clear();
    Rewrite(GameFileHeader + lines);
}

// Write adds the text with as few writes as the system allows (one, for a
// regular file with room). A write that fails part way is taken back, so that
// the file still ends with a whole token.
void GameFile::Write(const std::string& given) {
    if (held_) {
        pending_ += given;
        return;
    }
    if (given.empty() || fd_ < 0 || failed_) return;
    const std::string text = newlineFirst_ ? "\n" + given : given;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            const bool whole = done == 0 || ftruncate(fd_, size_) == 0;
            Fail(error, whole);
            return;
        }
        done += static_cast<size_t>(wrote);
    }
    size_ += static_cast<off_t>(done);
    newlineFirst_ = false;
}

// Fail stops the recording. `whole`: the file still ends with a whole key
// (otherwise it may end in a token cut short).
void GameFile::Fail(int error, bool whole) {
    failed_ = true;
    error_ = error;
    // What stopped comes first: a title too long for its window is cut.
    problem_ = "the game is no longer recorded: cannot write " + Shown(path_) + ": " +
               WriteFailure(error) + (whole ? "" : " (its last line may be cut short)");
}

bool GameFile::TakeProblem(std::string& problem) {
    if (problem_.empty()) return false;
    problem = problem_;
    problem_.clear();
    return true;
}
