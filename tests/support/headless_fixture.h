// A test fixture for everything that draws, sounds or reads keys: the
// program-wide state and the graphics start from zero, and the platform runs
// on a headless backend whose events are recorded as the runner's log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "screen/layout.h"
#include "state/position.h"

class RecordingSink : public EventSink {
  public:
    void Event(const char* line) override { Lines.emplace_back(line); }
    std::vector<std::string> Lines;
};

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProgramState();
        ResetGraphics();
        game.Use();
    }
    void TearDown() override { UseBackend(nullptr); }

    // Starts the graphics as start-up does (detection, files from the current folder).
    void StartGraphics() {
        int driver = Detect, mode = 0;
        InitGraph(&driver, &mode, "");
    }

    // Draws the fixed screen of start-up: title, panel and bare board.
    void StartScreen() {
        StartGraphics();
        DrawTitleAndPanel();
        DrawBoard();
    }

    int Pixel(int x, int y) const { return Graphics().Pixels[y][x]; }

    RecordingSink log;
    HeadlessGame game{&log};
    HeadlessBackend& backend = game.Machine;
};
