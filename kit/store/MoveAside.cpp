#include "kit/store/MoveAside.h"

#include "kit/base/Console.h"
#include "kit/base/Files.h"
#include "kit/base/FileDescriptor.h"
#include "kit/store/SqliteDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace kit {
namespace fs = std::filesystem;

namespace {

// A name beside `path` that nothing stands at: "<path>.unreadable-<UTC time>[-n]".
std::string freeNameAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".unreadable-" + stamp;
    for (int n = 2; nameIsTaken(target); ++n) target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    return target;
}

// What makes the file at a store's name unfit to be opened there, if anything: lstat only, since opening a
// named pipe to look would block.
std::optional<SetAsideCause> oddness(const struct stat& st) {
    if (auto kind = notARegularFile(st.st_mode)) return kind;
    if (st.st_nlink != 1) return SetAsideCause::hardLink;
    return std::nullopt;
}

// Whether the file begins as the kind of file SQLite keeps at the name does: a copy is made only of what it
// would use (a hard link to a film elsewhere is not copied into the data folder). The log index is made anew
// from the log, and never copied.
bool hasHeader(int fd, std::string_view suffix) {
    using namespace std::string_view_literals;
    char head[16];
    const auto n = ::pread(fd, head, sizeof head, 0);
    const auto startsWith = [&](std::string_view bytes) {
        return n >= static_cast<ssize_t>(bytes.size()) && std::memcmp(head, bytes.data(), bytes.size()) == 0;
    };
    if (suffix.empty()) return startsWith("SQLite format 3\0"sv);
    if (suffix == "-wal") return startsWith("\x37\x7f\x06\x82"sv) || startsWith("\x37\x7f\x06\x83"sv);
    if (suffix == "-journal") return startsWith("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7"sv);
    return false;
}

// Copies the file kept at `from` to a new file of the user's alone at `to`, when it is a regular file of the
// kind SQLite keeps at the name. A partial copy is removed.
bool copyPrivately(const std::string& from, const std::string& to, std::string_view suffix) {
    const FileDescriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!in || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) || !hasHeader(in.get(), suffix)) return false;
    const FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out) return false;
    bool ok = true;
    char buffer[1 << 16];
    for (off_t at = 0; ok;) {
        const auto n = ::pread(in.get(), buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const auto w = ::pwrite(out.get(), buffer + done, static_cast<std::size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
        at += n;
    }
    if (ok) ok = ::fsync(out.get()) == 0;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

} // namespace

std::optional<SetAsideCause> notARegularFile(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISLNK(mode)) return SetAsideCause::symbolicLink;
    if (S_ISDIR(mode)) return SetAsideCause::folder;
    if (S_ISFIFO(mode)) return SetAsideCause::namedPipe;
    return SetAsideCause::notAFile;
}

std::string describe(SetAsideCause cause) {
    switch (cause) {
    case SetAsideCause::unreadable: return "not a readable store";
    case SetAsideCause::symbolicLink: return "a symbolic link, which is not followed";
    case SetAsideCause::hardLink: return "a hard link to a file elsewhere, which saving would change";
    case SetAsideCause::folder: return "a folder";
    case SetAsideCause::namedPipe: return "a named pipe";
    case SetAsideCause::notAFile: return "not a file (a device or a socket)";
    }
    return {};
}

// Moves whatever stands at the side files of `path` beside `target`, under the same suffixes: a log or journal
// belongs to its store file, and would be read into a new one.
void carrySideFiles(const std::string& path, const std::string& target) {
    std::error_code ec;
    for (const char* suffix : sqlite::sideFileSuffixes)
        if (nameIsTaken(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
}

std::optional<SetAsideFile> moveAsideUnreadable(const std::string& path) {
    const auto target = freeNameAside(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    carrySideFiles(path, target);
    // A link put at the name after the look before opening is refused by SQLite and ends up here.
    const bool link = fs::is_symlink(fs::symlink_status(target, ec));
    return SetAsideFile{target, link ? SetAsideCause::symbolicLink : SetAsideCause::unreadable};
}

std::optional<SetAsideFile> setAsideOddFiles(const std::string& path) {
    std::optional<SetAsideFile> own;
    // A log or journal linked from elsewhere is copied only beside a store file copied from the same links
    // (a backup made with `cp -al`): SQLite plays one into whatever store stands beside it, and another
    // file's would damage this one or bring back an older copy's values.
    bool storeCopied = false;
    for (const std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        const auto name = path + std::string(suffix);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) continue;
        const auto cause = oddness(st);
        if (!cause) continue;
        const auto target = freeNameAside(name);
        if (::rename(name.c_str(), target.c_str()) != 0) {
            warn(name + " is " + describe(*cause) + ", and it could not be set aside: " + std::strerror(errno));
            continue;
        }
        const bool linkedLog = *cause == SetAsideCause::hardLink && !suffix.empty() && suffix != "-shm";
        const bool copied = *cause == SetAsideCause::hardLink && (suffix.empty() || storeCopied) &&
                            copyPrivately(target, name, suffix);
        warn(name + " is " + describe(*cause) + "; it was kept as " + target +
             (copied                     ? "; a copy of it took its name"
              : linkedLog && !storeCopied ? "; it was not copied, as the store file was not found linked with it and "
                                            "it may be another file's, which would be played into the store"
                                          : ""));
        if (!suffix.empty()) continue;
        storeCopied = copied;
        own = SetAsideFile{target, *cause, copied};
        // A new store starts at the name: the old one's side files go with it, whatever they are.
        if (!copied) {
            carrySideFiles(path, target);
            break;
        }
    }
    return own;
}

} // namespace kit
