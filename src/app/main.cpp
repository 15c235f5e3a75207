// torvel: the game in a real window.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "backends/sdl/sdl_window.h"
#include "platform/backend.h"
#include "play/program.h"

namespace {

constexpr int BadUsage = 2;

// Printed ends a --help or --version run: 0, or 1 when the text could not be
// written (a full disk).
int Printed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "torvel: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(argc, argv);
    switch (command.Action) {
        case CommandAction::ShowHelp:
            std::fputs(TorvelUsage, stdout);
            return Printed();
        case CommandAction::ShowVersion:
            std::printf("torvel %s\n", TORVEL_VERSION);
            return Printed();
        case CommandAction::BadUsage:
            std::fprintf(stderr, "torvel: %s\n%s", command.Problem.c_str(), TorvelUsage);
            return BadUsage;
        case CommandAction::Play:
            break;
    }
    static SdlWindow window;
    window.StartInFullscreen(command.Fullscreen);
    UseBackend(&window);
    RunProgram();
}
