// The window's surface: the screen scaled into it and the black border
// around, with the notice written there.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "backends/sdl/sdl_window.h"
#include "backends/sdl/window_picture.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

void StorePixel(uint8_t* at, int bytes, Uint32 value) {
    switch (bytes) {
        case 4:
            std::memcpy(at, &value, 4);
            break;
        case 2: {
            auto v = static_cast<Uint16>(value);
            std::memcpy(at, &v, 2);
            break;
        }
        case 3:
            std::memcpy(at, &value, 3);
            break;  // the low three bytes, as SDL stores them
        default:
            *at = static_cast<uint8_t>(value);
            break;
    }
}

// FourChannels: whether a surface's pixels are 32 bits of four 8-bit
// channels, which the sharp scaling blends byte by byte.
bool FourChannels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32 &&
           SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
}

// Margins: the parts of the surface around the picture, as up to four bands
// (those of no size left out); returns how many.
int Margins(const SDL_Surface* surface, const Picture& p, SDL_Rect bands[4]) {
    const SDL_Rect all[4] = {
        {0, 0, surface->w, p.Top},
        {0, p.Top + p.Height, surface->w, surface->h - p.Top - p.Height},
        {0, p.Top, p.Left, p.Height},
        {p.Left + p.Width, p.Top, surface->w - p.Left - p.Width, p.Height},
    };
    int n = 0;
    for (const SDL_Rect& band : all) {
        if (band.w > 0 && band.h > 0) bands[n++] = band;
    }
    return n;
}

// DrawWhole paints the screen pixels of `part` into a surface of any pixel
// format, each a block of p.Multiple() x p.Multiple() pixels. Only what lies
// inside the surface is drawn, for a window smaller than the screen; returns
// the surface pixels drawn.
Area DrawWhole(SDL_Surface* surface, const Picture& p, const Uint32 colours[16], const Area& part) {
    const GraphicsState& screen = Graphics();
    const int scale = std::max(1, p.Multiple());
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int x0 = std::max(0, p.Left + part.Left * scale);
    const int x1 = std::min(surface->w, p.Left + part.Right * scale);
    const int y0 = std::max(0, p.Top + part.Top * scale);
    const int y1 = std::min(surface->h, p.Top + part.Bottom * scale);
    if (x0 >= x1 || y0 >= y1) return {};
    for (int y = y0; y < y1;) {
        const int sy = (y - p.Top) / scale;
        const uint8_t* source = screen.Pixels[sy];
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = x0; x < x1; ++x) {
            StorePixel(row + x * bytes, bytes, colours[source[(x - p.Left) / scale] & 15]);
        }
        // The other rows of this source row are copies of the first.
        const int last = std::min(y1, p.Top + (sy + 1) * scale);
        for (int copy = y + 1; copy < last; ++copy) {
            std::memcpy(pixels + static_cast<ptrdiff_t>(copy) * surface->pitch + x0 * bytes,
                        row + x0 * bytes, static_cast<size_t>(x1 - x0) * bytes);
        }
        y = last;
    }
    return {x0, y0, x1, y1};
}

// Clip: the part of `a` inside `band`.
Area Clip(const Area& a, const SDL_Rect& band) {
    return {std::max(a.Left, band.x), std::max(a.Top, band.y), std::min(a.Right, band.x + band.w),
            std::min(a.Bottom, band.y + band.h)};
}

SDL_Rect RectOf(const Area& a) {
    return {a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top};
}

}  // namespace

// Show sends the window what changed since the last frame: the whole
// surface, border and all, when the surface was replaced, the picture moved
// or its colours changed; otherwise the screen rows that changed, drawn over
// the columns that changed, and nothing when nothing did. Returns whether a
// frame was sent.
bool SdlWindow::Show() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return false;
    const GraphicsState& screen = Graphics();
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    const bool whole = !ShowsOn(surface, p) || screen.BackgroundColour != shown_.Background;
    Area parts[MaxParts];
    const int count = whole ? 1 : ChangedParts(parts);
    if (whole) parts[0] = WholeScreen;
    if (count == 0) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    Uint32 colours[16];
    for (int v = 0; v < 16; ++v) {
        const Rgb c = ShownColour(v, screen.BackgroundColour);
        colours[v] = SDL_MapRGB(surface->format, c.R, c.G, c.B);
    }
    SDL_Rect rects[MaxParts];
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        const Area drawn =
            FourChannels(surface)
                ? scaler_.Draw(screen.Pixels, colours, p, static_cast<Uint32*>(surface->pixels),
                               surface->pitch, surface->w, surface->h, parts[i])
                : DrawWhole(surface, p, colours, parts[i]);
        if (!drawn.Empty()) rects[sent++] = RectOf(drawn);
    }
    if (whole) PaintBorder(surface, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    for (int i = 0; i < count; ++i) {
        const size_t row = sizeof shown_.Screen[0];
        std::memcpy(shown_.Screen[parts[i].Top], screen.Pixels[parts[i].Top],
                    row * static_cast<size_t>(parts[i].Bottom - parts[i].Top));
    }
    shown_.Surface = surface;
    shown_.Width = surface->w;
    shown_.Height = surface->h;
    shown_.Format = surface->format->format;
    shown_.Place = p;
    shown_.Background = screen.BackgroundColour;
    shown_.Valid = true;
    if (whole) return SDL_UpdateWindowSurface(window_) == 0;
    return sent > 0 && SDL_UpdateWindowSurfaceRects(window_, rects, sent) == 0;
}

