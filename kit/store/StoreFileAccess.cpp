#include "kit/store/StoreFileAccess.h"

#include "kit/base/FileDescriptor.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <vector>

namespace kit {
namespace {

constexpr mode_t userRights = S_IRUSR | S_IWUSR;

// The files a command may name: no link, whose other names may be anywhere.
std::vector<ClosedFile> commanded(const std::vector<ClosedFile>& files) {
    std::vector<ClosedFile> named;
    std::copy_if(files.begin(), files.end(), std::back_inserter(named),
                 [](const ClosedFile& file) { return file.link == ClosedFile::Link::none; });
    return named;
}

// Whether a folder above `path` is the user's own: their home, say, where a run with sudo made root's folders.
bool insideUsersOwnFolder(const std::filesystem::path& path) {
    std::error_code ec;
    const auto whole = std::filesystem::absolute(path, ec).lexically_normal();
    for (auto above = whole.parent_path(); !ec && above != above.parent_path(); above = above.parent_path()) {
        struct stat st {};
        if (::stat(above.c_str(), &st) == 0 && st.st_uid == ::geteuid()) return true;
    }
    return false;
}

// The first folder on the way to `path` (not `path` itself) that the user may not search, when it is theirs to mend:
// where the walk down to it stopped.
std::optional<ClosedFile> closedFolderOnTheWay(const std::string& path) {
    auto closed = closedFoldersOnTheWay(path);
    if (closed.empty() || !closed.back().unseen) return std::nullopt;
    return std::move(closed.back());
}

// A word the shell takes as it stands: quoted unless it holds only characters the shell leaves alone.
std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    });
    if (plain) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The user's name as chown takes it (the number when the system has no name for it). Not $USER: typed in a shell
// opened as root, it would name root.
std::string userName() {
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return shellWord(found->pw_name);
    return std::to_string(::geteuid());
}

// A path for a command the user pastes, wherever their shell stands: whole, and quoted as a shell word.
std::string commandPath(const std::string& path) {
    std::error_code ec;
    const auto whole = std::filesystem::absolute(path, ec);
    return shellWord(ec ? path : whole.lexically_normal().string());
}

// What the user must do, for one file or several: make them theirs again, give themselves their rights, or both;
// for a folder the right to search it too. Each path is mended as itself (`seen`), but a folder whose contents could
// not be looked at, which is mended with what it holds (`unseen`).
struct Needs {
    bool chown = false, chmod = false, seenFolder = false;
    std::string seen, unseen;  // the paths for the command, each after a space
};

Needs needsOf(const std::vector<ClosedFile>& files) {
    Needs needs;
    for (const auto& file : files) {
        needs.chown |= file.othersFile;
        needs.chmod |= !file.othersFile || file.lacksUserRights;
        needs.seenFolder |= file.folder && !file.unseen;
        (file.unseen ? needs.unseen : needs.seen) += " " + commandPath(file.path);
    }
    return needs;
}

} // namespace

std::string ClosedFile::why() const {
    const auto whose = othersFile ? "of another user's" : "you may not open";
    switch (link) {
    case Link::symbolic: return "it is a symbolic link to " + linkedTo + ", a file " + whose;
    case Link::hard: return "it is one of " + std::to_string(names) + " names of a file " + whose;
    case Link::none: break;
    }
    return othersFile ? "it belongs to another user" : "its permissions do not let you read and write it";
}

std::optional<ClosedFile> closedFile(const std::string& path, int error) {
    if (error != EACCES && error != EPERM) return std::nullopt;
    struct stat named {}, st {};
    if (::lstat(path.c_str(), &named) != 0) return errno == EACCES ? closedFolderOnTheWay(path) : std::nullopt;
    const bool symbolic = S_ISLNK(named.st_mode);
    // A link whose file cannot be looked at is told as a link all the same.
    const bool seen = ::stat(path.c_str(), &st) == 0;
    if (!seen && !symbolic) return std::nullopt;
    ClosedFile closed{path, seen && st.st_uid != ::geteuid(), error, seen && (st.st_mode & userRights) != userRights};
    if (symbolic) {
        std::error_code ec;
        closed.link = ClosedFile::Link::symbolic;
        closed.linkedTo = std::filesystem::read_symlink(path, ec).string();
    } else if (st.st_nlink > 1) {
        closed.link = ClosedFile::Link::hard;
        closed.names = static_cast<unsigned>(st.st_nlink);
    }
    return closed;
}

std::optional<ClosedFile> closedFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    // Searched for its files, written to for new ones (a lock file, a log, the settings written anew).
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) == 0 || (errno != EACCES && errno != EPERM))
        return std::nullopt;
    const int error = errno;
    const bool others = st.st_uid != ::geteuid();
    if (others && (st.st_uid != 0 || !insideUsersOwnFolder(path))) return std::nullopt;
    const bool unseen = ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0;
    return ClosedFile{path, others, error, (st.st_mode & S_IRWXU) != S_IRWXU, true, unseen};
}

std::vector<ClosedFile> closedFoldersOnTheWay(const std::string& path) {
    std::vector<ClosedFile> closed;
    std::error_code ec;
    auto whole = std::filesystem::absolute(path, ec).lexically_normal();
    if (!whole.has_filename()) whole = whole.parent_path();
    std::filesystem::path prefix;
    for (auto part = whole.begin(); !ec && part != whole.end() && std::next(part) != whole.end(); ++part) {
        prefix /= *part;
        if (auto folder = closedFolder(prefix.string())) closed.push_back(std::move(*folder));
        if (::faccessat(AT_FDCWD, prefix.c_str(), X_OK, AT_EACCESS) != 0) break;
    }
    return closed;
}

