// The game's file. A player's path is the player's own: it is opened as
// given, with no shell and no other program between, never inherited by a
// child (O_CLOEXEC), never taken as a controlling terminal, and only when it
// is a regular file (opened without waiting, so that a FIFO cannot hang the
// start); its rewrites go to the file a link there points to. A recent game
// is opened under its folder, never through a link. The file is locked
// (flock, advisory) for as long as it is open, so that two games never write
// their keys into one file.
#include "app/desktop/game_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "app/desktop/whole_file.h"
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

const char* FileKindRefusal(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    return S_ISREG(mode) ? nullptr : "it is not a regular file";
}

GameFile::~GameFile() {
    Close();
}

void GameFile::Close() {
    if (fd_ >= 0) close(fd_);
    if (folder_fd_ >= 0) close(folder_fd_);
    fd_ = folder_fd_ = -1;
}

// Open opens `name` under the open folder `folder` (taken over: closed
// with the file).
bool GameFile::Open(int folder, const std::string& name, const std::string& shown, int flags,
                    std::string& problem) {
    const int fd =
        openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        problem = "cannot open " + shown + ": " +
                  (error == EISDIR  ? "it is a folder"
                   : error == ENXIO ? "it is not a regular file"
                   : error == ELOOP ? "it is a symbolic link"
                                    : std::strerror(error));
        close(folder);
        return false;
    }
    struct stat info {};
    const char* refusal =
        fstat(fd, &info) != 0 ? std::strerror(errno) : FileKindRefusal(info.st_mode);
    if (refusal == nullptr && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        refusal = errno == EWOULDBLOCK ? "its game is open elsewhere, in another torvel"
                                       : std::strerror(errno);
    }
    if (refusal != nullptr) {
        problem = "cannot use " + shown + ": " + refusal;
        close(fd);
        close(folder);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Close();
    fd_ = fd;
    folder_fd_ = folder;
    name_ = name;
    shown_ = shown;
    size_ = info.st_size;
    newlineFirst_ = false;
    holdsKeys_ = readBack_ = false;
    return true;
}

// OpenPath opens the player's own file: through a link, the file it points
// to, in the folder that file is in.
bool GameFile::OpenPath(const std::string& path, int flags, std::string& problem) {
    const std::string shown = Shown(path);
    std::string real = path;
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        real = resolved;
        std::free(resolved);
    } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
        problem = "cannot open " + shown + ": " + std::strerror(errno);
        return false;
    }
    const size_t slash = real.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : real.substr(0, std::max<size_t>(slash, 1));
    const std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open " + shown + ": " + std::strerror(errno);
        return false;
    }
    kept_ = false;
    return Open(fd, name, shown, flags, problem);
}

// OpenNew takes a file that holds no key (none at all, or comments and
// blanks only, as a recording whose game never got a key): an empty game.
bool GameFile::OpenNew(const std::string& path, std::string& problem) {
    if (!OpenPath(path, O_RDWR | O_CREAT | O_APPEND, problem)) return false;
    if (size_ == 0) {
        Write(GameFileHeader);
        holdsKeys_ = false;
        if (!failed_) return true;
        problem = "cannot record to " + shown_ + ": " + WriteFailure(error_);
        return Refuse();
    }
    RecordingCheck check;
    if (!Check(check, problem)) return Refuse();
    bytes_.reset();
    if (!check.Script) {
        problem = shown_ + " holds something that is not a Torvel game: record to a new file";
        return Refuse();
    }
    if (check.Inputs > 0) {
        problem = shown_ + " already holds a game: go on with it with --continue " + shown_ +
                  ", or record to a new file";
        return Refuse();
    }
    return true;
}

bool GameFile::OpenToGoOn(const std::string& path, std::string& problem) {
    return OpenPath(path, O_RDWR | O_APPEND, problem) && GoOn(problem);
}

bool GameFile::OpenRecent(const std::string& name, std::string& problem) {
    const int folder = folder_ == nullptr ? -1 : dup(folder_->Fd());
    if (folder < 0) {
        problem = "no recent games are kept";
        return false;
    }
    if (!Open(folder, name, Shown(folder_->Path() + "/" + name), O_RDWR | O_APPEND, problem)) {
        return false;
    }
    kept_ = true;
    return GoOn(problem);
}

bool GameFile::StartRecent(const std::string& before, std::string& problem) {
    if (!before.empty()) {
        if (!OpenRecent(before, problem)) return false;
        replay_.reset();  // held, not replayed: a takeback replays it
        bytes_.reset();
    }
    kept_ = true;
    held_ = true;
    pending_ = GameFileHeader;
    return true;
}

// GoOn checks the open file as a game to go on with, to be replayed.
bool GameFile::GoOn(std::string& problem) {
    RecordingCheck check;
    if (!Check(check, problem)) return Refuse();
    if (!check.GoesOn) {
        problem = shown_ + " " + check.Problem;
        bytes_.reset();
        return Refuse();
    }
    GameStore::GoOn();
    holdsKeys_ = check.Inputs > 0;
    readBack_ = true;
    bytes_->Rewind();
    replay_.emplace(*bytes_);
    return true;
}

