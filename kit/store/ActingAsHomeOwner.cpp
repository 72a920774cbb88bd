#include "kit/store/ActingAsHomeOwner.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace fs = std::filesystem;
namespace {

struct Owner {
    uid_t user;
    gid_t group;
};

// Without a trailing separator, which would make "/home/anna/" no folder of itself.
fs::path normalised(const fs::path& path) {
    auto whole = path.lexically_normal();
    return whole.has_filename() || whole == whole.root_path() ? whole : whole.parent_path();
}

// The owner of the home `folder` is in, in a run as root with a HOME of another user's, when the nearest of `folder`
// and the folders above it that exists, where anything made in `folder` is made, is the owner's.
std::optional<Owner> homeOwnerFor(const fs::path& folder) {
    if (::geteuid() != 0) return std::nullopt;
    const char* variable = std::getenv("HOME");
    if (!variable || !fs::path(variable).is_absolute() || !folder.is_absolute()) return std::nullopt;
    const auto home = normalised(variable), whole = normalised(folder);
    const auto inside = whole.lexically_relative(home);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    struct stat st {};
    if (::stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid == 0) return std::nullopt;
    const Owner owner{st.st_uid, st.st_gid};
    for (auto standing = whole; standing != standing.parent_path(); standing = standing.parent_path()) {
        if (::stat(standing.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && st.st_uid == owner.user ? std::optional(owner) : std::nullopt;
        if (errno != ENOENT) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ActingAsHomeOwner::ActingAsHomeOwner(const fs::path& folder) {
    const auto owner = homeOwnerFor(folder);
    if (!owner) return;
    changed_ = true;
    ::setfsgid(owner->group);
    ::setfsuid(owner->user);
    // The old identity comes back either way; asking with an invalid one tells the identity in force.
    acting_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(owner->user) &&
              ::setfsgid(static_cast<gid_t>(-1)) == static_cast<int>(owner->group);
}

ActingAsHomeOwner::~ActingAsHomeOwner() {
    if (!changed_) return;
    ::setfsuid(::geteuid());
    ::setfsgid(::getegid());
}

} // namespace kit
