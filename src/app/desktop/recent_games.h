// GamesFolder: the recent games the window keeps, one file each, in the
// folder games/ of its state folder ($XDG_STATE_HOME/torvel/games). A game
// is a recording (script/recording.h) named after when it began,
// "YYYY-MM-DD-HHMMSS.torvel"; the most recently played comes first.
//
// The folder is the program's own, but what lies in it may not be: every
// name is opened under the folder (openat) without following a symbolic
// link, and an entry named like a game that is not one of ours (a link, a
// folder, a FIFO, a game of a newer Torvel, a file that does not read as a
// game) is set aside under a name of its own ("NAME.set-aside"), never
// written, and told once.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/desktop/game_summary.h"

// The most games kept: a new game beyond them removes the least recently
// played.
constexpr size_t RecentGamesKept = 50;

struct RecentGame {
    std::string Name;   // the file's name in the folder
    timespec Played{};  // when it was last written
    GameSummary Summary;
};

class GamesFolder {
  public:
    GamesFolder() = default;
    GamesFolder(const GamesFolder&) = delete;
    GamesFolder& operator=(const GamesFolder&) = delete;
    ~GamesFolder();

    // Open opens (making it when missing, mode 0700) the folder games/ of
    // `stateFolder`. A game the window kept before there were recent games
    // (`stateFolder`/game) becomes the most recent one.
    bool Open(const std::string& stateFolder, std::string& problem);
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Games: the games, most recently played first, each summarised
    // (`summarize`) or only checked to be ours. What is set aside on the
    // way is told in `told`, one line each; what a torvel killed while it
    // wrote a game left behind is removed.
    std::vector<RecentGame> Games(bool summarize, std::vector<std::string>& told);
    // TakeTold adds to `told` what Open set aside, once.
    void TakeTold(std::vector<std::string>& told);
    // SetAside renames the entry `name` to a name no entry has, and gives the
    // line that tells it (`what` it is: "is a FIFO, not a game of Torvel").
    std::string SetAside(const std::string& name, const std::string& what);
    // NewName: a name for a game begun at `began` that no entry has yet.
    std::string NewName(time_t began) const;
    // Forget removes the game `name`, unless another torvel is playing it.
    bool Forget(const std::string& name, std::string& problem);
    // KeepRecent removes the least recently played games beyond
    // RecentGamesKept, except `playing`.
    void KeepRecent(const std::string& playing);

  private:
    void TakeOldGameFrom(int state, const std::string& stateFolder);

    int fd_ = -1;
    std::string path_;
    std::vector<std::string> told_;  // what Open set aside, told with the first Games
};

// IsGameName: the name is one the folder's games have ("....torvel", not
// hidden).
bool IsGameName(const std::string& name);
