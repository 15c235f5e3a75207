// Fresh folders for tests that write files.
#pragma once

#include <gtest/gtest.h>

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

// TempFolderTest gives each test a fresh folder of its own, `folder`, removed
// afterwards, and a way to write a file into it.
class TempFolderTest : public ::testing::Test {
  protected:
    explicit TempFolderTest(const char* prefix) : prefix_(prefix) {}
    void SetUp() override {
        folder = MakeTempFolder(prefix_);
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { RemoveTempFolder(folder); }

    // Write makes folder/name hold `content`, and gives its path.
    std::filesystem::path Write(const std::string& name, const std::string& content) const;

    std::filesystem::path folder;

  private:
    const char* prefix_;
};
