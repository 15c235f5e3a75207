// Reading the user-dirs settings.
#include "files/user_dirs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr long MaxFileSize = 1 << 20;  // a real user-dirs.dirs is under 1 KB

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Value: a value as read from a line.
struct Value {
    std::string Text;         // after the leading $HOME, if any
    bool StartsHome = false;  // it began with an unescaped $HOME
};

// IsValueEnd: whether `c` ends a value (quoted: only the closing quote).
bool IsValueEnd(char c, bool quoted) {
    return quoted ? c == '"' : IsBlank(c) || c == '#';
}

// ReadValue reads the value at the start of `line` and checks that only
// blanks or a comment follow; false when the line is to be refused.
bool ReadValue(std::string_view line, Value& value) {
    const bool quoted = !line.empty() && line[0] == '"';
    size_t at = quoted ? 1 : 0;
    if (line.substr(at, 5) == "$HOME" &&
        (at + 5 == line.size() || line[at + 5] == '/' || IsValueEnd(line[at + 5], quoted))) {
        value.StartsHome = true;
        at += 5;
    }
    for (; at < line.size() && !IsValueEnd(line[at], quoted); ++at) {
        char c = line[at];
        if (c == '\\') {
            if (++at == line.size()) return false;
            c = line[at];
        } else if (c == '$' || c == '`' || (!quoted && (c == '\'' || c == '"'))) {
            return false;  // an expansion, a command or a quote this reader does not do
        }
        if (c == '\0') return false;
        value.Text += c;
    }
    if (quoted) {
        if (at == line.size()) return false;  // the quote is not closed
        ++at;
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at == line.size() || line[at] == '#';
}

// FolderOf turns a value into an absolute folder; false if it is refused.
bool FolderOf(const Value& value, std::string_view home, std::string& folder) {
    if (value.StartsHome && !IsAbsolute(home)) return false;
    std::string path = value.Text;
    if (value.StartsHome) {
        while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
        if (home != "/") path.insert(0, home);
        if (path.empty()) path.push_back('/');  // home "/" and a value of "$HOME" alone
    }
    if (!IsAbsolute(path)) return false;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    folder = path;
    return true;
}

// ReadSmallFile reads a whole regular file of at most MaxFileSize bytes
// (never blocking on a pipe or device put in its place).
bool ReadSmallFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    bool good = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxFileSize;
    char chunk[4096];
    while (good) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            good = got == 0;
            break;
        }
        text.append(chunk, static_cast<size_t>(got));
        good = text.size() <= static_cast<size_t>(MaxFileSize);
    }
    close(fd);
    return good;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CurrentFolder() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) return buffer;
    return ".";
}

}  // namespace

bool FindUserDir(std::string_view text, std::string_view name, std::string_view home,
                 std::string& folder) {
    bool found = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        size_t at = 0;
        while (at < line.size() && IsBlank(line[at])) ++at;
        line.remove_prefix(at);
        if (line.substr(0, name.size()) != name) continue;  // a comment, or another name
        line.remove_prefix(name.size());
        at = 0;
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size() || line[at] != '=') continue;
        ++at;
        while (at < line.size() && IsBlank(line[at])) ++at;

        Value value;
        std::string candidate;
        if (ReadValue(line.substr(at), value) && FolderOf(value, home, candidate)) {
            folder = candidate;
            found = true;
        }
    }
    return found;
}

std::string ScreenshotFolder(const char* xdgConfigHome, const char* home) {
    const std::string_view homeText = home != nullptr ? home : "";
    std::string config;
    if (xdgConfigHome != nullptr && IsAbsolute(xdgConfigHome)) {
        config = xdgConfigHome;
    } else if (IsAbsolute(homeText)) {
        config = std::string(homeText) + "/.config";
    }
    std::string text, folder;
    if (!config.empty() && ReadSmallFile(config + "/user-dirs.dirs", text) &&
        FindUserDir(text, "XDG_PICTURES_DIR", homeText, folder) && IsFolder(folder)) {
        return folder;
    }
    return CurrentFolder();
}

std::string StateFolder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome != nullptr && IsAbsolute(xdgStateHome)) {
        return std::string(xdgStateHome) + "/torvel";
    }
    if (home != nullptr && IsAbsolute(home)) return std::string(home) + "/.local/state/torvel";
    return {};
}

bool MakeStateFolder(const std::string& folder, std::string& problem) {
    if (folder.empty()) {
        problem = "neither XDG_STATE_HOME nor HOME names a folder";
        return false;
    }
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!IsFolder(folder)) {
        problem = folder + " is not a folder";
        return false;
    }
    return true;
}
