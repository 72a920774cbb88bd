#pragma once

#include <optional>
#include <string>

namespace kit {

// Moves an unreadable store file and its side files (log, log index, journal) to
// "<file>.unreadable-<UTC time>[-n]", so a new one can start while the user's data stays on disk; gives the
// new path, or nothing when the move failed (nothing stands at the name). A symbolic link is moved as it is,
// never what it points to.
std::optional<std::string> moveAsideUnreadable(const std::string& path);

// Moves the symbolic links that stand at the store's side files aside in the same way, before the store is
// opened, each with a console line: no link is followed, and a store whose side file could not be made would
// open for reading only.
void setAsideLinkedSideFiles(const std::string& path);

} // namespace kit
