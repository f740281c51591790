// SPDX-License-Identifier: MIT
// Depends on POSIX (posix_spawnp, waitpid, stat) and the XDG base-directory and desktop-entry rules.
// Cannot: honour TryExec, Terminal=true, D-Bus activation or localised keys; those entries start as plain
// programs, or not at all. In the browser (no programs to start) it reads entries but launches none, and
// its file system has no application folders unless a headless run's --apps names one.
#include "platform/packages/xdg_desktop_packages.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace engine {

namespace {

bool SafeFileName(const std::string& id) {
    if (id.empty() || id.size() > 200 || id.front() == '.') return false;
    for (char c : id) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x21 || b == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> SplitPaths(const char* list, const char* fallback) {
    const std::string text = (list && *list) ? list : fallback;
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');)
        if (!part.empty() && part.front() == '/') out.push_back(part);
    return out;
}

/// The value of Exec in the [Desktop Entry] group; empty when there is none.
std::string ExecOf(const std::string& path) {
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            group = line;
            continue;
        }
        if (group != "[Desktop Entry]") continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key != "Exec") continue;
        size_t start = eq + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return {};
}

} // namespace

XdgDesktopPackages::XdgDesktopPackages() {
    const char* home = std::getenv("HOME");
    const std::string dataHome = home ? std::string(home) + "/.local/share" : std::string("/nonexistent");
    for (const std::string& base : SplitPaths(std::getenv("XDG_DATA_HOME"), dataHome.c_str()))
        folders_.push_back(base + "/applications");
    for (const std::string& base : SplitPaths(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        folders_.push_back(base + "/applications");
}

XdgDesktopPackages::XdgDesktopPackages(std::vector<std::string> folders) : folders_(std::move(folders)) {}

XdgDesktopPackages::~XdgDesktopPackages() { Reap(); }

std::string XdgDesktopPackages::Find(const std::string& packageId) const {
    if (!SafeFileName(packageId)) return {};
    for (const std::string& folder : folders_) {
        const std::string path = folder + "/" + packageId + ".desktop";
        if (IsRegularFile(path)) return path;
    }
    return {};
}

bool XdgDesktopPackages::IsInstalled(const std::string& packageId) { return !Find(packageId).empty(); }

std::vector<std::string> XdgDesktopPackages::ParseExec(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word), word.clear(), inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '%' && i + 1 < exec.size()) {
            // Field codes stand for files and URLs the game never passes; "%%" is a plain '%'.
            if (exec[++i] == '%') word += '%';
        } else {
            word += c;
        }
    }
    if (quoted) return {};
    if (inWord) words.push_back(word);
    // A word that was only a field code leaves nothing behind.
    std::vector<std::string> out;
    for (auto& w : words)
        if (!w.empty()) out.push_back(std::move(w));
    return out;
}

bool XdgDesktopPackages::Launch(const std::string& packageId) {
    Reap();
    const std::string path = Find(packageId);
    if (path.empty()) return false;
    const std::vector<std::string> args = ParseExec(ExecOf(path));
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
#if defined(__EMSCRIPTEN__)
    return false;
#else
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
#endif
}

void XdgDesktopPackages::Reap() {
    // Started programs are never waited for; finished ones are collected here so none lingers.
    std::vector<int> running;
    for (int pid : children_)
        if (::waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
    children_ = std::move(running);
}

} // namespace engine
