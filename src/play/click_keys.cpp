// The keys a click stands for, worked out when the click is read, so that
// they start from where the cursor is then, after every key typed before the
// click has moved it.
#include "play/click_keys.h"

#include "platform/keyboard.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// The keys of the click being read, Codes[Next .. Count). This is the play
// layer's own state, not the game's: the game knows only the keys.
struct PendingClick {
    uint8_t Codes[MaxClickKeys];
    int Count, Next;
};
PendingClick Pending;

// ExpandClick fills Pending with the keys of a click on screen pixel (x, y);
// false when no square holds that pixel.
bool ExpandClick(int x, int y) {
    const int file = FileAt(x), rank = RankAt(y);
    if (file == 0 || rank == 0) return false;
    Pending.Count = ClickKeys(CursorX, CursorY, file, rank, Pending.Codes);
    Pending.Next = 0;
    return true;
}

}  // namespace

int ClickKeys(int fromX, int fromY, int toX, int toY, uint8_t (&codes)[MaxClickKeys]) {
    int count = 0;
    auto steps = [&](int from, int to, uint8_t forward, uint8_t back) {
        for (int at = from; at != to; at += to > from ? 1 : -1) {
            codes[count++] = KeyCode::ArrowPrefix;
            codes[count++] = to > from ? forward : back;
        }
    };
    steps(fromX, toX, KeyCode::Right, KeyCode::Left);
    steps(fromY, toY, KeyCode::Up, KeyCode::Down);
    codes[count++] = KeyCode::Enter;
    return count;
}

bool ReadPlayerKey(uint8_t& code) {
    while (Pending.Next >= Pending.Count) {
        const PlayerInput input = ReadInput();
        switch (input.What) {
            case PlayerInput::Kind::Key:
                code = input.Code;
                return true;
            case PlayerInput::Kind::NewGame:
                return false;
            case PlayerInput::Kind::TakeBack:  // the session's, which never hands it on
            case PlayerInput::Kind::Review:
                break;
            case PlayerInput::Kind::Click:
                ExpandClick(input.X, input.Y);
                break;
        }
    }
    code = Pending.Codes[Pending.Next++];
    ReportClickKey(code);
    return true;
}

void ResetClickKeys() {
    Pending.Count = Pending.Next = 0;
}
