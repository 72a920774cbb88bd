#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace kit {

// Why a file at a store's name (or one of its side files) was set aside.
enum class SetAsideCause {
    unreadable,    // a regular file that is no readable store
    symbolicLink,  // never followed
    hardLink,      // a file with other names elsewhere, which saving would change
    folder,
    namedPipe,     // never opened: it would hold the start
    notAFile,      // a device or a socket
};

struct SetAsideFile {
    std::string path;  // where it is kept
    SetAsideCause cause = SetAsideCause::unreadable;
    // A hard link whose content is of the store: a private copy of it took its name, so nothing saved is lost.
    bool copied = false;
};

// What a file of this mode is when it is not a regular one.
std::optional<SetAsideCause> notARegularFile(mode_t mode);

// What was found, in words for a console line or a notice ("a folder", "a named pipe" ...).
std::string describe(SetAsideCause cause);

// Moves an unreadable store file and its side files (log, log index, journal) to
// "<file>.unreadable-<UTC time>[-n]", so a new one can start while the user's data stays on disk; gives the
// new path, or nothing when the move failed (nothing stands at the name). A symbolic link is moved as it is,
// never what it points to.
std::optional<SetAsideFile> moveAsideUnreadable(const std::string& path);

// Right before the store opens: whatever stands at the store's name or at a side file's that is not a regular
// file with this one name (a symbolic link, a hard link, a folder, a named pipe, a device) is moved aside in
// the same way, each with a console line, since SQLite would write through it, block on it or refuse to save.
// Only the names are looked at (nothing is opened to look). A hard link at the store's name whose content is a
// store (by its header) leaves a private copy at its name, and so then does a hard-linked log or journal beside
// it; a hard-linked log or journal beside any other store file is set aside without a copy. Gives what was set
// aside at the store's own name.
std::optional<SetAsideFile> setAsideOddFiles(const std::string& path);

} // namespace kit
