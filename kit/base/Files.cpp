#include "kit/base/Files.h"

#include "kit/base/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit {
namespace fs = std::filesystem;

namespace {

const std::string diskFullText = "the disk is full";

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

mode_t permissionsFor(const fs::path& file) {
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0) return existing.st_mode & 0777;
    return 0666 & ~currentUmask();
}

bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = err == ENOSPC || err == EDQUOT ? diskFullText + " (" + what + ")" : what + ": " + std::strerror(err);
    return false;
}

// 0, or the errno of the write that failed. A descriptor the shell left non-blocking (a pipe shared with
// another program) is waited on rather than given up on.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
        return n == 0 ? EIO : errno;
    }
    return 0;
}

// The standard output or error that `target` is, or -1. Written through that very descriptor, the bytes go
// where the shell sent the stream, a socket included (which its /proc/self/fd name cannot open).
int standardStreamAt(const struct stat& target) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == target.st_dev && stream.st_ino == target.st_ino) return fd;
    }
    return -1;
}

int connectedTo(const fs::path& socketFile) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = socketFile.native();
    if (name.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    name.copy(address.sun_path, name.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        fd = -1;
    }
    return fd;
}

// Writes into what stands at `file` (a device, a pipe, a socket, a file whose name is gone): replaces nothing.
bool writeInto(const fs::path& file, const struct stat& target, std::string_view bytes, std::string* error) {
    const std::string name = file.string();
    if (const int stream = standardStreamAt(target); stream >= 0) {
        const int err = writeAll(stream, bytes);
        return err == 0 || fail(error, "cannot write to " + name, err);
    }
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(target.st_mode) ? O_TRUNC : 0);
    const FileDescriptor fd(S_ISSOCK(target.st_mode) ? connectedTo(file) : ::open(file.c_str(), flags));
    if (fd.get() < 0) return fail(error, "cannot open " + name, errno);
    if (const int err = writeAll(fd.get(), bytes)) return fail(error, "cannot write to " + name, err);
    return true;
}

// Where a chain of links ends, whether anything stands there or not.
std::optional<fs::path> endOfLinks(fs::path file) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
        const auto to = fs::read_symlink(file, ec);
        if (ec) return std::nullopt;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return std::nullopt;
}

} // namespace

bool writeFileAsGiven(const fs::path& file, std::string_view bytes, std::string* error) {
    const std::string name = file.string();
    struct stat at {};
    if (::lstat(file.c_str(), &at) != 0) {
        if (errno == ENOENT) return writeFileAtomically(file, bytes, error);
        return fail(error, "cannot write " + name, errno);
    }
    if (S_ISREG(at.st_mode)) return writeFileAtomically(file, bytes, error);
    struct stat target = at;
    if (S_ISLNK(at.st_mode) && ::stat(file.c_str(), &target) != 0) {
        const int err = errno;
        // A link to nothing yet: the file is made where it points, and the link stays.
        const auto end = err == ENOENT ? endOfLinks(file) : std::nullopt;
        return end ? writeFileAtomically(*end, bytes, error) : fail(error, "cannot write " + name, err);
    }
    if (S_ISDIR(target.st_mode)) return fail(error, "cannot write " + name, EISDIR);
    if (S_ISBLK(target.st_mode)) {
        if (error) *error = "cannot write " + name + ": it is a disk (a block device), which is never written over";
        return false;
    }
    if (S_ISREG(target.st_mode)) {
        // A link to a file: that file is replaced whole, as one named directly would be. A file whose
        // name is gone (a /proc/self/fd link to a deleted file) has no folder to replace it in.
        std::error_code ec;
        if (const auto real = fs::canonical(file, ec); !ec) return writeFileAtomically(real, bytes, error);
    }
    return writeInto(file, target, bytes, error);
}

bool makePrivateFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Only a folder of the user's own is tightened: a shared one given as the data folder is theirs to set.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(dir.c_str(), st.st_mode & 0700);
    return true;
}

bool nameIsTaken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool isDiskFull(std::string_view error) { return error.starts_with(diskFullText); }

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error, Sync sync) {
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string name = ".";
    name.append(file.filename().string()).append(".XXXXXX"); // hidden, beside the target
    std::string temp = (dir / name).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(error, "cannot create a temporary file in " + dir.string(), errno);
    auto discard = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, what, err);
    };
    if (const int err = writeAll(fd, bytes)) return discard("cannot write " + temp, err);
    // mkstemp creates 0600: a replaced file keeps its permissions, a new one gets what the umask allows.
    ::fchmod(fd, permissionsFor(file));
    if (sync == Sync::flush && ::fsync(fd) != 0) return discard("cannot flush " + temp, errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, "cannot close " + temp, err);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error, "cannot replace " + file.string(), err);
    }
    return true;
}

} // namespace kit
