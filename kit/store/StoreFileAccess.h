#pragma once
// Which of the user's files in the data folder (a store file, its log, log index or journal, the settings) this
// user may not open, and why: SQLite tells only that it could not open "the database", and a store opened for
// reading only may be so because of one of them as much as of the folder.
#include <optional>
#include <string>

namespace kit {

struct ClosedFile {
    std::string path;
    bool othersFile = false;  // it belongs to another user (else its permissions leave this user out)
    int error = 0;            // what opening it gave (EACCES, EPERM)

    // "it belongs to another user" or "its permissions do not let you read and write it", and what to do.
    std::string why() const;
    std::string remedy() const;
};

// The file at `path` (through a link) as one the user may not open, when opening it gave `error`; nothing for
// any other error.
std::optional<ClosedFile> closedFile(const std::string& path, int error);

// The first file of the store at `storePath` that stands there as a regular file and that this user may not
// open for reading and writing; nothing when all can be opened (or are missing).
std::optional<ClosedFile> closedStoreFile(const std::string& storePath);

} // namespace kit
