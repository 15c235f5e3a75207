// The recent games' folder.
#include "app/desktop/recent_games.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/printable_text.h"
#include "script/recording.h"
#include "script/script_file.h"

namespace {

constexpr char GamesName[] = "games";
constexpr char OldGameName[] = "game";
constexpr char GameSuffix[] = ".torvel";

// Kind: what an entry that is no regular file is, in words.
const char* Kind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// OpenEntry opens a regular file under the folder, never through a link and
// never waiting (a FIFO put there after the look).
int OpenEntry(int folder, const std::string& name, int flags) {
    const int fd =
        openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

// Judge: why the open game file is not one of ours ("" when it is).
std::string Judge(int fd, const std::string& shown, bool summarize, GameSummary& summary,
                  size_t* inputs = nullptr) {
    if (summarize) {
        summary = SummarizeGame(fd, shown);
        return summary.Read ? "" : summary.Problem;
    }
    char head[4096];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    if (got > 0 &&
        RecordingFormatOf(std::string_view(head, static_cast<size_t>(got))) > RecordingFormat) {
        return NewerFormatProblem;
    }
    FileBytes bytes(fd, 0, shown);
    const RecordingCheck check = CheckRecording(bytes);
    summary.Read = check.GoesOn;
    if (inputs != nullptr) *inputs = check.Inputs;
    return check.GoesOn ? "" : check.Problem;
}

// Taken: whether the folder has an entry of that name.
bool Taken(int folder, const std::string& name) {
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// RenameAside renames `name` under `folder` to a new name beside it; the new
// name, or "" when it could not be renamed.
std::string RenameAside(int folder, const std::string& name) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = name + ".set-aside" + (n == 1 ? "" : "-" + std::to_string(n));
        if (renameat2(folder, name.c_str(), folder, aside.c_str(), RENAME_NOREPLACE) == 0) {
            fsync(folder);
            return aside;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

// Told: the line that tells what was found, `what` ("is a FIFO, ..."), and
// where it went.
std::string Told(const std::string& place, const std::string& what, const std::string& aside) {
    return place + " " + what +
           (aside.empty() ? "; it is left as it is"
                          : ": set aside as " + PrintableText(aside, 100));
}

// NoGame: what an entry that is not a game of ours is, from why not.
std::string NoGame(const std::string& why) {
    if (why == NewerFormatProblem) return "was " + why;
    return "is not a game of Torvel (" + why + ")";
}

std::string NoFile(mode_t mode) {
    return std::string("is ") + Kind(mode) + ", not a game of Torvel";
}

// GameNames: the names of the folder's entries named like games.
std::vector<std::string> GameNames(int fd) {
    std::vector<std::string> names;
    const int listed = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // an offset of its own
    DIR* folder = listed < 0 ? nullptr : fdopendir(listed);
    if (folder == nullptr) {
        if (listed >= 0) close(listed);
        return names;
    }
    while (const dirent* entry = readdir(folder)) {
        if (IsGameName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return names;
}

// RemoveLeftOvers removes what a torvel killed while it wrote a game whole
// left (WriteWholeFile's hidden ".NAME.PID-N"), once that torvel is gone.
void RemoveLeftOvers(int fd) {
    const int listed = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listed < 0 ? nullptr : fdopendir(listed);
    if (folder == nullptr) {
        if (listed >= 0) close(listed);
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        const size_t dot = name.rfind('.'), dash = name.rfind('-');
        if (name[0] != '.' || dot == 0 || dash == std::string::npos || dash < dot ||
            !IsGameName(name.substr(1, dot - 1))) {
            continue;
        }
        const std::string pid = name.substr(dot + 1, dash - dot - 1);
        if (pid.empty() || pid.size() > 9 ||
            pid.find_first_not_of("0123456789") != std::string::npos ||
            name.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
            continue;
        }
        struct stat info {};
        if (kill(std::stoi(pid), 0) != 0 && errno == ESRCH &&
            fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            unlinkat(fd, name.c_str(), 0);
        }
    }
    closedir(folder);
}

// PlayedLater orders games the most recently played first (by name when at
// the same moment).
template <typename Game>
bool PlayedLater(const Game& a, const Game& b) {
    if (a.Played.tv_sec != b.Played.tv_sec) return a.Played.tv_sec > b.Played.tv_sec;
    if (a.Played.tv_nsec != b.Played.tv_nsec) return a.Played.tv_nsec > b.Played.tv_nsec;
    return a.Name > b.Name;
}

}  // namespace

bool IsGameName(const std::string& name) {
    const size_t suffix = sizeof GameSuffix - 1;
    return name.size() > suffix && name[0] != '.' &&
           name.compare(name.size() - suffix, suffix, GameSuffix) == 0;
}

GamesFolder::~GamesFolder() {
    if (fd_ >= 0) close(fd_);
}

bool GamesFolder::Open(const std::string& stateFolder, std::string& problem) {
    const int state = open(stateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state < 0) {
        problem = "cannot open " + PrintableText(stateFolder, 200) + ": " + std::strerror(errno);
        return false;
    }
    path_ = stateFolder + "/" + GamesName;
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
        if (mkdirat(state, GamesName, 0700) != 0 && errno != EEXIST) break;
        fd_ = openat(state, GamesName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            struct stat info {};
            fstatat(state, GamesName, &info, AT_SYMLINK_NOFOLLOW);
            told_.push_back(
                Told(PrintableText(path_, 200),
                     std::string("is ") + Kind(info.st_mode) + ", not a folder of games",
                     RenameAside(state, GamesName)));
        }
    }
    if (fd_ < 0) {
        problem = "cannot use " + PrintableText(path_, 200) + ": " + std::strerror(errno);
        close(state);
        return false;
    }
    TakeOldGameFrom(state, stateFolder);
    close(state);
    return true;
}

// TakeOldGameFrom moves the game kept in `stateFolder`/game before there
// were recent games into the folder; what is there and no game is set aside.
void GamesFolder::TakeOldGameFrom(int state, const std::string& stateFolder) {
    struct stat info {};
    if (fstatat(state, OldGameName, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    const std::string shown = PrintableText(stateFolder + "/" + OldGameName, 200);
    if (!S_ISREG(info.st_mode)) {
        told_.push_back(Told(shown, NoFile(info.st_mode), RenameAside(state, OldGameName)));
        return;
    }
    const int fd = OpenEntry(state, OldGameName, O_RDONLY);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // an older torvel is playing it
        close(fd);
        return;
    }
    GameSummary summary;
    size_t inputs = 0;
    const std::string why = Judge(fd, shown, false, summary, &inputs);
    if (!why.empty()) {
        told_.push_back(Told(shown, NoGame(why), RenameAside(state, OldGameName)));
    } else if (inputs == 0) {
        unlinkat(state, OldGameName, 0);  // a new game's header, no key: nothing to keep
    } else if (renameat2(state, OldGameName, fd_, NewName(info.st_mtime).c_str(),
                         RENAME_NOREPLACE) == 0) {
        fsync(fd_);
        fsync(state);
    }
    close(fd);
}

void GamesFolder::TakeTold(std::vector<std::string>& told) {
    told.insert(told.end(), told_.begin(), told_.end());
    told_.clear();
}

std::vector<RecentGame> GamesFolder::Games(bool summarize, std::vector<std::string>& told) {
    TakeTold(told);
    RemoveLeftOvers(fd_);
    std::vector<RecentGame> games;
    for (const std::string& name : GameNames(fd_)) {
        const std::string shown = PrintableText(path_ + "/" + name, 200);
        struct stat info {};
        if (fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode)) {
            told.push_back(SetAside(name, NoFile(info.st_mode)));
            continue;
        }
        const int fd = OpenEntry(fd_, name, O_RDONLY);
        if (fd < 0) continue;
        RecentGame game;
        game.Name = name;
        game.Played = info.st_mtim;
        // A game another torvel is writing is its own: it is read only
        // between its keys' writes, and is never judged.
        const bool inPlay = flock(fd, LOCK_SH | LOCK_NB) != 0;
        const std::string why = inPlay ? "" : Judge(fd, shown, summarize, game.Summary);
        close(fd);
        if (inPlay) game.Summary.Problem = "being played in another torvel";
        if (!why.empty()) {
            told.push_back(SetAside(name, NoGame(why)));
            continue;
        }
        games.push_back(std::move(game));
    }
    std::sort(games.begin(), games.end(), PlayedLater<RecentGame>);
    return games;
}

std::string GamesFolder::SetAside(const std::string& name, const std::string& what) {
    return Told(PrintableText(path_ + "/" + name, 200), what, RenameAside(fd_, name));
}

std::string GamesFolder::NewName(time_t began) const {
    tm local{};
    localtime_r(&began, &local);
    char stamp[64];
    strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    for (int n = 1;; ++n) {
        const std::string name =
            std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + GameSuffix;
        if (!Taken(fd_, name)) return name;
    }
}

bool GamesFolder::Forget(const std::string& name, std::string& problem) {
    const std::string shown = PrintableText(path_ + "/" + name, 200);
    const int fd = OpenEntry(fd_, name, O_RDONLY);
    if (fd < 0) {
        problem = "cannot remove " + shown + ": " + std::strerror(errno);
        return false;
    }
    bool done = false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        problem = "cannot remove " + shown + ": another torvel is playing it";
    } else if (unlinkat(fd_, name.c_str(), 0) != 0) {
        problem = "cannot remove " + shown + ": " + std::strerror(errno);
    } else {
        fsync(fd_);
        done = true;
    }
    close(fd);
    return done;
}

void GamesFolder::KeepRecent(const std::string& playing) {
    std::vector<RecentGame> entries;
    for (const std::string& name : GameNames(fd_)) {
        struct stat info {};
        if (name == playing || fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        entries.push_back({name, info.st_mtim, {}});
    }
    if (entries.size() + 1 <= RecentGamesKept) return;
    std::sort(entries.begin(), entries.end(), PlayedLater<RecentGame>);
    for (size_t i = RecentGamesKept - 1; i < entries.size(); ++i) {
        const int fd = OpenEntry(fd_, entries[i].Name, O_RDONLY);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(fd_, entries[i].Name.c_str(), 0);
        close(fd);
    }
    fsync(fd_);
}
