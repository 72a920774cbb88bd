#include "kit/store/SettingsFile.h"

#include "kit/base/FileDescriptor.h"
#include "kit/store/MoveAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace kit {

std::optional<std::string> readSettingsFile(const std::filesystem::path& file, std::size_t limit,
                                            std::string& problem, int* error) {
    problem.clear();
    if (error) *error = 0;
    const auto failed = [&](const char* what) {
        if (error) *error = errno;
        problem = std::string("it cannot be ") + what + " (" + std::strerror(errno) + ")";
        return std::nullopt;
    };
    // Looked at through links before opening: a device is never opened, as opening one may act.
    struct stat st {};
    // A folder on the way that the user may not search hides the file: that is no missing file, and the settings the
    // user changes would be lost where it was taken as one.
    if (::stat(file.c_str(), &st) != 0) return errno == EACCES ? failed("looked at") : std::nullopt;
    if (const auto kind = notARegularFile(st.st_mode)) {
        problem = "it is " + describe(*kind);
        return std::nullopt;
    }
    // Without blocking and checked again on what was opened: a pipe may have taken the name meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed("opened");
    const FileDescriptor opened{fd};
    if (::fstat(fd, &st) != 0) return failed("read");
    if (const auto kind = notARegularFile(st.st_mode)) {
        problem = "it is " + describe(*kind);
        return std::nullopt;
    }
    // Sized to what the file holds, and grown only as more comes (it may grow meanwhile, or a link's target may say
    // nothing of its size): a settings file is a few hundred bytes, and the limit is paid for only by a file that
    // reaches it. One byte past the limit is read, to tell a file that exceeds it, and never more.
    const std::size_t ceiling = limit + 1;
    const auto held = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    std::string bytes(std::min(ceiling, std::max<std::size_t>(held, 4096) + 1), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() == ceiling) break;
            bytes.resize(std::min(ceiling, bytes.size() * 2));
        }
        const auto n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("read");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        problem = "it is larger than " + (limit % (1u << 20) == 0 ? std::to_string(limit >> 20) + " MB"
                                                                  : std::to_string(limit >> 10) + " KB");
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace kit