// Check reads the whole file as a recording, as a stream; a file longer than
// any game is refused unread, or as soon as it is seen to be (it grew).
bool GameFile::Check(RecordingCheck& check, std::string& problem) {
    auto tooLong = [&](off_t size) {
        problem = "cannot use " + shown_ + ": it is " + std::to_string(size) +
                  " bytes long, more than a game of Torvel can be (16 MiB)";
        return false;
    };
    if (size_ > MaxGameFileBytes) return tooLong(size_);
    char head[4096];
    const ssize_t got = pread(fd_, head, sizeof head, 0);
    if (got > 0 &&
        RecordingFormatOf(std::string_view(head, static_cast<size_t>(got))) > RecordingFormat) {
        problem = "cannot use " + shown_ + ": it was " + NewerFormatProblem;
        return false;
    }
    bytes_.emplace(fd_, 0, shown_, MaxGameFileBytes + 1);
    check = CheckRecording(*bytes_);
    if (!check.Read) {
        problem = check.Problem;
        return false;
    }
    if (bytes_->Given() > MaxGameFileBytes) return tooLong(bytes_->Given());
    size_ = bytes_->Given();
    newlineFirst_ = size_ > 0 && bytes_->LastByte() != '\n';
    return true;
}

bool GameFile::Next(PlayerInput& input) {
    if (!replay_) return false;
    if (replay_->Next(input)) return true;
    if (replay_->Stopped() != KeyScriptReader::Stop::End && !failed_) {
        failed_ = true;
        problem_ =
            "the game is no longer recorded: " +
            (replay_->Stopped() == KeyScriptReader::Stop::ReadFailed
                 ? replay_->ReadProblem()
                 : shown_ + " changed while it was replayed (" + replay_->Error().Message() + ")");
    }
    replay_.reset();
    bytes_.reset();
    return false;
}

// Refuse closes the file, which is left as it was, and gives false.
bool GameFile::Refuse() {
    Close();
    return false;
}

// Unchanged: the file holds what this game wrote, no more and no less, and
// is still the one of its name (not replaced, removed or renamed); otherwise
// someone else has changed it, and nothing more is written.
bool GameFile::Unchanged() {
    struct stat info {
    }, named{};
    if (fstat(fd_, &info) == 0 && info.st_size == size_ &&
        fstatat(folder_fd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == info.st_ino && named.st_dev == info.st_dev) {
        return true;
    }
    failed_ = true;
    problem_ = "the game is no longer recorded: " + shown_ +
               " was changed by another program, and is left as it is";
    return false;
}

// Restart: a new game is held until its first move. A player's own file's
// game is kept at once among the recent games.
void GameFile::Restart() {
    if (fd_ < 0 && !kept_) return;
    if (failed_) return;
    if (!held_ && !kept_ && holdsKeys_) KeepAside();
    held_ = true;
    pending_ = GameFileHeader;
}

// KeepAside copies the player's file's game into a new recent game. Where
// it cannot, the file keeps its game: the new game is not recorded there.
void GameFile::KeepAside() {
    if (!Unchanged()) return;
    if (folder_ == nullptr) {
        failed_ = true;
        problem_ = "the new game is not recorded: the game in " + shown_ +
                   " stays there, as there is nowhere to keep it among the recent games";
        return;
    }
    std::string text(static_cast<size_t>(size_), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd_, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO, true);
            return;
        }
        got += static_cast<size_t>(n);
    }
    const std::string name = folder_->NewName(std::time(nullptr));
    int fd = -1;
    if (!WriteNewFile(folder_->Fd(), name, text, fd)) {
        problem_ = "the new game is not recorded: the game in " + shown_ +
                   " stays there, as it cannot be kept among the recent games (" +
                   WriteFailure(error_) + ")";
        return;
    }
    close(fd);
    aside_ = name;
    folder_->KeepRecent(name);
}

// MovePlayed: a new game's first move puts it in its file: a new recent
// game, or the player's own file rewritten.
void GameFile::MovePlayed() {
    if (!held_ || failed_) return;
    const std::string text = std::move(pending_);
    pending_.clear();
    held_ = false;
    aside_.clear();
    if (!kept_) {
        Rewrite(text);
        return;
    }
    if (folder_ == nullptr) return;
    const std::string name = folder_->NewName(std::time(nullptr));
    int fd = -1;
    if (!WriteNewFile(folder_->Fd(), name, text, fd)) return;
    const int folder = dup(folder_->Fd());
    Close();
    fd_ = fd;
    folder_fd_ = folder;
    name_ = name;
    shown_ = Shown(folder_->Path() + "/" + name);
    size_ = static_cast<off_t>(text.size());
    newlineFirst_ = false;
    holdsKeys_ = true;
    readBack_ = false;
    folder_->KeepRecent(name);
}

