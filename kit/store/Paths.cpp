#include "kit/store/Paths.h"

#include "kit/base/Console.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace fs = std::filesystem;
namespace {

std::mutex pathsMutex;
fs::path overrideDir;
std::atomic<unsigned> pathsGeneration{0};

fs::path home() {
    const char* h = std::getenv("HOME");
    return (h && *h) ? fs::path(h) : fs::temp_directory_path();
}

// XDG says relative values are invalid and must be ignored.
fs::path xdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* v = std::getenv(variable);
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
        if (line.rfind(key, 0) != 0) continue;
        auto end = line.find('"', key.size());
        if (end == std::string::npos) break;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
        if (fs::path(value).is_absolute()) return value;
        break;
    }
    return home() / fallbackUnderHome;
}

// While it lives, the calling thread makes files and folders, and is let in, as the given user and group would be:
// the file-system identity alone, which no other thread shares and nothing else reads.
class ActingAs {
public:
    ActingAs(uid_t user, gid_t group) {
        ::setfsgid(group);
        ::setfsuid(user);
        // The old identity comes back either way; asking with an invalid one tells the identity in force.
        acting_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(user) &&
                  ::setfsgid(static_cast<gid_t>(-1)) == static_cast<int>(group);
    }
    ~ActingAs() {
        ::setfsuid(::geteuid());
        ::setfsgid(::getegid());
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    explicit operator bool() const { return acting_; }

private:
    bool acting_ = false;
};

} // namespace

void makeFoldersOnTheWay(const fs::path& dir) {
    if (::geteuid() != 0) return;
    const char* variable = std::getenv("HOME");
    if (!variable || !fs::path(variable).is_absolute()) return;
    const auto home = fs::path(variable).lexically_normal();
    const auto above = dir.lexically_normal().parent_path();
    const auto inside = above.lexically_relative(home);
    if (inside.empty() || inside == "." || *inside.begin() == "..") return;
    struct stat owner {};
    if (::stat(home.c_str(), &owner) != 0 || !S_ISDIR(owner.st_mode) || owner.st_uid == 0) return;
    // Made with the owner's rights, not made and then handed over: nothing but what the owner could make is made, and
    // nothing already there, or put there meanwhile, changes hands.
    const ActingAs acting(owner.st_uid, owner.st_gid);
    std::error_code ec;
    if (acting) fs::create_directories(above, ec);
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
        overrideDir = dir.empty() ? fs::path() : fs::absolute(dir, ec);
        if (ec) overrideDir = dir;
    }
    ++pathsGeneration;
}

unsigned Paths::generation() { return pathsGeneration.load(); }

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
