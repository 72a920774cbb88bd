#include "kit/store/DataFolderLock.h"

#include "kit/base/Console.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace kit {
namespace {

using Cause = DataFolderLock::Refusal::Cause;

// What makes the lock file unfit for the lock, if anything: only a regular file of this user's is written.
std::optional<std::string> unfitness(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_uid != ::geteuid()) return "owned by another user";
    return std::nullopt;
}

DataFolderLock::Refusal failure(const std::filesystem::path& lockFile, int error) {
    return {Cause::cannotLock, lockFile, std::nullopt, std::strerror(error), error};
}

// The process id a holder wrote in its lock file.
std::optional<long> pidWrittenIn(int fd) {
    char text[32] = {};
    const auto n = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    if (n > 0 && std::from_chars(text, text + n, pid).ec == std::errc{} && pid > 0) return pid;
    return std::nullopt;
}

// The process that holds a lock on this folder, as the system lists it (the lock file that names it too
// may be gone). Lines read "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF", numbers of the
// device in hexadecimal.
std::optional<long> folderLockHolder(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return std::nullopt;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (fields >> number >> kind >> mode >> access >> pid >> device && kind == "FLOCK" && device == id && pid > 0)
            return pid;
    }
    return std::nullopt;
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

// The lock file opened and locked (`flags` may add O_EXCL), or an invalid descriptor and the refusal. No link is
// followed (one would have the process id written over the file it names, or a file made where a dangling one
// points), and a FIFO put there must not hold the start. Close-on-exec: a program the app starts (a browser)
// must not keep the folder after the app ends.
FileDescriptor lockedFile(const std::filesystem::path& path, int flags,
                          std::optional<DataFolderLock::Refusal>& refusal) {
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600));
    if (!file) {
        const int error = errno;
        if (error == ELOOP) refusal = DataFolderLock::Refusal{Cause::unsafeLockFile, path, std::nullopt, "a symbolic link"};
        else if (error == EISDIR) refusal = DataFolderLock::Refusal{Cause::unsafeLockFile, path, std::nullopt, "a folder"};
        else refusal = failure(path, error);
        return file;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        refusal = failure(path, errno);
        return FileDescriptor(-1);
    }
    if (auto unfit = unfitness(st)) {
        refusal = DataFolderLock::Refusal{Cause::unsafeLockFile, path, std::nullopt, std::move(*unfit)};
        return FileDescriptor(-1);
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) refusal = failure(path, errno);
        else refusal = DataFolderLock::Refusal{Cause::heldByAnother, path, pidWrittenIn(file.get()), {}};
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
    return "Tinctura cannot make sure it is the only one open on this data folder.";
}

std::string DataFolderLock::Refusal::detail() const {
    switch (cause) {
    case Cause::heldByAnother:
        return "The data folder " + lockFile.parent_path().string() + " is in use" +
               (holder ? " by process " + std::to_string(*holder) : std::string()) +
               ". Close that Tinctura first, or start this one with another --data-dir.";
    case Cause::unsafeLockFile:
        return "The lock file " + lockFile.string() + " is " + reason +
               ". Remove it (Tinctura makes a new one) and start again, or start with another --data-dir.";
    case Cause::cannotMakeFolder:
        return "The data folder " + lockFile.parent_path().string() + " could not be made: " + reason + ". " +
               (error == EACCES || error == EPERM
                    ? "Give your user the right to write the folder it goes in, or start with another --data-dir."
                    : remedyFor(error));
    case Cause::danglingLink:
        return "The data folder " + lockFile.parent_path().string() + " could not be made: " + reason +
               ". Make the folder it points to (or mount its disk), remove the link, or start with another --data-dir.";
    case Cause::cannotLock: break;
    }
    return "The lock file " + lockFile.string() + " cannot be used: " + reason + ". " + remedyFor(error);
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
        if (errno == EWOULDBLOCK) refusal = Refusal{Cause::heldByAnother, path, folderLockHolder(folderLock.get()), {}};
        else refusal = failure(path, errno);
        return nullptr;
    }
    // The file as well: it names the holder for the message of a second start, and holds the folder against
    // an earlier version, which locks only the file.
    auto file = lockedFile(path, 0, refusal);
    if (!file) return nullptr;
    struct stat st {};
    if (::fstat(file.get(), &st) == 0 && st.st_nlink > 1) {
        // A hard link: the process id would be written over the file of its other names, perhaps outside the
        // folder (a backup made with `cp -al` links it as well). That file is left as it is, at its other names,
        // and the lock goes on in a new file of this name.
        if (::unlink(path.c_str()) != 0) {
            refusal = Refusal{Cause::unsafeLockFile, path, std::nullopt, hardLink};
            return nullptr;
        }
        warn("The lock file " + path.string() + " was " + hardLink +
             "; that name was removed (the file is untouched at its other names) and a new lock file made there");
        file = lockedFile(path, O_EXCL, refusal);
        if (!file) return nullptr;
    }
    // The holder's process id, for the message of a second start (which does without it if this fails).
    const auto pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file.get(), 0) == 0) (void)!::pwrite(file.get(), pid.data(), pid.size(), 0);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(folderLock), std::move(file)));
}

} // namespace kit
