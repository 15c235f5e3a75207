// The window's place between runs: where the player last left it and at what
// size, kept as one short line in the state folder's file "window".
#pragma once

#include <string>

struct WindowPlace {
    int X = 0, Y = 0;           // the top-left corner of its frame, on the desktop
    int Width = 0, Height = 0;  // its inside, in the desktop's units
    bool Maximised = false;     // it was maximised (the size is the one it had before)
    bool operator==(const WindowPlace&) const = default;
};

// ReadWindowPlace reads the place kept in `folder`; false when there is none
// or it is no place of ours (not a regular file, a symbolic link, another
// format, numbers out of range): the window then opens as it would the first
// time.
bool ReadWindowPlace(const std::string& folder, WindowPlace& place);

// WriteWindowPlace keeps `place` in `folder`: written whole to a new file
// beside the old one and renamed over it, so that a failure leaves the old
// place or the new, never a part. A symbolic link or anything but a regular
// file in its place is left as it is (false, with why in `problem`).
bool WriteWindowPlace(const std::string& folder, const WindowPlace& place, std::string& problem);

// WindowPlaceText and ParseWindowPlace: the file's one line, both ways.
std::string WindowPlaceText(const WindowPlace& place);
bool ParseWindowPlace(const std::string& text, WindowPlace& place);
