#pragma once
// What the user is told about the store: a failed save and why, a fetch that failed (shown as an empty
// list it would read as "nothing saved"), a store that can only be read, cloud storage that cannot be used
// at all, and saved colors of the cloud that were left out because they cannot be read; and the settings
// files that cannot be used.
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudMirror.h"
#include "kit/store/ManagedContext.h"
#include "kit/store/MoveAside.h"
#include "kit/store/StoreError.h"
#include "kit/store/StoreFileAccess.h"

#include <cstddef>

#include <string>

namespace app {

std::string savedListUnavailableText();
// A file of the store that was set aside as it opened, and where it was kept ("shown" as the notice names it):
// `unreadable` is the notice's first sentence when the file could not be read, `file` names it otherwise.
std::string setAsideText(const std::string& file, const std::string& unreadable, const std::string& shown,
                         const kit::SetAsideFile& kept);
// Logs the error and shows the toast.
void reportFetchFailure(const kit::StoreError& error);
// The files of the store at `storePath` that the user may not open, looked at as it opens (before the open, which
// gives the user back the rights of side files it changes) and kept for what a failed save says.
const kit::ClosedFiles& lookAtStoreFiles(const std::string& storePath);
// Why saving is off: the files of the store the user may not open, named, else the folder.
std::string storeReadOnlyText(const std::string& storePath, const kit::ClosedFiles& closed);
// The files of the store the user may not open: which, why and one remedy for them all; `readable` when the saved
// colors could still be read.
std::string closedStoreFilesText(const kit::ClosedFiles& closed, bool readable);

// The files of the data folders that the user may not open, told as one notice with one command for them all: a run
// with sudo leaves the settings and the store so at once, and a remedy for each, done one at a time, costs a start
// each (and the settings changed meanwhile).
struct ClosedFilesNotice {
    // The folders on the way to the settings and data folders (~/.config, ~/.local): they stop nothing this run, so
    // are told only with the rest, and the command gives them back with it.
    kit::ClosedFiles onTheWay;
    // The settings folder and defaults.json: the defaults are used this run, or, when they could be read
    // (`settingsRead`), changes to them last only until Tinctura ends.
    kit::ClosedFiles settings;
    bool settingsRead = false;
    kit::ClosedFiles cloudSetting;  // cloud.conf: no server is reached, when cloud storage is on
    bool cloudOn = false;
    kit::ClosedFiles store;         // the data folder and the store's files: saving is off (`storeReadable`), else
    bool storeReadable = false;     // no colors are shown
    // The cloud stand-in's files: with cloud storage on and no server (`standInInUse`), cloud storage cannot be used
    // this run; else they stop nothing this run, but would at a later one.
    kit::ClosedFiles standIn;
    bool standInInUse = false;
    // The pictures folder and the folders on its way: no picture can be saved.
    kit::ClosedFiles pictures;

    // Every file named, in that order.
    kit::ClosedFiles all() const;
    // What the files stop this run, which, why, one remedy and what holds until then; "" when they stop nothing.
    // Told at the launch in the window and on standard error.
    std::string text() const;
};

// Gathers, while it lives (at the launch, on the main thread), what is found about the closed files of the data
// folders, and at its end tells it as one notice.
class ClosedFilesAtLaunch {
public:
    ClosedFilesAtLaunch();
    ~ClosedFilesAtLaunch();
    ClosedFilesAtLaunch(const ClosedFilesAtLaunch&) = delete;
    ClosedFilesAtLaunch& operator=(const ClosedFilesAtLaunch&) = delete;

    ClosedFilesNotice notice;

private:
    friend void tellClosedStoreFiles(const std::string&, const kit::ClosedFiles&, bool);
    ClosedFilesAtLaunch* outer_;
    std::string storePath_;
};

// The store at `storePath` opened with files the user may not open: told with the rest at the launch, else at once.
void tellClosedStoreFiles(const std::string& storePath, const kit::ClosedFiles& closed, bool readable);
// Why a save into the store at `storePath` failed, for its toast: a full disk, files of the store the user may not
// open (which, why and what to do), else only that it failed.
std::string saveFailureText(const std::string& storePath, const kit::ManagedContext& context,
                            const kit::StoreError& error);
// The settings file the user may not open: which, why and what to do, and that the defaults are used meanwhile.
std::string settingsFileClosedText(const kit::ClosedFile& closed);
// The same two notices when the cause is a full disk: freeing space mends it.
std::string storeDiskFullText(const std::string& storePath);
std::string notSavedDiskFullText();
// A cloud storage setting (cloud.conf, TINCTURA_CLOUD) that is not used: which, why, what to do, and that the saved
// colors stay on this computer meanwhile.
std::string cloudSettingUnusedText(const kit::CloudConfiguration::UnusedSetting& unused);

// Whether the error says the server's tables are damaged or of a newer version: no sync gets through until
// someone acts, so the user hears what to do.
bool isCloudUnusable(const kit::StoreError& error);
std::string cloudUnusableText(const kit::StoreError& error);
std::string cloudRecordsSkippedText(std::size_t count);

// Tells the user of the cloud problems that waiting does not mend, each once: cloud storage that cannot be
// used (again after a sync has got through), and each record that cannot be read.
class CloudProblemNotices {
public:
    void tell(const kit::CloudSyncResult& result);

private:
    std::string toldUnusable_;
};

// The cloud database server refused the login: where the password goes.
std::string cloudLoginRefusedText();

} // namespace app
