// BorderNotice. The strokes are drawn antialiased, as wide as the game's own
// lines appear at the picture's scale: each pixel is covered by how far its
// middle lies from the nearest stroke.
#include "backends/sdl/border_notice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "backends/sdl/screen_scaler.h"
#include "platform/graphics.h"
#include "platform/stroked_font.h"

namespace {

// The panel's texts: size 2, in screen pixels a unit.
constexpr double PanelUnits = 2.0 * TriplexFace::ScaleNumerator / TriplexFace::ScaleDenominator;
constexpr double SmallestUnits = 0.5;  // pixels per unit, the smallest size written
constexpr int CellUnits = TriplexFace::CellHeight;
constexpr int LineGapUnits = 8;       // between the cells of two lines
constexpr int SmallestSideBand = 96;  // the band right of the picture, in pixels
const char Ellipsis[] = "...";

int AdvanceUnits(const std::string& text) {
    return TriplexFace::Advance(text.c_str());
}

// Wrap breaks `text` into lines at most `units` wide, at spaces where it can.
std::vector<std::string> Wrap(const std::string& text, int units) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (AdvanceUnits(joined) <= units) {
            line = joined;
            continue;
        }
        // A word longer than a line goes over as many lines as it needs,
        // from the end of the line so far, broken after a space or hyphen
        // or before a slash (a path's parts) where one fits.
        if (AdvanceUnits(word) > units) {
            word = joined;
        } else if (!line.empty()) {
            lines.push_back(line);
        }
        line.clear();
        while (AdvanceUnits(word) > units) {
            size_t fit = 1;
            while (fit < word.size() && AdvanceUnits(word.substr(0, fit + 1)) <= units) ++fit;
            const size_t after = word.find_last_of(" -", fit - 1);
            const size_t before = word.find_last_of('/', fit - 1);
            size_t cut = after != std::string::npos ? after + 1 : 0;
            if (before != std::string::npos && before > cut) cut = before;
            if (2 * cut >= fit) fit = cut;  // not for a sliver of a line
            std::string part = word.substr(0, fit);
            while (!part.empty() && part.back() == ' ') part.pop_back();
            lines.push_back(part);
            word.erase(0, fit);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int BlockUnits(size_t lines) {
    return static_cast<int>(lines) * (CellUnits + LineGapUnits) - LineGapUnits;
}

// Cut keeps the lines that fit `rows` and ends the last one with "...".
void Cut(std::vector<std::string>& lines, size_t rows, int units) {
    lines.resize(rows);
    std::string& last = lines.back();
    while (!last.empty() && AdvanceUnits(last + Ellipsis) > units) last.pop_back();
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += Ellipsis;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

NoticeLayout LayOutNotice(const std::string& text, const Picture& p, int width, int height,
                          int messageRow) {
    NoticeLayout layout;
    if (text.empty() || p.Width <= 0) return layout;
    const double scale = static_cast<double>(p.Width) / ScreenWidth;
    const int margin = std::max(6, static_cast<int>(std::lround(6 * scale)));
    const int side = std::min(p.Left, width - p.Left - p.Width);
    const int below = height - p.Top - p.Height;
    // The room: left, top, right, bottom; the first line wants to be at `want`.
    int left, top, right, bottom, want;
    if (side >= SmallestSideBand) {
        left = p.Left + p.Width + margin;
        right = width - margin;
        top = std::max(0, p.Top) + margin;
        bottom = std::min(height, p.Top + p.Height) - margin;
        want = p.Top + static_cast<int>(std::lround(messageRow * scale));
    } else {
        left = margin;
        right = width - margin;
        top = p.Top + p.Height + margin / 2;
        bottom = height - margin / 2;
        want = top;
        if (below <= 0) return layout;
    }
    const int roomWidth = right - left, roomHeight = bottom - top;
    for (double units = PanelUnits * scale;; units = std::max(SmallestUnits, units * 0.9)) {
        const int lineUnits = static_cast<int>(roomWidth / units);
        const int rows =
            static_cast<int>((roomHeight / units + LineGapUnits) / (CellUnits + LineGapUnits));
        if (rows < 1 || lineUnits < AdvanceUnits("MMM")) {
            if (units > SmallestUnits) continue;
            return layout;  // no room even for one short line
        }
        std::vector<std::string> lines = Wrap(text, lineUnits);
        if (lines.size() > static_cast<size_t>(rows)) {
            if (units > SmallestUnits) continue;
            Cut(lines, static_cast<size_t>(rows), lineUnits);
        }
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, AdvanceUnits(line));
        layout.Units = units;
        layout.Width = static_cast<int>(std::ceil(widest * units));
        layout.Height = static_cast<int>(std::ceil(BlockUnits(lines.size()) * units));
        // Beside the picture the lines start at its edge; under it, centred.
        layout.Left = side >= SmallestSideBand ? left : left + (roomWidth - layout.Width) / 2;
        layout.Top = std::max(top, std::min(want, bottom - layout.Height));
        layout.Lines = std::move(lines);
        return layout;
    }
}

void BorderNotice::Render() {
    const NoticeLayout& l = layout_;
    coverage_.assign(static_cast<size_t>(l.Width) * static_cast<size_t>(l.Height), 0);
    // The strokes as wide as the game's lines at this size: a screen pixel
    // for PanelUnits, never under one pixel.
    const double half = std::max(1.0, l.Units / PanelUnits) / 2;
    auto stroke = [&](double ax, double ay, double bx, double by) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half - 1)));
        const int x1 =
            std::min(l.Width - 1, static_cast<int>(std::ceil(std::max(ax, bx) + half + 1)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half - 1)));
        const int y1 =
            std::min(l.Height - 1, static_cast<int>(std::ceil(std::max(ay, by) + half + 1)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = SegmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by);
                const double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
                uint8_t& c = coverage_[static_cast<size_t>(y) * static_cast<size_t>(l.Width) +
                                       static_cast<size_t>(x)];
                c = std::max(c, static_cast<uint8_t>(std::lround(cover * 255)));
            }
        }
    };
    for (size_t n = 0; n < l.Lines.size(); ++n) {
        const double top = static_cast<double>(n) * (CellUnits + LineGapUnits) * l.Units;
        TriplexFace::WalkStrokes(l.Lines[n].c_str(), [&](int ax, int ay, int bx, int by) {
            stroke(ax * l.Units, top + ay * l.Units, bx * l.Units, top + by * l.Units);
        });
    }
}

