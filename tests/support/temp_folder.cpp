/*
 * Creates, fills, lists and removes the scratch folders of tests, with removal written so that a
 * folder that was never made or was left read-only does not stop the clean-up.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

fs::path MakeTempFolder(const char* prefix) {
    std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp overwrites the X letters in place, so name then holds the real path.
    if (mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "cannot create " << name;
        return {};
    }
    return name;
}

void RemoveTempFolder(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    // Deleting entries needs write permission on the folder itself, so it is restored first.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path TempFolderTest::Write(const std::string& name, const std::string& content) const {
    fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
