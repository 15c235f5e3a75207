// Graphics: a 640 x 480 screen of colour values 0..15 and the drawing
// operations the game is written against. Everything is clipped to the
// screen; the picture lives in memory and a backend shows it.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// The standard colour numbers.
enum Colour : int {
    Black = 0,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};

// Fill patterns: EmptyFill paints colour value 0 (the background),
// SolidFill paints the fill colour.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;

constexpr int Detect = 0;       // InitGraph: detect the adapter and its best mode
constexpr int TriplexFont = 1;  // SetTextStyle: the stroked triplex font
constexpr int HorizDir = 0;     // SetTextStyle: left to right

// InitGraph starts the display through the current backend. A failed start
// is not reported here: the first drawing operation afterwards prints the
// error and ends the program with exit code 1.
void InitGraph(int* driver, int* mode, const char* path);
void SetBkColor(int colour);
void ClearDevice();
void SetColor(int colour);
void SetFillStyle(int pattern, int colour);
void SetTextStyle(int font, int direction, int size);
void Bar(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FloodFill(int x, int y, int border);
void OutTextXY(int x, int y, const char* text);
int GetPixel(int x, int y);

// What the backends and tests read of the graphics state.
struct GraphicsState {
    uint8_t Pixels[ScreenHeight][ScreenWidth];  // colour values 0..15
    int BackgroundColour;                       // what colour value 0 shows
    int DrawColour;
    int FillPattern;
    int FillColour;
    int TextFont;
    int TextDirection;
    int TextSize;
    bool Initialised;        // InitGraph succeeded
    bool InitAttempted;      // InitGraph was called
    char FailureCause[256];  // why the start failed, for the error text
};
const GraphicsState& Graphics();

// Back to the all-zero state of a program that has not started.
void ResetGraphics();
// RestoreGraphics puts back a state copied from Graphics() earlier in the
// same run: a move taken back.
void RestoreGraphics(const GraphicsState& saved);
