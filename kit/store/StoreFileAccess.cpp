#include "kit/store/StoreFileAccess.h"

#include "kit/store/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kit {

std::string ClosedFile::why() const {
    return othersFile ? "it belongs to another user" : "its permissions do not let you read and write it";
}

std::string ClosedFile::remedy() const {
    return othersFile ? "Make it yours again (for example with sudo chown) and restart Tinctura."
                      : "Give yourself the right to read and write it (chmod u+rw) and restart Tinctura.";
}

std::optional<ClosedFile> closedFile(const std::string& path, int error) {
    struct stat st {};
    if ((error != EACCES && error != EPERM) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return ClosedFile{path, st.st_uid != ::geteuid(), error};
}

std::optional<ClosedFile> closedStoreFile(const std::string& storePath) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const auto path = storePath + suffix;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Opened as SQLite opens it, changing nothing; never waiting, should a pipe take the name meanwhile.
        const FileDescriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file) continue;
        if (auto closed = closedFile(path, errno)) return closed;
    }
    return std::nullopt;
}

} // namespace kit