std::optional<ClosedFile> closedFileToWrite(const std::string& path) {
    struct stat st {};
    // Only a file of this one name: a link or a hard link is set aside, not mended, as it may be another file.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return std::nullopt;
    // Opened as SQLite opens it, changing nothing; never waiting, should a pipe take the name meanwhile.
    const FileDescriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file) return std::nullopt;
    return closedFile(path, errno);
}

std::vector<ClosedFile> closedStoreFiles(const std::string& storePath) {
    std::vector<ClosedFile> closed;
    if (auto folder = closedFolder(std::filesystem::path(storePath).parent_path().string()))
        closed.push_back(std::move(*folder));
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (auto one = closedFileToWrite(storePath + suffix)) closed.push_back(std::move(*one));
    return closed;
}

std::optional<ClosedFile> closedStoreFile(const std::string& storePath) {
    auto closed = closedStoreFiles(storePath);
    if (closed.empty()) return std::nullopt;
    return std::move(closed.front());
}

void ClosedFiles::add(const ClosedFile& file) {
    const auto same = [&](const ClosedFile& named) { return named.path == file.path; };
    if (std::none_of(files.begin(), files.end(), same)) files.push_back(file);
}

void ClosedFiles::add(const ClosedFiles& more) {
    for (const auto& file : more.files) add(file);
}

std::string ClosedFiles::names() const {
    const auto named = commanded(files);
    std::string text;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::filesystem::path path(named[i].path);
        const bool besidePrevious = i > 0 && path.parent_path() == std::filesystem::path(named[i - 1].path).parent_path();
        text += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") +
                (besidePrevious ? path.filename().string() : path.string());
    }
    return text;
}

std::string ClosedFiles::why() const {
    const auto named = commanded(files);
    if (named.size() == 1) return named.front().why();
    const auto others = std::count_if(named.begin(), named.end(), [](const ClosedFile& f) { return f.othersFile; });
    if (others == 0) return "their permissions do not let you read and write them";
    if (static_cast<std::size_t>(others) == named.size()) return "they belong to another user";
    return "some belong to another user and the permissions of the others do not let you read and write them";
}

std::string ClosedFiles::remedy() const {
    const auto named = commanded(files);
    const auto needs = needsOf(named);
    std::vector<std::string> steps;
    if (needs.chown) {
        // -h: a link is never followed, and none is named (each path was looked at as no link).
        if (!needs.seen.empty()) steps.push_back("sudo chown -h " + userName() + needs.seen);
        // Not chown -R: of what the folder holds, only root's folders and regular files with one name are handed
        // over, on its own disk. A hard link there may be a file of root's elsewhere, a device would open the device
        // to the user, and a disk mounted inside is no part of it.
        if (!needs.unseen.empty())
            steps.push_back("sudo find" + needs.unseen +
                            " -xdev -uid 0 \\( -type d -o -type f -links 1 \\) -exec chown -h " + userName() + " {} +");
    }
    if (needs.chmod) {
        // chmod follows a link it is given, but none is given; -R follows none it meets.
        if (!needs.seen.empty()) steps.push_back(std::string("chmod ") + (needs.seenFolder ? "u+rwX" : "u+rw") + needs.seen);
        if (!needs.unseen.empty()) steps.push_back("chmod -R u+rwX" + needs.unseen);
    }
    std::string command;
    for (const auto& step : steps) command += (command.empty() ? "" : " and then ") + step;
    const bool one = named.size() == 1;
    if (needs.chown && needs.chmod)
        return std::string(one ? "Make it yours again and give yourself the right to read and write it"
                               : "Make them yours again and give yourself the right to read and write them") +
               " (for example with " + command + ") and restart Tinctura.";
    if (needs.chown)
        return std::string(one ? "Make it yours again" : "Make them yours again") + " (for example with " + command +
               ") and restart Tinctura.";
    return std::string(one ? "Give yourself the right to read and write it" : "Give yourself the right to read and write them") +
           " (for example with " + command + ") and restart Tinctura.";
}

std::string ClosedFiles::text() const {
    std::vector<std::string> sentences;
    const auto named = commanded(files);
    if (!named.empty()) {
        const auto folders = std::count_if(named.begin(), named.end(), [](const ClosedFile& f) { return f.folder; });
        const bool one = named.size() == 1;
        const char* noun = folders == 0                                          ? (one ? "the file" : "the files")
                           : static_cast<std::size_t>(folders) == named.size() ? (one ? "the folder" : "the folders")
                                                                                : "the folders and files";
        sentences.push_back(std::string(noun) + " " + names() + " cannot be opened, as " + why() + ". " + remedy());
    }
    // A link is no file to hand over: the user points it elsewhere or removes the name, as the file is not theirs
    // to take, and the command above stays the one to paste.
    for (const auto& file : files) {
        if (file.link == ClosedFile::Link::none) continue;
        sentences.push_back(std::string(sentences.empty() ? "the" : "The") + " file " + file.path + " cannot be opened" +
                            (sentences.empty() ? "" : " either") + ", as " + file.why() + ". " +
                            (file.link == ClosedFile::Link::symbolic
                                 ? "Point the link at a file of yours, or remove it, and restart Tinctura."
                                 : "Remove this name and restart Tinctura: the file stays as it is at its other names."));
    }
    std::string text;
    for (const auto& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
    return text;
}

ClosedFiles closedFilesOf(const ClosedFile& file) { return {{file}}; }

std::optional<ClosedFile> closedSettingsFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == EACCES ? closedFile(path, EACCES) : std::nullopt;
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    // As the settings are read: never waiting, should a pipe take the name meanwhile.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file) return std::nullopt;
    return closedFile(path, errno);
}

} // namespace kit
