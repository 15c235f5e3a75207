/*
 * Runs a program as a child process with its standard streams tied to files, then gathers its exit
 * code, peak memory and output. RunChild keeps the streams the caller named no file for in a
 * scratch directory, which it removes after reading them back. With files instead of pipes, the
 * child cannot stall on a full pipe while the parent waits.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

// A final newline adds no empty line, but blank lines inside count: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> ChildRun::OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options) {
    char name[] = "/tmp/torvel-child-XXXXXX";
    ChildRun run;
    if (mkdtemp(name) == nullptr) return run;
    const fs::path io = name;
    const std::string in = options.InputFile.empty() ? (io / "stdin").string() : options.InputFile;
    const std::string out =
        options.OutputFile.empty() ? (io / "stdout").string() : options.OutputFile;
    const std::string err = (io / "stderr").string();
    if (options.InputFile.empty()) std::ofstream(in, std::ios::binary) << options.Input;

    // argv and envp point into these strings, so both vectors must stay unchanged until the fork.
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = options.Environment;
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        // Changing directory first makes relative program, input and output paths resolve against
        // WorkDir.
        if (!options.WorkDir.empty() && chdir(options.WorkDir.c_str()) != 0) _exit(127);
        int i = open(in.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || e < 0) _exit(127);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        execve(program.c_str(), argv.data(), options.ReplaceEnvironment ? envp.data() : environ);
        // Reached only when execve fails; _exit keeps the child from flushing stdio buffers copied
        // from the parent.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        // A child killed by a signal leaves Status at its initial value.
        if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
        run.PeakKb = usage.ru_maxrss;
    }
    if (options.OutputFile.empty()) run.Out = ReadWholeFile(out);
    run.Err = ReadWholeFile(err);
    fs::remove_all(io);
    return run;
}
