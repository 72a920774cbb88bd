#pragma once
// Keeps a second process off the data folder this one uses, so that no store is opened twice: an
// advisory lock on the folder itself and on a file in it, which the system lets go when the process ends,
// however it ends.
#include "kit/base/FileDescriptor.h"
#include "kit/store/StoreFileAccess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kit {

class DataFolderLock {
public:
    struct Refusal {
        enum class Cause {
            heldByAnother,   // another process holds the folder
            unsafeLockFile,  // the lock file is no plain file of the user's: never written through
            cannotLock,      // the lock file could not be made, opened or locked
            cannotMakeFolder,  // the data folder is missing and could not be made
            danglingLink,      // the data folder, or a folder above it, is a symbolic link that points nowhere
        };
        Cause cause = Cause::heldByAnother;
        std::filesystem::path lockFile;
        std::optional<long> holder;  // the process that holds the folder, when it could be read
        std::string reason;          // what the lock file is, or why it could not be used
        int error = 0;               // the system's error number, when a call failed
        // The files and folders of the settings and data folders, and the folders on their way, that the user may not
        // open, when the folder could not be made or locked for a lack of rights (as a run with sudo leaves them):
        // told with the one command that mends them.
        ClosedFiles closed = {};

        // What to tell the user: a title, one plain sentence first, then the detail with the path and
        // what to do; message() is both on one line, for standard error.
        std::string title() const;
        std::string summary() const;
        std::string detail() const;
        std::string message() const;
    };

    // Takes the folder (making it when missing, but never where a dangling link points: that may be a disk not
    // mounted). Anything short of holding the lock is a refusal: another
    // process holding it, a lock file that is anything but a regular file of this user's (told by its name, never
    // opened: not a device, a pipe, nor a link, which is never followed to another file nor made through), and any
    // failure to make, open or lock it.
    // Another user's lock file in a folder of this user's, held by no process (a run with sudo that made it left it),
    // is not opened either: its name goes and a new lock file is made.
    // A hard link at the lock file's name is not written through either: that name goes, the file stays at its
    // other names, and a new lock file is made; first of all when it is another folder's lock file (a copy of a
    // running app's folder made with `cp -al`), which its holder keeps. The hold does not depend on the lock file
    // staying: deleting it lets no second process in.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::optional<Refusal>& refusal);

    static constexpr const char* fileName = "tinctura.lock";

private:
    DataFolderLock(FileDescriptor folder, FileDescriptor file) : folder_(std::move(folder)), file_(std::move(file)) {}
    FileDescriptor folder_;
    FileDescriptor file_;
};

} // namespace kit
