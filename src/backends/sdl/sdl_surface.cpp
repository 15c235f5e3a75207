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

// DrawWhole paints the screen into a surface of any pixel format, each
// screen pixel a block of p.Multiple() x p.Multiple() pixels. Only the part
// inside the surface is drawn, for a window smaller than the screen.
void DrawWhole(SDL_Surface* surface, const Picture& p, const Uint32 colours[16]) {
    const GraphicsState& screen = Graphics();
    const int scale = std::max(1, p.Multiple());
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int x0 = std::max(0, p.Left), x1 = std::min(surface->w, p.Left + p.Width);
    const int y0 = std::max(0, p.Top), y1 = std::min(surface->h, p.Top + p.Height);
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
}

}  // namespace

void SdlWindow::Show() {
    if (window_ == nullptr) return;
    // The surface is fetched anew each time: a resize replaces it.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    Paint(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

// ShowBorder repaints the border alone, over the picture last shown, so that
// a notice that comes or goes while the game draws shows no half-drawn screen.
void SdlWindow::ShowBorder() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    PaintBorder(surface, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect bands[4];
    const int n = Margins(surface, p, bands);
    if (n > 0) SDL_UpdateWindowSurfaceRects(window_, bands, n);
}

Scaling SdlWindow::ScalingFor(const SDL_Surface* surface) const {
    return FourChannels(surface) ? scaling_ : Scaling::WholeMultiples;
}

// Paint paints the screen and the border into the (locked) surface.
void SdlWindow::Paint(SDL_Surface* surface) {
    const GraphicsState& screen = Graphics();
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    Uint32 colours[16];
    for (int v = 0; v < 16; ++v) {
        Rgb c = ShownColour(v, screen.BackgroundColour);
        colours[v] = SDL_MapRGB(surface->format, c.R, c.G, c.B);
    }
    if (FourChannels(surface)) {
        scaler_.Draw(screen.Pixels, colours, p, static_cast<Uint32*>(surface->pixels),
                     surface->pitch, surface->w, surface->h);
    } else {
        DrawWhole(surface, p, colours);
    }
    PaintBorder(surface, p);
}

// PaintBorder paints black the parts of the surface around the picture, with
// the notice, if any, where there is room for it.
void SdlWindow::PaintBorder(SDL_Surface* surface, const Picture& p) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bands[4];
    for (int i = 0, n = Margins(surface, p, bands); i < n; ++i) {
        SDL_FillRect(surface, &bands[i], black);
    }
    const std::string text = BorderText();
    if (text.empty() || !FourChannels(surface)) return;
    const Uint32 ink = SDL_MapRGB(surface->format, 255, 255, 255);
    border_.Draw(text, p, ink, black, static_cast<Uint32*>(surface->pixels), surface->pitch,
                 surface->w, surface->h);
}
