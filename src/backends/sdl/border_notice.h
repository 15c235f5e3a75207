// BorderNotice: a notice (a refusal, a king taken, a screenshot saved, a
// recording that stopped) written in the black border beside the picture,
// in the game's stroked font, so that it is seen in fullscreen too. The
// picture itself is never drawn over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/window_picture.h"

// NoticeLayout: where a notice goes in a drawable and how it is written:
// its lines, the top-left corner of the first line's cell, Units pixels for
// each unit of the font, and the block's size. No lines: there is no room.
struct NoticeLayout {
    std::vector<std::string> Lines;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    double Units = 0;
};

// LayOutNotice places `text` in the border of a drawable of width x height
// pixels around picture `p`: in the band right of the picture, from the
// height of the game's own message row down (`messageRow`, in screen
// pixels), when that band is wide enough, else under the picture. The text is as large as the
// panel's, shrunk to fit where needed, wrapped at spaces (a word too long for a line is broken) and
// cut with "..." when even the smallest size does not fit.
NoticeLayout LayOutNotice(const std::string& text, const Picture& p, int width, int height,
                          int messageRow);

class BorderNotice {
  public:
    // The top of the game's message row on its screen, which the side
    // band's notice starts level with (the screen's layout is the game's:
    // the program tells it).
    void SetMessageRow(int y) {
        messageRow_ = y;
        width_ = -1;  // laid out anew
    }

    // Draw writes `text` in colour `ink` over black `black` (pixels of four
    // 8-bit channels) into a surface of width x height pixels, `pitch` bytes
    // a row, around picture `p`, whose border is black already. Returns the
    // layout used.
    const NoticeLayout& Draw(const std::string& text, const Picture& p, uint32_t ink,
                             uint32_t black, uint32_t* pixels, int pitch, int width, int height);

  private:
    void Render();

    // The text and place the layout and coverage below were made for.
    std::string text_;
    Picture picture_ = {0, 0, 0, 0};
    int width_ = -1, height_ = -1;
    int messageRow_ = 0;
    NoticeLayout layout_;
    std::vector<uint8_t> coverage_;  // layout_.Width x layout_.Height, 0..255
};
