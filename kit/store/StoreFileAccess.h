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

    // "it belongs to another user" or "its permissions do not let you read and write it".
    std::string why() const;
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
// run as another user (sudo), leaves every file of the store and the settings so, and naming one at a time, or
// leaving the user to write out the command, costs a start each.
struct ClosedFiles {
    std::vector<ClosedFile> files;
    // Shell words naming them all, for the remedy's command: each file's whole path, or a store's path and a star
    // ('/a b/DataModel.sqlite'*) for several files of one store; quoted so that any path pastes safely.
    std::vector<std::string> words;

    bool empty() const { return files.empty(); }
    // Appends `more`, to be told and mended with these.
    void add(const ClosedFiles& more);

    // "/d/DataModel.sqlite" or "/c/defaults.json, /d/DataModel.sqlite, DataModel.sqlite-wal and
    // DataModel.sqlite-shm": a file beside the one before it by its name alone.
    std::string names() const;
    // One file's why as ClosedFile says it; for several, the same in the plural.
    std::string why() const;
    // What to do, with its command for them all, whether one file or several (sudo chown <user> <words>,
    // chmod u+rw <words>, or both when some need both).
    std::string remedy() const;
};

// The closed files `files` of the store at `storePath`.
ClosedFiles closedFilesOfStore(const std::string& storePath, std::vector<ClosedFile> files);
// One closed file on its own (a settings file).
ClosedFiles closedFilesOf(const ClosedFile& file);

// The settings file at `path` (through a link, as settings files are read) as one the user may not open for
// reading; nothing when it can be read, is missing, or is no regular file.
std::optional<ClosedFile> closedSettingsFile(const std::string& path);

} // namespace kit
