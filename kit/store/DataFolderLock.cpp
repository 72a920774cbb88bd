#include "kit/store/DataFolderLock.h"

#include "kit/base/Console.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kit {
namespace {

using Cause = DataFolderLock::Refusal::Cause;

// What stands at the lock file's name when it is no file the lock may be written to: only a regular file of
// this user's is. Told by its name alone: a device is never opened, as opening one may act, nor a pipe, which
// might hold the start.
std::optional<std::string> unfitness(const struct stat& st, const std::filesystem::path& path) {
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(path, ec);
        return "a symbolic link" + (ec ? std::string() : " to " + target.string());
    }
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_uid != ::geteuid()) return "owned by another user";
    return std::nullopt;
}

DataFolderLock::Refusal failure(const std::filesystem::path& lockFile, int error) {
    return {Cause::cannotLock, lockFile, std::nullopt, std::strerror(error), error};
}

// The folder's identity, as a holder writes it in the lock file: "<device>:<inode>".
std::string folderIdentity(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What a holder wrote in its lock file: its process id, then the identity of the folder it holds (an earlier
// version wrote the process id alone).
struct Holder {
    std::optional<long> pid;
    std::string folder;
};

Holder writtenIn(int fd) {
    char text[64] = {};
    const auto n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    const std::string_view written(text, static_cast<std::size_t>(n));
    Holder holder;
    long pid = 0;
    if (std::from_chars(written.data(), written.data() + written.size(), pid).ec == std::errc{} && pid > 0)
        holder.pid = pid;
    if (const auto line = written.find('\n'); line != std::string_view::npos) {
        const auto folder = written.substr(line + 1);
        holder.folder = folder.substr(0, folder.find('\n'));
    }
    return holder;
}

// The process that holds a lock on this folder, as the system lists it (the lock file that names it too
// may be gone). Lines read "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF", numbers of the
// device in hexadecimal.
// The process holding a lock on the file `st` describes: flock's alone (`anyKind` false), or any kind.
std::optional<long> lockHolder(const struct stat& st, bool anyKind) {
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (fields >> number >> kind >> mode >> access >> pid >> device && (anyKind || kind == "FLOCK") &&
            device == id && pid > 0)
            return pid;
    }
    return std::nullopt;
}

std::optional<long> folderLockHolder(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return std::nullopt;
    return lockHolder(st, false);
}

// The process holding a folder this user may not open (a run with sudo still open on it): that folder is in use,
// whatever its rights.
std::optional<long> holderOfClosedFolder(const std::filesystem::path& folder, int error) {
    struct stat st {};
    if ((error != EACCES && error != EPERM) || ::stat(folder.c_str(), &st) != 0) return std::nullopt;
    return lockHolder(st, false);
}

// Another user's lock file that nobody holds, in a folder of this user's: what a run with sudo leaves when it made the
// lock file. Its name may go like a hard link's (the file is never opened nor written), so that the user's next
// start goes on to say which of their files that run took; a run as another user on this user's folder is still
// refused, and so is a lock file an earlier version, which locks the file alone, may hold.
bool staleLockFileOfAnother(const struct stat& st, const std::filesystem::path& path) {
    struct stat folder {};
    // Without the system's list of locks, nothing says that no process holds it.
    return S_ISREG(st.st_mode) && st.st_uid != ::geteuid() && ::stat(path.parent_path().c_str(), &folder) == 0 &&
           folder.st_uid == ::geteuid() && std::ifstream("/proc/locks").is_open() && !lockHolder(st, true);
}

// The first folder on the way to `folder` that is a symbolic link to nothing, told with where it points.
std::optional<std::string> danglingLinkOn(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path prefix;
    for (const auto& part : std::filesystem::absolute(folder, ec)) {
        prefix /= part;
        struct stat st {};
        if (::lstat(prefix.c_str(), &st) != 0) return std::nullopt;
        if (S_ISLNK(st.st_mode) && ::stat(prefix.c_str(), &st) != 0 && errno == ENOENT)
            return "the symbolic link " + prefix.string() + " points to " +
                   std::filesystem::read_symlink(prefix, ec).string() + ", where nothing is";
    }
    return std::nullopt;
}

constexpr const char* hardLink = "a hard link to a file elsewhere, which the lock would write over";

DataFolderLock::Refusal unsafe(const std::filesystem::path& lockFile, std::string what) {
    return {Cause::unsafeLockFile, lockFile, std::nullopt, std::move(what)};
}

// Removes the lock file's name when it is a hard link, with a line saying what it was: the file stays as it is
// at its other names, and the lock goes on in a new file of this name.
bool removeLinkedName(const std::filesystem::path& path, const std::string& what) {
    if (::unlink(path.c_str()) != 0) return false;
    warn("The lock file " + path.string() + " was " + what +
         "; that name was removed (the file is untouched at its other names) and a new lock file made there");
    return true;
}

// A hard link to the lock file of another folder (a copy of a running app's folder made with `cp -al`): that file
// is the other folder's lock, held or not, and this folder's name for it goes before anything is locked.
void leaveAnotherFoldersLockFile(const std::filesystem::path& path, const std::string& folder) {
    struct stat named {}, opened {};
    if (::lstat(path.c_str(), &named) != 0 || unfitness(named, path) || named.st_nlink < 2) return;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file || ::fstat(file.get(), &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return;
    const auto holder = writtenIn(file.get());
    if (!holder.folder.empty() && holder.folder != folder)
        removeLinkedName(path, "a hard link to the lock file of another data folder");
}

// The lock file opened and locked, or an invalid descriptor and the refusal. Only a regular file of this user's is
// opened, as its name shows it (see unfitness), or made when nothing stands there (also where a stale lock file of
// another user's stood, see staleLockFileOfAnother). No link is followed (one would
// have the process id written over the file it names, or a file made where a dangling one points); what was opened
// is checked again, in case the name changed meanwhile. Close-on-exec: a program the app starts (a browser) must not
// keep the folder after the app ends.
FileDescriptor lockedFile(const std::filesystem::path& path, std::optional<DataFolderLock::Refusal>& refusal) {
    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        refusal = failure(path, errno);
        return FileDescriptor(-1);
    }
    if (auto unfit = exists ? unfitness(st, path) : std::nullopt) {
        if (!staleLockFileOfAnother(st, path) || ::unlink(path.c_str()) != 0) {
            refusal = unsafe(path, std::move(*unfit));
            return FileDescriptor(-1);
        }
        warn("The lock file " + path.string() + " was another user's (left by a run as that user) and held by no "
             "process; it was removed and a new one made");
        exists = false;
    }
    const int make = exists ? 0 : O_CREAT | O_EXCL;
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | make, 0600));
    if (!file || ::fstat(file.get(), &st) != 0) {
        refusal = failure(path, errno);
        return FileDescriptor(-1);
    }
    if (auto unfit = unfitness(st, path)) {
        refusal = unsafe(path, std::move(*unfit));
        return FileDescriptor(-1);
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) refusal = failure(path, errno);
        else refusal = DataFolderLock::Refusal{Cause::heldByAnother, path, writtenIn(file.get()).pid, {}};
        return FileDescriptor(-1);
    }
    return file;
}