// ShowsOn: whether the picture last shown is on this surface, in this place.
bool SdlWindow::ShowsOn(const SDL_Surface* surface, const Picture& p) const {
    const Picture& q = shown_.Place;
    return shown_.Valid && surface == shown_.Surface && surface->w == shown_.Width &&
           surface->h == shown_.Height && surface->format->format == shown_.Format &&
           p.Width == q.Width && p.Height == q.Height && p.Left == q.Left && p.Top == q.Top;
}

// ChangedParts finds the screen's parts that differ from what the window
// shows: runs of changed rows (those a few rows apart as one), each over the
// columns changed in it; at most MaxParts, the last taking in the rest.
int SdlWindow::ChangedParts(Area parts[MaxParts]) const {
    constexpr int Gap = 8;  // rows between two parts below which they are one
    const GraphicsState& screen = Graphics();
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        const uint8_t* now = screen.Pixels[y];
        const uint8_t* was = shown_.Screen[y];
        if (std::memcmp(now, was, ScreenWidth) == 0) continue;
        int left = 0, right = ScreenWidth;
        while (now[left] == was[left]) ++left;
        while (now[right - 1] == was[right - 1]) --right;
        if (count > 0 && (y - parts[count - 1].Bottom < Gap || count == MaxParts)) {
            Area& last = parts[count - 1];
            last = {std::min(last.Left, left), last.Top, std::max(last.Right, right), y + 1};
        } else {
            parts[count++] = {left, y, right, y + 1};
        }
    }
    return count;
}

// Resend sends the window the picture it already has (after an exposure),
// or the whole anew when the surface has changed since.
void SdlWindow::Resend() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    if (!ShowsOn(surface, PlacePicture(surface->w, surface->h, ScalingFor(surface)))) {
        Show();
        return;
    }
    SDL_UpdateWindowSurface(window_);
}

// ShowBorder writes the border's notice anew, over the picture last shown,
// so that a notice that comes or goes while the game draws shows no
// half-drawn screen: the old notice's box made black, the new one written,
// and only those boxes sent.
void SdlWindow::ShowBorder() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    if (!ShowsOn(surface, p)) {
        Show();  // nothing shown there yet: the whole, border and all
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const Area before = noticeBox_;
    if (!before.Empty()) {
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        SDL_Rect bands[4];
        for (int i = 0, n = Margins(surface, p, bands); i < n; ++i) {
            const SDL_Rect clear = RectOf(Clip(before, bands[i]));
            if (clear.w > 0 && clear.h > 0) SDL_FillRect(surface, &clear, black);
        }
    }
    WriteNotice(surface, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect rects[2];
    int n = 0;
    for (const Area& box : {before, noticeBox_}) {
        if (!box.Empty()) rects[n++] = RectOf(box);
    }
    if (n > 0) SDL_UpdateWindowSurfaceRects(window_, rects, n);
}

Scaling SdlWindow::ScalingFor(const SDL_Surface* surface) const {
    return FourChannels(surface) ? scaling_ : Scaling::WholeMultiples;
}

// PaintBorder paints black the parts of the surface around the picture, with
// the notice, if any, where there is room for it.
void SdlWindow::PaintBorder(SDL_Surface* surface, const Picture& p) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bands[4];
    for (int i = 0, n = Margins(surface, p, bands); i < n; ++i) {
        SDL_FillRect(surface, &bands[i], black);
    }
    WriteNotice(surface, p);
}

// WriteNotice writes the border's notice, if any, over black, and keeps
// where it went.
void SdlWindow::WriteNotice(SDL_Surface* surface, const Picture& p) {
    noticeBox_ = {};
    const std::string text = BorderText();
    if (text.empty() || !FourChannels(surface)) return;
    const Uint32 ink = SDL_MapRGB(surface->format, 255, 255, 255);
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const NoticeLayout& l = border_.Draw(text, p, ink, black, static_cast<Uint32*>(surface->pixels),
                                         surface->pitch, surface->w, surface->h);
    if (l.Lines.empty()) return;
    noticeBox_ =
        Clip({l.Left, l.Top, l.Left + l.Width, l.Top + l.Height}, {0, 0, surface->w, surface->h});
}
