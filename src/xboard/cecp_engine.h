// The xboard engine: Torvel's computer speaking the Chess Engine
// Communication Protocol, version 2, as Black. Lines come in one at a time
// and the answers go out through `send`, one line each.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "xboard/engine_game.h"

// The variant the engine names and defines for the GUI.
inline constexpr const char* VariantName = "torvel";

class CecpEngine : private ThinkingWatcher {
  public:
    using Send = std::function<void(const std::string& line)>;
    // Clock: centiseconds since some fixed moment, for the thinking output.
    using Clock = std::function<long long()>;

    explicit CecpEngine(Send send, Clock clock = {});

    // Hear handles one line from the GUI (without its line end); false once
    // the engine is to end ("quit").
    bool Hear(std::string_view line);
    // HearTooLong answers a line longer than any command, of which the
    // caller kept the start.
    void HearTooLong(std::string_view start);

  private:
    void Improved(const ThinkingLine& line) override;
    void SendFeatures();
    void SendVariant();
    void HearMove(std::string_view text);
    void SetBoard(std::string_view fen);
    void Go();
    void PlayTurn();
    void TakeBack(int moves, std::string_view command);
    void ClaimKing(int taker);

    Send send_;
    Clock clock_;
    EngineGame game_;
    bool force_ = false;            // playing neither side
    bool post_ = false;             // thinking output on
    bool illegalPosition_ = false;  // refusing every move until the next new or setboard
    long long searchStart_ = 0;
};