// WriteNewFile puts `text` in the file `name` under `folder`, whole or not
// at all; the player's file replaced keeps its permissions.
bool GameFile::WriteNewFile(int folder, const std::string& name, const std::string& text, int& fd) {
    struct stat old {};
    const bool replacing =
        fd_ >= 0 && folder == folder_fd_ && name == name_ && fstat(fd_, &old) == 0;
    int error = 0;
    if (WriteWholeFile(folder, name, text, replacing ? old.st_mode & 07777 : 0600, replacing, fd,
                       error)) {
        return true;
    }
    Fail(error, true);
    return false;
}

// Rewrite makes the player's file hold `text` alone, replaced whole.
bool GameFile::Rewrite(const std::string& text) {
    if (fd_ < 0 || failed_ || !Unchanged()) return false;
    int fd = -1;
    if (!WriteNewFile(folder_fd_, name_, text, fd)) return false;
    close(fd_);  // its lock goes with it: the new file is locked already
    fd_ = fd;
    size_ = static_cast<off_t>(text.size());
    newlineFirst_ = !text.empty() && text.back() != '\n';
    readBack_ = false;
    return true;
}

// GameBefore: before a new game's first move, the game before it, still in
// the file, is gone on with again.
InputSource* GameFile::GameBefore() {
    if (!held_ || fd_ < 0 || failed_ || !holdsKeys_) return nullptr;
    held_ = false;
    pending_.clear();
    if (!aside_.empty() && folder_ != nullptr) {  // the copy made at the new game
        std::string ignored;
        folder_->Forget(aside_, ignored);
        aside_.clear();
    }
    std::string problem;
    struct stat info {};
    if (fstat(fd_, &info) == 0) size_ = info.st_size;
    if (!GoOn(problem)) {
        failed_ = true;
        problem_ = "the game before cannot be gone back to: " + problem;
        return nullptr;
    }
    return this;
}

// Cut is one truncation: the file holds the game as it stood at `length`,
// every byte before it as it was, or (when it fails) the longer game still.
void GameFile::Cut(size_t length) {
    if (held_) {
        pending_.resize(std::min(length, pending_.size()));
        return;
    }
    if (fd_ < 0 || failed_ || static_cast<off_t>(length) >= size_ || !Unchanged()) return;
    char last = '\n';
    if (length > 0 && pread(fd_, &last, 1, static_cast<off_t>(length) - 1) != 1) last = '\n';
    if (ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        Fail(errno, true);
        return;
    }
    size_ = static_cast<off_t>(length);
    newlineFirst_ = last != '\n';
}

// CutAtInput cuts the game read back just after the token of its input,
// or, for none, before the line of its first token: what was written before
// stays as it was.
bool GameFile::CutAtInput(size_t inputs) {
    if (held_ || fd_ < 0 || failed_ || !readBack_ || !Unchanged()) return false;
    FileBytes bytes(fd_, 0, shown_, size_);
    KeyScriptReader reader(bytes);
    PlayerInput input;
    size_t read = 0;
    while (read < inputs && reader.Next(input)) ++read;
    if (read < inputs) return false;
    size_t end = reader.End();
    if (inputs == 0) {
        if (!reader.Next(input)) return true;  // no token: nothing to cut
        // The last line end before the first token.
        const size_t token = reader.End();
        end = 0;
        char buffer[4096];
        for (size_t at = 0; at < token;) {
            const ssize_t got =
                pread(fd_, buffer, std::min(sizeof buffer, token - at), static_cast<off_t>(at));
            if (got <= 0) return false;
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] == '\n') end = at + static_cast<size_t>(i) + 1;
            }
            at += static_cast<size_t>(got);
        }
    }
    Cut(end);
    return !failed_;
}

// Replace: a takeback to a point of a game read back that CutAtInput could
// not find: the game's keys replace the file whole.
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
    if (given.empty() || fd_ < 0 || failed_ || !Unchanged()) return;
    const std::string text = newlineFirst_ ? "\n" + given : given;
    int error = 0;
    const size_t done = WriteAll(fd_, text, error);
    if (done < text.size()) {
        const bool whole = done == 0 || ftruncate(fd_, size_) == 0;
        Fail(error, whole);
        return;
    }
    size_ += static_cast<off_t>(done);
    newlineFirst_ = false;
    holdsKeys_ = true;
}

// Fail stops the recording. `whole`: the file still ends with a whole key
// (otherwise it may end in a token cut short).
void GameFile::Fail(int error, bool whole) {
    failed_ = true;
    error_ = error;
    // What stopped comes first: a title too long for its window is cut.
    problem_ = "the game is no longer recorded: cannot write " + shown_ + ": " +
               WriteFailure(error) + (whole ? "" : " (its last line may be cut short)");
}

bool GameFile::TakeProblem(std::string& problem) {
    if (problem_.empty()) return false;
    problem = problem_;
    problem_.clear();
    return true;
}
