#include "kit/store/MoveAside.h"

#include "kit/base/Console.h"

#include <ctime>
#include <filesystem>

namespace kit {
namespace fs = std::filesystem;

namespace {
constexpr const char* sideFiles[] = {"-wal", "-shm", "-journal"};

// Whatever stands at the name, a link included (dangling or not): it is moved, never what it points to.
bool isTaken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isLink(const std::string& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// A name beside `path` that nothing stands at: "<path>.unreadable-<UTC time>[-n]".
std::string freeNameAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".unreadable-" + stamp;
    for (int n = 2; isTaken(target); ++n) target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    return target;
}
} // namespace

std::optional<std::string> moveAsideUnreadable(const std::string& path) {
    const auto target = freeNameAside(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : sideFiles)
        if (isTaken(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    return target;
}

void setAsideLinkedSideFiles(const std::string& path) {
    for (const char* suffix : sideFiles) {
        const auto side = path + suffix;
        if (!isLink(side)) continue;
        const auto target = freeNameAside(side);
        std::error_code ec;
        fs::rename(side, target, ec);
        if (!ec) warn("The symbolic link " + side + " is not followed; it was kept as " + target);
    }
}

} // namespace kit
