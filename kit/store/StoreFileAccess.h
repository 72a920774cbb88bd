#pragma once
// Which of the user's files and folders in the settings and data folders (a store file, its log, log index or
// journal, the settings, the folders themselves) this user may not open, and why: SQLite tells only that it could
// not open "the database", a settings file in a folder that cannot be searched looks missing, and a store opened for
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
    bool folder = false;           // a folder the user may not search or write to
    bool unseen = false;           // a folder the user may not search: what it holds cannot be looked at, and is
                                   // given back with it (so is what a pictures folder of root's holds)
    // What stands at the name when it is no regular file with this one name. Told, never named in the command:
    // handing it over or changing its mode would reach the file at its other names, outside the settings and data
    // folders.
    enum class Link { none, symbolic, hard };
    Link link = Link::none;
    std::string linkedTo = {};  // where a symbolic link points, as it reads
    unsigned names = 1;         // how many names a hard-linked file has

    // "it belongs to another user", "its permissions do not let you read and write it", or what stands there:
    // "it is a symbolic link to /x, a file of another user's", "it is one of 2 names of a file of another user's".
    std::string why() const;
};

// The file at `path` as one the user may not open, when opening it (through a link, as settings files are read) gave
// `error`; when the file cannot even be looked at, the folder on its way that the user may not search (see
// closedFolder). Nothing for any other error.
std::optional<ClosedFile> closedFile(const std::string& path, int error);

// The folder at `path` (never through a link) when the user may not search or write to it, and it is theirs to
// mend: their own, or root's inside a folder of theirs (what a run with sudo leaves in their home). Another user's
// folder is that user's, and is not offered to be taken.
std::optional<ClosedFile> closedFolder(const std::string& path);

// The folders on the way to `path` (not `path` itself) that are closed to the user and theirs to mend, as closedFolder
// finds them, down to the first one the user may not search, past which nothing can be looked at: what keeps the
// settings or data folder from being made, or a run with sudo left of root's above it in the home.
std::vector<ClosedFile> closedFoldersOnTheWay(const std::string& path);

// The regular file with this one name at `path` (never through a link) when the user may not open it for reading
// and writing: a store file, a lock file.
std::optional<ClosedFile> closedFileToWrite(const std::string& path);

// The store's folder when closed, then every file of the store at `storePath` (the store, its log, log index and
// journal) that stands there as a regular file and that this user may not open for reading and writing.
std::vector<ClosedFile> closedStoreFiles(const std::string& storePath);
// The first of them; nothing when all can be opened (or are missing).
std::optional<ClosedFile> closedStoreFile(const std::string& storePath);

// Several closed files and folders told as one, so that one remedy done once opens them all: a backup put back
// read-only, or a run as another user (sudo), leaves every file of the store and the settings so, and naming one at a
// time, or leaving the user to write out the command, costs a start each.
struct ClosedFiles {
    std::vector<ClosedFile> files;

    bool empty() const { return files.empty(); }
    // Appends what of `more` is not named yet, to be told and mended with these.
    void add(const ClosedFiles& more);
    void add(const ClosedFile& file);

    // Of the files the command names (no link): "/d/DataModel.sqlite" or "/c/defaults.json, /d/DataModel.sqlite,
    // DataModel.sqlite-wal and DataModel.sqlite-shm", a file beside the one before it by its name alone.
    std::string names() const;
    // Of the same: one file's why as ClosedFile says it; for several, the same in the plural.
    std::string why() const;
    // What to do, with its command for them all, whether one file or several (sudo chown -h <user> <paths>,
    // chmod u+rw <paths>, or both when some need both). Each path is named itself, whole and quoted for the shell,
    // and no link is followed. A folder whose contents could not be looked at is mended with what it holds, but for
    // what may reach outside it: only its folders and its regular files with one name, on its own disk.
    std::string remedy() const;
    // "the file <names> cannot be opened, as <why>. <remedy>", or the same of several files or folders; then each
    // link, what stands there and what to do.
    std::string text() const;
};

// One closed file on its own (a settings file).
ClosedFiles closedFilesOf(const ClosedFile& file);

// The settings file at `path` (through a link, as settings files are read) as one the user may not open for
// reading, or the folder on its way that the user may not search; nothing when it can be read, is missing, or is no
// regular file. A link, symbolic or hard, is told as one (see ClosedFile::link).
std::optional<ClosedFile> closedSettingsFile(const std::string& path);

} // namespace kit
