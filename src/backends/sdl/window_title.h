// What the torvel window's title says.
#pragma once

#include <string>

// The dash between "Torvel" and a notice: an em dash, in UTF-8.
inline constexpr char TitleDash[] = " \xE2\x80\x94 ";

// ComposeTitle gives the title: "Torvel", " (sound off)" while the sound is
// off, then the dash and the game's notice, if any: `brief` while it lasts,
// else `standing`. A desktop message (a screenshot saved, or not) is the
// whole title while it lasts: `message`, when not empty, stands for
// whichever came last of a desktop message (`messageIsTitle`) and a brief
// notice.
std::string ComposeTitle(bool muted, const std::string& standing, const std::string& message,
                         bool messageIsTitle);

// DroppedKeysMessage: the desktop message telling that `count` (at least 1)
// keys or clicks typed ahead found the window's queue full and were dropped.
std::string DroppedKeysMessage(int count);
