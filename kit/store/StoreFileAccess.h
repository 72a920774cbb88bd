#pragma once
// Which of the user's files in the data folder (a store file, its log, log index or journal, the settings) this
// user may not open, and why: SQLite tells only that it could not open "the database", and a store opened for
// reading only may be so because of one of them as much as of the folder.
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ClosedFile {
    std::string path;
    bool othersFile = false;       // it belongs to another user (else its permissions leave this user out)
    int error = 0;                 // what opening it gave (EACCES, EPERM)
    bool lacksUserRights = false;  // its mode lacks the owner's read or write bit: made the user's, still closed

    // "it belongs to another user" or "its permissions do not let you read and write it", and what to do.
    std::string why() const;
    std::string remedy() const;
};

// The file at `path` (through a link) as one the user may not open, when opening it gave `error`; nothing for
// any other error.
std::optional<ClosedFile> closedFile(const std::string& path, int error);

// Every file of the store at `storePath` (the store, then its log, log index and journal) that stands there as a
// regular file and that this user may not open for reading and writing.
std::vector<ClosedFile> closedStoreFiles(const std::string& storePath);
// The first of them; nothing when all can be opened (or are missing).
std::optional<ClosedFile> closedStoreFile(const std::string& storePath);

// Several closed files told as one, so that one remedy done once opens them all: a backup put back read-only, or a
// run as another user (sudo), leaves every file of the store so, and naming one at a time costs a start each.
struct ClosedFiles {
    std::vector<ClosedFile> files;
    // Shell words naming them all, for the remedy's command: the store's path and a star ('/a b'/DataModel.sqlite*).
    std::string pattern;

    // "/d/DataModel.sqlite" or "/d/DataModel.sqlite, DataModel.sqlite-wal and DataModel.sqlite-shm".
    std::string names() const;
    // One file's why and remedy as ClosedFile says them; for several, the same in the plural, and the remedy
    // with its command (sudo chown <user> <pattern>, chmod u+rw <pattern>, or both when some need both).
    std::string why() const;
    std::string remedy() const;
};

ClosedFiles closedFilesOfStore(const std::string& storePath, std::vector<ClosedFile> files);

} // namespace kit
