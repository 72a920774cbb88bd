#pragma once
// A run as root with a HOME of another user's (sudo -E keeps it, for the display) saves into that home: the folders it
// makes there (~/.config, ~/Pictures) and what it saves for the user (a picture, an export) are the user's, and root's
// would keep the user, and the user's other programs, out of them.
#include <filesystem>

namespace kit {

// While it lives, the calling thread makes files and folders, and is let in, as the home's owner would be: the
// file-system identity alone, which no other thread shares and nothing else reads. It does so only in a run as root
// with a HOME of another user's, when `folder` is that home or lies inside it and the nearest of `folder` and the
// folders above it that exists is the owner's. Anywhere else, and in any other run, it changes nothing: a folder of
// root's in the home (the app's data folder a run with sudo made) is written to as root, as ever.
// Made with the owner's rights, not made and then handed over: nothing but what the owner could make is made, and
// nothing already there, or put there meanwhile, changes hands.
class ActingAsHomeOwner {
public:
    explicit ActingAsHomeOwner(const std::filesystem::path& folder);
    ~ActingAsHomeOwner();
    ActingAsHomeOwner(const ActingAsHomeOwner&) = delete;
    ActingAsHomeOwner& operator=(const ActingAsHomeOwner&) = delete;

    // Whether the thread acts as the home's owner.
    explicit operator bool() const { return acting_; }

private:
    bool changed_ = false;
    bool acting_ = false;
};

} // namespace kit
