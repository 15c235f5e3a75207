// PageSession: the session of the page (app/common/session.h) over the
// page's backend: the game kept in the browser, replayed at once when the
// page is opened again and kept key by key as it goes on; the notices under
// the screen, a refusal and a king taken also said for a screen reader;
// the event log to the page.
#pragma once

#include <string>

#include "app/common/session.h"
#include "app/web/kept_game.h"
#include "backends/web/web_backend.h"

class PageSession {
  public:
    // How long a message of the page's own stays under the screen.
    static constexpr int MessageMs = 10000;

    explicit PageSession(WebBackend& page);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    // Start reads the game kept in the browser, before the program runs: a
    // valid one is replayed first; one that cannot be used is discarded,
    // and the page says why. A new game reads none: the kept one stays
    // until its first move.
    void Start();
    // Use makes the session what the game runs on.
    void Use() { session_.Use(); }
    // Open checks the game file the player opened and keeps it in the
    // browser as the game to go on with, the game it replaces among the
    // recent games; false (and the page says why) when it cannot be used,
    // and nothing is changed.
    bool Open();
    // Save hands the page the game so far, to save as a file.
    void Save();
    // HoldsGameBefore: the game shown is a new one, with no move yet, and
    // the browser still keeps the game before it.
    bool HoldsGameBefore() const { return kept_.HoldsGameBefore(); }
    // Record: the game so far, as data.
    GameRecord& Record() { return session_.Record(); }

  private:
    // Machine: the page's backend as the session meets it. At each wait it
    // tells the kept game how the game stands; a new game's Take back
    // before its first move goes back to the game before it. Its calls of
    // the page's are direct, not through a pointer: Asyncify finds the waits
    // among them itself.
    class Machine : public Backend {
      public:
        Machine(WebBackend& page, KeptGame& kept) : page_(page), kept_(kept) {}
        bool OpenDisplay(char* cause, int causeSize) override {
            return page_.WebBackend::OpenDisplay(cause, causeSize);
        }
        void Present() override { page_.WebBackend::Present(); }
        PlayerInput NextInput() override;
        void StartTone(int hz) override { page_.WebBackend::StartTone(hz); }
        void StopTone() override { page_.WebBackend::StopTone(); }
        void Wait(int ms) override { page_.WebBackend::Wait(ms); }
        [[noreturn]] void EndProgram(int code) override;

      private:
        WebBackend& page_;
        KeptGame& kept_;
    };

    class Front : public SessionFront {
      public:
        explicit Front(WebBackend& page) : page_(page) {}
        void ShowNotice(const char* text) override;
        void FlashNotice(const char* text, int ms) override;
        // The panel's lines are not said as they change: the page says the
        // computer's move once, from the game's state, and the panel when
        // asked (web/js/speech.js).
        void Say(const char* /*text*/) override {}
        void Tell(const std::string& message) override;
        void Reviewing(int move, int moves) override;

      private:
        WebBackend& page_;
    };

    WebBackend& page_;
    Front front_;
    KeptGame kept_;
    Machine machine_;
    PageEventSink log_;
    Session session_;
};

// The page's calls to the program's session (exported beside main): Open,
// Save and HoldsGameBefore of the one session, while the game waits or
// after it has ended.
extern "C" {
int TorvelOpenGame();
void TorvelSaveGame();
// 1 when the session HoldsGameBefore.
int TorvelHoldsGameBefore();
}

// CurrentRecord: the record of the page's session (nullptr before it is made).
GameRecord* CurrentRecord();
