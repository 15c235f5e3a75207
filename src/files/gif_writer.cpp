// The animated GIF, encoded by giflib.
#include "files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/replacing_write.h"
#include "platform/palette.h"

namespace {

// A screen's time in the GIF's centiseconds, at most what the format holds.
constexpr int LongestDelay = 65535;

// Carries both arguments through the untyped context pointer of WriteReplacing to EncodeGif.
// Frames is only a reference, so the caller's frames must live until the write returns.
struct Animation {
    const ScreenFrames& Frames;
    int Scale;
};

// giflib hands back in UserData the FILE* given to EGifOpen, and notices a short write by
// comparing the returned count with `length`.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    FILE* file = static_cast<FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), file));
}

// Changed: the smallest rectangle holding every pixel where `now` differs
// from `before`; a 1 x 1 one at the corner when none does (a GIF's image
// holds at least one pixel).
struct Rectangle {
    int Left, Top, Width, Height;
};
Rectangle Changed(const ShownScreen& before, const ShownScreen& now) {
    // The bounds start inside out, so the first differing row sets all four, and `bottom` stays -1
    // when no row differs.
    int top = ScreenHeight, bottom = -1, left = ScreenWidth, right = -1;
    for (int y = 0; y < ScreenHeight; ++y) {
        if (std::memcmp(before.Index[y], now.Index[y], ScreenWidth) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        // Neither scan of the row needs a bound: memcmp has just found a differing pixel, which
        // stops both.
        int x = 0;
        while (before.Index[y][x] == now.Index[y][x]) ++x;
        left = std::min(left, x);
        x = ScreenWidth - 1;
        while (before.Index[y][x] == now.Index[y][x]) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) return {0, 0, 1, 1};
    // `right` and `bottom` are inclusive: columns 10 to 12 give a width of 3.
    return {left, top, right + 1 - left, bottom + 1 - top};
}

// The result is false in every case, so a caller can report and fail in one return statement.
bool Failed(int code, char* reason, size_t reasonSize) {
    std::snprintf(reason, reasonSize, "GIF encoding failed: %s", GifErrorString(code));
    return false;
}

// PutLoop: the application extension that makes viewers loop for ever.
bool PutLoop(GifFileType* gif) {
    static const GifByteType Name[] = "NETSCAPE2.0";
    const GifByteType loop[3] = {1, 0, 0};  // sub-block 1: repeat count 0, for ever
    // The name's 11 bytes go out without the terminating zero.
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, Name) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// PutScreen writes the rectangle `r` of `screen`, scaled, shown for
// `centiseconds`, over what is there.
bool PutScreen(GifFileType* gif, const ShownScreen& screen, Rectangle r, int scale,
               int centiseconds, std::vector<GifByteType>& row) {
    GraphicsControlBlock control{};
    // Each image stays on the canvas, since the next one may redraw only a small rectangle of it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(centiseconds, 0, LongestDelay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
            GIF_OK ||
        EGifPutImageDesc(gif, r.Left * scale, r.Top * scale, r.Width * scale, r.Height * scale,
                         false, nullptr) != GIF_OK)
        return false;
    // The buffer is shared between screens, but the rectangle's width differs from one to the
    // next.
    row.resize(static_cast<size_t>(r.Width * scale));
    for (int y = r.Top; y < r.Top + r.Height; ++y) {
        // Each pixel becomes `scale` equal bytes: at scale 3, x = 2 fills bytes 6 to 8. Writing
        // the finished row `scale` times then stretches it downwards.
        for (int x = 0; x < r.Width; ++x)
            std::fill_n(row.begin() + x * scale, scale, screen.Index[y][r.Left + x]);
        for (int copy = 0; copy < scale; ++copy) {
            if (EGifPutLine(gif, row.data(), static_cast<int>(row.size())) != GIF_OK) return false;
        }
    }
    return true;
}

bool EncodeGif(FILE* file, void* context, char* reason, size_t reasonSize) {
    const Animation& animation = *static_cast<const Animation*>(context);
    int code = 0;
    GifFileType* gif = EGifOpen(file, WriteToFile, &code);
    if (gif == nullptr) return Failed(code, reason, reasonSize);
    // The version goes out with the screen descriptor, so it is chosen before that; the extensions
    // used here need GIF89a.
    EGifSetGifVersion(gif, true);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {Palette[i].R, Palette[i].G, Palette[i].B};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    const int scale = animation.Scale;
    bool ok =
        map != nullptr &&
        EGifPutScreenDesc(gif, ScreenWidth * scale, ScreenHeight * scale, 4, 0, map) == GIF_OK &&
        PutLoop(gif);
    // giflib keeps its own copy of the map, and freeing a null one does nothing.
    GifFreeMapObject(map);
    auto before = std::make_unique<ShownScreen>();
    auto now = std::make_unique<ShownScreen>();
    std::vector<GifByteType> row;
    for (size_t i = 0; ok && i < animation.Frames.Count(); ++i) {
        animation.Frames.Unpack(i, *now);
        // For the first screen `before` holds nothing to compare with. A later screen equal to its
        // predecessor still gets a 1 x 1 image, which carries its time.
        const Rectangle r =
            i == 0 ? Rectangle{0, 0, ScreenWidth, ScreenHeight} : Changed(*before, *now);
        ok = PutScreen(gif, *now, r, scale, animation.Frames.Centiseconds(i), row);
        // The screen just written becomes the one to compare with; the other buffer is wholly
        // overwritten by the next Unpack.
        std::swap(before, now);
    }
    // Read before closing, which frees `gif`.
    if (!ok) code = gif->Error;
    int closed = 0;
    // Closing also writes the GIF's trailer, so its failure fails the file, but an earlier error
    // keeps its own code. The FILE itself stays open for WriteReplacing.
    if (EGifCloseFile(gif, &closed) != GIF_OK && ok) {
        ok = false;
        code = closed;
    }
    return ok || Failed(code, reason, reasonSize);
}

}  // namespace

bool WriteScreensGif(const char* path, const ScreenFrames& frames, int scale, std::string& error) {
    // Refused before WriteReplacing starts, so no temporary file is made.
    if (frames.Count() == 0 || scale < 1 || scale > MaxGifScale) {
        error = std::string("cannot write ") + path +
                (frames.Count() == 0 ? ": no screen to animate" : ": the scale is out of range");
        return false;
    }
    Animation animation{frames, scale};
    return WriteReplacing(path, EncodeGif, &animation, error);
}
