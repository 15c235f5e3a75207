// Whole games in the tests: the inputs of a key script, and the game of some
// inputs played from start-up on the headless runner.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "script/key_script.h"
#include "state/position.h"
#include "support/play_from_start_up.h"

// ScriptInputs: the inputs of a script that must be valid.
inline std::vector<PlayerInput> ScriptInputs(const std::string& text) {
    std::vector<PlayerInput> inputs;
    KeyScriptError error;
    EXPECT_TRUE(ParseKeyScript(text, inputs, error)) << error.Message();
    return inputs;
}

inline std::vector<PlayerInput> Joined(std::vector<PlayerInput> a,
                                       const std::vector<PlayerInput>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// RunnerLog: the event log of the game of `inputs` as torvel-headless prints
// it; the graphics stay as the game left them.
inline std::vector<std::string> RunnerLog(const std::vector<PlayerInput>& inputs) {
    struct Sink : EventSink {
        void Event(const char* line) override { All.emplace_back(line); }
        std::vector<std::string> All;
    } sink;
    HeadlessGame game(&sink);
    game.Machine.SetInputs(inputs);
    game.Use();
    PlayFromStartUp();
    return sink.All;
}