const NoticeLayout& BorderNotice::Draw(const std::string& text, const Picture& p, uint32_t ink,
                                       uint32_t black, uint32_t* pixels, int pitch, int width,
                                       int height) {
    if (text != text_ || p.Width != picture_.Width || p.Left != picture_.Left ||
        p.Top != picture_.Top || width != width_ || height != height_) {
        text_ = text;
        picture_ = p;
        width_ = width;
        height_ = height;
        layout_ = LayOutNotice(text, p, width, height, messageRow_);
        if (!layout_.Lines.empty()) Render();
    }
    const NoticeLayout& l = layout_;
    for (int y = 0; y < l.Height; ++y) {
        const int sy = l.Top + y;
        if (sy < 0 || sy >= height) continue;
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(sy) * pitch);
        const bool besidePicture = sy >= p.Top && sy < p.Top + p.Height;
        for (int x = 0; x < l.Width; ++x) {
            const int sx = l.Left + x;
            if (sx < 0 || sx >= width) continue;
            if (besidePicture && sx >= p.Left && sx < p.Left + p.Width) continue;
            const uint8_t c = coverage_[static_cast<size_t>(y) * static_cast<size_t>(l.Width) +
                                        static_cast<size_t>(x)];
            if (c != 0) row[sx] = ScreenScaler::Mix(black, ink, (c * 256u + 127) / 255);
        }
    }
    return l;
}