const char* remedyFor(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "Give your user the right to write the lock file and its folder (or remove the lock file, "
               "and Tinctura makes a new one), or start with another --data-dir.";
    case EROFS: return "Start with --data-dir on a disk that can be written to.";
    case ENOSPC:
    case EDQUOT: return "Free some space on its disk, or start with another --data-dir.";
    default: return "Check the data folder and its disk, or start with another --data-dir.";
    }
}

} // namespace

std::string DataFolderLock::Refusal::title() const {
    return cause == Cause::heldByAnother ? "Tinctura is already open" : "Tinctura cannot use its data folder";
}

std::string DataFolderLock::Refusal::summary() const {
    switch (cause) {
    case Cause::heldByAnother: return "Tinctura is already open on this data folder.";
    case Cause::unsafeLockFile: return "Tinctura does not use this data folder: its lock file is unsafe.";
    case Cause::danglingLink:
    case Cause::cannotMakeFolder: return "Tinctura cannot make its data folder.";
    case Cause::cannotLock: break;
    }
    if (!closed.empty()) return "Tinctura cannot open its data folder.";
    return "Tinctura cannot make sure it is the only one open on this data folder.";
}

std::string DataFolderLock::Refusal::detail() const {
    // What was found closed, with its one command, in place of the remedy for one cause.
    const auto closedText = [&] {
        auto told = closed.text();
        told.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(told.front())));
        return told + " Or start with another --data-dir.";
    };
    switch (cause) {
    case Cause::heldByAnother:
        return "The data folder " + lockFile.parent_path().string() + " is in use" +
               (holder ? " by process " + std::to_string(*holder) : std::string()) +
               ". Close that Tinctura first, or start this one with another --data-dir.";
    case Cause::unsafeLockFile:
        return "The lock file " + lockFile.string() + " is " + reason +
               ". Remove it (Tinctura makes a new one) and start again, or start with another --data-dir.";
    case Cause::cannotMakeFolder: {
        const auto cannot = "The data folder " + lockFile.parent_path().string() + " could not be made: " + reason + ". ";
        if (!closed.empty()) return cannot + closedText();
        return cannot + (error == EACCES || error == EPERM
                             ? "Give your user the right to write the folder it goes in, or start with another --data-dir."
                             : remedyFor(error));
    }
    case Cause::danglingLink:
        return "The data folder " + lockFile.parent_path().string() + " could not be made: " + reason +
               ". Make the folder it points to (or mount its disk), remove the link, or start with another --data-dir.";
    case Cause::cannotLock: break;
    }
    const auto cannot = "The lock file " + lockFile.string() + " cannot be used: " + reason + ". ";
    return cannot + (closed.empty() ? remedyFor(error) : closedText());
}

