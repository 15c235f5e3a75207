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
    // and the page says why.
    void Start();
    // Use makes the session what the game runs on.
    void Use() { session_.Use(); }
    // Open checks the game file the player opened and keeps it in the
    // browser as the game to go on with; false (and the page says why) when
    // it cannot be used, and nothing is changed.
    bool Open();
    // Save hands the page the game so far, to save as a file.
    void Save();

  private:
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

      private:
        WebBackend& page_;
    };

    WebBackend& page_;
    Front front_;
    KeptGame kept_;
    PageEventSink log_;
    Session session_;
};

// The page's calls to the program's session (exported beside main): Open and
// Save of the one session, while the game waits or after it has ended.
extern "C" {
int TorvelOpenGame();
void TorvelSaveGame();
}
