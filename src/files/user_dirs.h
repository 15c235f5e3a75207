// The freedesktop user-dirs settings (user-dirs.dirs), read as data: lines of
// NAME="VALUE" where the value is an absolute path or starts with $HOME.
// Nothing in the file is run or expanded except a leading $HOME.
#pragma once

#include <string>
#include <string_view>

// FindUserDir looks up `name` (e.g. "XDG_PICTURES_DIR") in the text of a
// user-dirs.dirs file. The last acceptable line for the name wins, as when
// a shell reads the file. A value is taken from double quotes (a backslash
// takes the next character as it is) or, unquoted, up to a blank or '#'.
// Refused: a relative path, any '$' but a leading "$HOME" (followed by '/'
// or nothing), a backquote, a NUL byte, an unclosed quote, anything but a
// comment after the value, and $HOME when `home` is not an absolute path.
// Returns true with the folder, without trailing slashes, in `folder`.
bool FindUserDir(std::string_view text, std::string_view name, std::string_view home,
                 std::string& folder);

// ScreenshotFolder: where screenshots go. The pictures folder of
// `configHome`/user-dirs.dirs (configHome is $XDG_CONFIG_HOME when that is
// an absolute path, else $HOME/.config), if it names one that exists;
// otherwise the current folder. Either argument may be null.
std::string ScreenshotFolder(const char* xdgConfigHome, const char* home);

// StateFolder: where torvel keeps what it has to keep between runs (the game
// being played): `xdgStateHome`/torvel when that is an absolute path, else
// $HOME/.local/state/torvel; empty when neither is known.
std::string StateFolder(const char* xdgStateHome, const char* home);

// MakeStateFolder makes `folder` and any parents missing, each readable by
// its owner alone (mode 0700) as the base directory rules ask;
// false with why in `problem` when it is not a folder that can be used.
bool MakeStateFolder(const std::string& folder, std::string& problem);
