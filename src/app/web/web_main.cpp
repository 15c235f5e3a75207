// torvel in a web page: the game on the page's session over its backend.
// main returns to the page as soon as the game first waits; the game goes on
// each time the page settles that wait, until Esc leaves it suspended for
// good.
#include "app/web/page_session.h"
#include "backends/web/web_backend.h"
#include "play/program.h"

int main() {
    static WebBackend page;
    static PageSession session(page);
    session.Start();
    session.Use();
    RunProgram();
}
