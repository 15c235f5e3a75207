// The computer's reasoning in a turn, heard from the search's probe.
//
// The probe tells each tried move with its value, a ply's moves before the
// move of the ply above them. What the search keeps follows from its strict
// comparisons: the reply behind a candidate's value is the first reply of the
// lowest value (ReplyBest only falls, strictly); the follow-up behind a
// reply's value (FollowUpBest) is the first evaluated follow-up of the
// highest score above -300, as every evaluated follow-up is accepted exactly
// when it beats the best so far (a single step or capture that could no
// longer be accepted is passed over unevaluated).
#include "app/common/turn_reasoning.h"

#include "engine/search_probe.h"
#include "platform/number_text.h"

namespace {

ReasoningListener* listening = nullptr;

void HearTried(const TriedMove& move) {
    listening->Hear(move.Ply, {move.Slot, move.FromX, move.FromY, move.ToX, move.ToY, move.Capture},
                    move.Value, move.Evaluated);
}

std::string Coordinates(const WeighedStep& step) {
    return {static_cast<char>('a' + step.FromX - 1), static_cast<char>('0' + step.FromY),
            static_cast<char>('a' + step.ToX - 1), static_cast<char>('0' + step.ToY)};
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

ReasoningListener::ReasoningListener() {
    listening = this;
    TriedMoveProbe = &HearTried;
}

ReasoningListener::~ReasoningListener() {
    TriedMoveProbe = nullptr;
    listening = nullptr;
}

void ReasoningListener::StartTurn() {
    count_ = 0;
    replyBest_ = 1000.0;
    hasReply_ = hasFollowUp_ = false;
    followUpBest_ = -300.0;
}

void ReasoningListener::Hear(int ply, const WeighedStep& step, Real value, bool evaluated) {
    if (ply == 3) {
        if (evaluated && value > followUpBest_) {
            followUpBest_ = value;
            followUp_ = step;
            hasFollowUp_ = true;
        }
    } else if (ply == 2) {
        if (value < replyBest_) {
            replyBest_ = value;
            reply_ = step;
            hasReply_ = true;
            hasReplyFollowUp_ = hasFollowUp_;
            replyFollowUp_ = followUp_;
        }
        followUpBest_ = -300.0;
        hasFollowUp_ = false;
    } else if (ply == 1) {
        if (count_ < MostCandidates)
            candidates_[count_++] = {
                step, value, hasReply_, reply_, hasReply_ && hasReplyFollowUp_, replyFollowUp_};
        replyBest_ = 1000.0;
        hasReply_ = false;
    }
}

TurnReasoning ReasoningListener::EndTurn() const {
    TurnReasoning turn{MoveNumber, {candidates_, candidates_ + count_}, -1};
    const LineMove& chosen = BestLine[1];
    for (int i = 0; i < count_; ++i) {
        const WeighedStep& m = candidates_[i].Move;
        if (m.Slot == chosen.Slot && m.ToX == chosen.ToX && m.ToY == chosen.ToY) {
            turn.Chosen = i;
            break;
        }
    }
    return turn;
}

std::string ReasoningJson(const TurnReasoning& turn) {
    std::string json = "{\"turn\": " + std::to_string(turn.Turn) + ", \"chosen\": " +
                       (turn.Chosen < 0 ? std::string("null")
                                        : Quoted(Coordinates(turn.Candidates[turn.Chosen].Move))) +
                       ", \"candidates\": [";
    for (size_t i = 0; i < turn.Candidates.size(); ++i) {
        const WeighedMove& c = turn.Candidates[i];
        char value[32];
        RealToText(c.Value, value, sizeof value);
        json += std::string(i == 0 ? "" : ", ") + "{\"move\": " + Quoted(Coordinates(c.Move)) +
                ", \"value\": " + value +
                ", \"reply\": " + (c.HasReply ? Quoted(Coordinates(c.Reply)) : "null") +
                ", \"followup\": " + (c.HasFollowUp ? Quoted(Coordinates(c.FollowUp)) : "null") +
                "}";
    }
    return json + "]}";
}
