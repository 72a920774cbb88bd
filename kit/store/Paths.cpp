/*
 * Resolves the app's data, settings, pictures and documents folders, from one process-wide
 * override when set, otherwise from XDG variables, user-dirs.dirs and fallbacks under HOME. The
 * override is read and written under a mutex. Each set bumps an atomic generation.
 * TemporaryDataDir swaps in a fresh folder for its lifetime and restores the previous setting
 * afterwards.
 */
#include "kit/store/Paths.h"

#include "kit/base/Console.h"
#include "kit/store/ActingAsHomeOwner.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace kit {
namespace fs = std::filesystem;
namespace {

// Guards overrideDir only; the generation is atomic and read without it.
std::mutex pathsMutex;
fs::path overrideDir;
std::atomic<unsigned> pathsGeneration{0};

fs::path home() {
    const char* h = std::getenv("HOME");
    // An unset or empty HOME falls back to the system's temporary folder.
    return (h && *h) ? fs::path(h) : fs::temp_directory_path();
}

// XDG says relative values are invalid and must be ignored.
fs::path xdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* v = std::getenv(variable);
    // XDG_DATA_HOME="data" is relative, so dataDir gives $HOME/.local/share/tinctura.
    if (v && *v && fs::path(v).is_absolute()) return v;
    return home() / fallbackUnderHome;
}

// The user's folders (XDG_PICTURES_DIR, XDG_DOCUMENTS_DIR) are usually not in the environment but
// in user-dirs.dirs, as XDG_PICTURES_DIR="$HOME/Pictures".
fs::path userDir(const std::string& variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable.c_str()); v && *v && fs::path(v).is_absolute()) return v;
    std::ifstream in(xdgDir("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string line;
    const std::string key = variable + "=\"";
    while (std::getline(in, line)) {
        // The first line starting with the key decides; an unterminated or relative value breaks
        // to the fallback.
        if (line.rfind(key, 0) != 0) continue;
        auto end = line.find('"', key.size());
        if (end == std::string::npos) break;
        std::string value = line.substr(key.size(), end - key.size());
        // "$HOME/Pictures": substr(5) is "/Pictures", relative_path "Pictures", so the result is
        // home()/Pictures.
        if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
        if (fs::path(value).is_absolute()) return value;
        break;
    }
    return home() / fallbackUnderHome;
}

} // namespace

void makeFoldersOnTheWay(const fs::path& dir) {
    const auto above = dir.lexically_normal().parent_path();
    const ActingAsHomeOwner owner(above);
    std::error_code ec;
    // Folders are made only when owner tests true; failures are ignored.
    if (owner) fs::create_directories(above, ec);
}

fs::path Paths::dataDirOverride() {
    std::lock_guard lock(pathsMutex);
    return overrideDir;
}

fs::path Paths::dataDir() {
    if (auto o = dataDirOverride(); !o.empty()) return o;
    return xdgDir("XDG_DATA_HOME", ".local/share") / "tinctura";
}

fs::path Paths::configDir() {
    if (auto o = dataDirOverride(); !o.empty()) return o;
    return xdgDir("XDG_CONFIG_HOME", ".config") / "tinctura";
}

fs::path Paths::picturesDir() {
    if (auto o = dataDirOverride(); !o.empty()) return o / "Pictures";
    return userDir("XDG_PICTURES_DIR", "Pictures") / "Tinctura";
}

fs::path Paths::documentsDir() {
    if (auto o = dataDirOverride(); !o.empty()) return o / "Documents";
    return userDir("XDG_DOCUMENTS_DIR", "Documents");
}

void Paths::setDataDir(const fs::path& dir) {
    {
        std::lock_guard lock(pathsMutex);
        std::error_code ec;
        // Made absolute against the current folder at this moment; if that fails, the path is kept
        // as given.
        overrideDir = dir.empty() ? fs::path() : fs::absolute(dir, ec);
        if (ec) overrideDir = dir;
    }
    // Bumped after the new folder is stored, so a reader that sees the new generation then reads
    // the new override.
    ++pathsGeneration;
}

unsigned Paths::generation() { return pathsGeneration.load(); }

// Captured before setDataDir, so the destructor restores an earlier override, or XDG.
TemporaryDataDir::TemporaryDataDir() : previous_(Paths::dataDirOverride()) {
    std::string pattern = (fs::temp_directory_path() / "tinctura-XXXXXX").string();
    // Only tests and throw-away runs use this; with no temporary folder they cannot run at all.
    if (!::mkdtemp(pattern.data())) fatal("cannot create a temporary folder in " + fs::temp_directory_path().string());
    path_ = pattern;
    Paths::setDataDir(path_);
}

TemporaryDataDir::~TemporaryDataDir() {
    Paths::setDataDir(previous_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace kit