std::string DataFolderLock::Refusal::message() const { return summary() + " " + detail(); }

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::optional<Refusal>& refusal) {
    refusal.reset();
    const auto path = folder / fileName;
    // Why the folder could not be made is the cause to tell; opening the lock file in it would only find it
    // missing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // The system says only that something exists where the folder would be made.
        if (auto dangling = danglingLinkOn(folder))
            refusal = Refusal{Cause::danglingLink, path, std::nullopt, std::move(*dangling), ENOENT};
        else
            refusal = Refusal{Cause::cannotMakeFolder, path, std::nullopt, ec.message(), ec.value()};
        return nullptr;
    }
    // The folder itself is locked: a lock on the file alone goes with the file when a cleaner of stale lock
    // files, a restored backup or the user deletes it, and a second start would then take a new one.
    FileDescriptor folderLock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderLock || ::flock(folderLock.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) refusal = Refusal{Cause::heldByAnother, path, folderLockHolder(folderLock.get()), {}};
        else if (auto holder = folderLock ? std::nullopt : holderOfClosedFolder(folder, error))
            refusal = Refusal{Cause::heldByAnother, path, holder, {}};
        else refusal = failure(path, error);
        return nullptr;
    }
    // The file as well: it names the holder for the message of a second start, and holds the folder against
    // an earlier version, which locks only the file.
    const auto identity = folderIdentity(folderLock.get());
    leaveAnotherFoldersLockFile(path, identity);
    auto file = lockedFile(path, refusal);
    if (!file) return nullptr;
    struct stat st {};
    if (::fstat(file.get(), &st) == 0 && st.st_nlink > 1) {
        // A hard link: the process id would be written over the file of its other names, perhaps outside the
        // folder.
        if (!removeLinkedName(path, hardLink)) {
            refusal = unsafe(path, hardLink);
            return nullptr;
        }
        file = lockedFile(path, refusal);
        if (!file) return nullptr;
    }
    // The holder, for the message of a second start (which does without it if this fails), and its folder, which
    // a copy of the file in another folder is then known not to be.
    const auto written = std::to_string(::getpid()) + "\n" + identity + "\n";
    if (::ftruncate(file.get(), 0) == 0) (void)!::pwrite(file.get(), written.data(), written.size(), 0);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(folderLock), std::move(file)));
}

} // namespace kit
