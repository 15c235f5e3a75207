// Fresh folders for tests that write files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// MakeTempFolder creates a new empty folder /tmp/PREFIX-XXXXXX; an empty
// path (and a failed test) when it cannot.
std::filesystem::path MakeTempFolder(const char* prefix);

// RemoveTempFolder removes the folder with everything in it, also when a test
// took away its write permission.
void RemoveTempFolder(const std::filesystem::path& folder);

// FileNames gives the names directly inside `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);
