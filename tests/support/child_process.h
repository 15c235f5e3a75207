// Running one of the project's programs as a child process in a test, with
// its standard output and standard error captured.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
    int Status = -1;  // exit status, or -1 when the program did not exit normally
    std::string Out, Err;
    long PeakKb = 0;  // the child's peak resident memory, in kilobytes
    std::vector<std::string> OutLines() const;
};

struct ChildOptions {
    std::string Input;       // fed on standard input
    std::string InputFile;   // read on standard input instead, when set
    std::string OutputFile;  // standard output goes here (Out stays empty), when set
    std::string WorkDir;     // the child's current folder, when set
    bool ReplaceEnvironment = false;
    std::vector<std::string> Environment;  // NAME=VALUE, the whole environment when replacing
};

// RunChild runs `program` with `args` and waits for it. A program that cannot
// be started gives Status 127.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options = {});

std::string ReadWholeFile(const std::string& path);
