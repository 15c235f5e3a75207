// draw_web_icons: the page's icons and its web app manifest, at build time.
// The icons are the knight of knight_icon.h: 192 and 512 pixels square, and
// a maskable one of 512 whose knight keeps inside the middle circle that
// any mask leaves (four fifths of its width), on the square's colour. The
// manifest's colours are filled in from the game's palette.
//
// Built for Node (the browser build has no PNG library): the PNG files are
// written with Node's zlib.
//   usage: draw_web_icons SITE MANIFEST_TEMPLATE
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "knight_icon.h"

namespace {

// clang-format off
// WritePng writes an 8-bit indexed PNG: `indices` row by row, `palette`
// `colours` RGB triples; 0 on success, else an errno-like failure.
EM_JS(int, WritePng, (const char* path, int width, int height, const uint8_t* indices,
                      const uint8_t* palette, int colours), {
    const fs = require('fs'), zlib = require('zlib');
    const crcTable = new Int32Array(256).map((_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        return c;
    });
    const crc = (bytes) => {
        let c = -1;
        for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
        return (c ^ -1) >>> 0;
    };
    const chunk = (type, data) => {
        const out = Buffer.alloc(12 + data.length);
        out.writeUInt32BE(data.length, 0);
        out.write(type, 4, 'latin1');
        Buffer.from(data).copy(out, 8);
        out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
        return out;
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits a sample
    header[9] = 3;  // indexed colour
    const rows = Buffer.alloc((width + 1) * height);  // each row: filter 0, then its indices
    for (let y = 0; y < height; ++y) {
        HEAPU8.subarray(indices + y * width, indices + (y + 1) * width).forEach((v, x) => {
            rows[y * (width + 1) + 1 + x] = v;
        });
    }
    const png = Buffer.concat([
        Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
        chunk('PLTE', HEAPU8.slice(palette, palette + 3 * colours)),
        chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0)),
    ]);
    try {
        fs.writeFileSync(UTF8ToString(path), png);
        return 0;
    } catch (error) {
        console.error(`draw_web_icons: ${UTF8ToString(path)}: ${error.message}`);
        return 1;
    }
});
// clang-format on

// Icon: an indexed picture and its palette.
struct Icon {
    int Size;
    std::vector<uint8_t> Indices;
    std::vector<uint8_t> Palette;  // RGB triples

    uint8_t IndexOf(Rgb c) {
        for (size_t i = 0; i < Palette.size(); i += 3) {
            if (Palette[i] == c.R && Palette[i + 1] == c.G && Palette[i + 2] == c.B) {
                return static_cast<uint8_t>(i / 3);
            }
        }
        Palette.insert(Palette.end(), {c.R, c.G, c.B});
        return static_cast<uint8_t>(Palette.size() / 3 - 1);
    }
};

// KnightIcon draws the cut at `scale` times, `margin` pixels of the square's
// colour around it.
Icon KnightIcon(int scale, int margin) {
    Icon icon{KnightCut * scale + 2 * margin, {}, {}};
    icon.Indices.resize(static_cast<size_t>(icon.Size) * icon.Size);
    const Rgb ground = KnightColour(0, 0);  // the cut's corner is the square's plain colour
    for (int y = 0; y < icon.Size; ++y) {
        for (int x = 0; x < icon.Size; ++x) {
            const int cx = x - margin, cy = y - margin;
            const bool inside =
                cx >= 0 && cy >= 0 && cx < KnightCut * scale && cy < KnightCut * scale;
            icon.Indices[static_cast<size_t>(y) * icon.Size + x] =
                icon.IndexOf(inside ? KnightColour(cx / scale, cy / scale) : ground);
        }
    }
    return icon;
}

bool Write(const std::string& path, Icon icon) {
    return WritePng(path.c_str(), icon.Size, icon.Size, icon.Indices.data(), icon.Palette.data(),
                    static_cast<int>(icon.Palette.size() / 3)) == 0;
}

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

// WriteManifest fills in the template's colours.
bool WriteManifest(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "draw_web_icons: cannot read %s\n", from.c_str());
        return false;
    }
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, got);
    std::fclose(in);
    const struct {
        const char* Name;
        std::string Value;
    } fields[] = {
        // The black around the screen, and the title banner's green.
        {"@BACKGROUND_COLOUR@", Hex(Palette[Black])},
        {"@THEME_COLOUR@", Hex(Palette[Green])},
    };
    for (const auto& field : fields) {
        const std::string name = field.Name;
        for (size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, name.size(), field.Value);
        }
    }
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "draw_web_icons: cannot write %s\n", to.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '\0' || argv[2][0] == '\0') {
        std::fputs("usage: draw_web_icons SITE MANIFEST_TEMPLATE\n", stderr);
        return 2;
    }
    const std::string site = argv[1];
    DrawKnight();
    // The maskable icon: the cut at 8 times, 256 pixels, in the middle of
    // 512; its corners lie 181 pixels from the centre, inside the circle of
    // radius 204.8 that every mask keeps.
    const bool written = Write(site + "/icons/torvel-192.png", KnightIcon(6, 0)) &&
                         Write(site + "/icons/torvel-512.png", KnightIcon(16, 0)) &&
                         Write(site + "/icons/torvel-maskable-512.png", KnightIcon(8, 128)) &&
                         WriteManifest(argv[2], site + "/manifest.webmanifest");
    return written ? 0 : 1;
}
