/*
 * These functions build the localized texts about the store, the settings and cloud storage, and
 * show some of them. A static map keeps the closed files found for each store path:
 * lookAtStoreFiles and the ClosedFilesAtLaunch destructor fill it, and saveFailureText reads it.
 * ClosedFilesAtLaunch instances nest through a file-wide pointer. While one lives,
 * tellClosedStoreFiles writes into its notice, and its destructor tells the whole notice. With
 * none alive, the text is told at once. CloudProblemNotices remembers the last unusable-cloud text
 * it showed, so a repeated failure is not toasted again.
 */
#include "app/storage/StoreNotices.h"

#include "app/AppDelegate.h"
#include "app/storage/LaunchNotices.h"
#include "app/ui/Alerts.h"
#include "kit/base/Console.h"
#include "kit/store/CloudDatabase.h"
#include "kit/store/ObjectStore.h"
#include "kit/text/Localization.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace app {

std::string savedListUnavailableText() { return kit::localizedString("The saved colors could not be read."); }

std::string setAsideText(const std::string& file, const std::string& unreadable, const std::string& shown,
                         const kit::SetAsideFile& kept) {
    using Cause = kit::SetAsideCause;
    const auto keptAs = " \"" + shown + "\" ";
    const auto started = kit::localizedString("and a new one was started.");
    if (kept.cause == Cause::unreadable)
        return kit::localizedString(unreadable) + " " + kit::localizedString("The old file was kept as") + keptAs + started;
    // The phrase depends on the cause: folder, pipe and not-a-file each have their own, and every
    // other cause falls to the link phrase.
    const char* it = kept.cause == Cause::folder      ? "The folder was kept as"
                     : kept.cause == Cause::namedPipe ? "The pipe was kept as"
                     : kept.cause == Cause::notAFile  ? "It was kept as"
                                                      : "The link was kept as";
    return kit::localizedString(file + " is " + kit::describe(kept.cause) + ".") + " " + kit::localizedString(it) + keptAs +
           (kept.copied ? kit::localizedString("and a copy of it took its place.") : started);
}

namespace {

// The files of each store that could not be opened when it opened, for what a failed save says then: the open
// itself gives the user back the rights of the side files it changes, so that a look at a save finds none.
std::map<std::string, kit::ClosedFiles>& closedAtOpen() {
    // This is a function-local static, so it is built on first use. It holds one entry per store
    // path, and each later look at the same path replaces that entry.
    static std::map<std::string, kit::ClosedFiles> closed;
    return closed;
}

// This points to the innermost live ClosedFilesAtLaunch, or null when none is gathering.
ClosedFilesAtLaunch* gathering = nullptr;

// Told in the window, and on standard error too: a user who started from a terminal copies the command from there.
void tellClosedFiles(const std::string& text) {
    kit::warn(text);
    tellNotice(text);
}

} // namespace

const kit::ClosedFiles& lookAtStoreFiles(const std::string& storePath) {
    // operator[] inserts or overwrites the entry. The returned reference points into the map, and
    // later inserts do not invalidate it, but a later look at the same path changes what it refers
    // to.
    return closedAtOpen()[storePath] = kit::ClosedFiles{kit::closedStoreFiles(storePath)};
}

std::string closedStoreFilesText(const kit::ClosedFiles& closed, bool readable) {
    // Only the store part is set, so text() returns "" when `closed` has no files.
    ClosedFilesNotice notice;
    notice.store = closed;
    notice.storeReadable = readable;
    return notice.text();
}

std::string settingsFileClosedText(const kit::ClosedFile& closed) {
    ClosedFilesNotice notice;
    notice.settings = kit::closedFilesOf(closed);
    return notice.text();
}

kit::ClosedFiles ClosedFilesNotice::all() const {
    kit::ClosedFiles files;
    // Files are added in this fixed order: onTheWay, settings, cloudSetting, store, standIn,
    // pictures.
    for (const auto* part : {&onTheWay, &settings, &cloudSetting, &store, &standIn, &pictures}) files.add(*part);
    return files;
}

std::string ClosedFilesNotice::text() const {
    // This collects one clause for each thing the closed files stop in this run.
    std::vector<std::string> stopped;
    if (!settings.empty())
        stopped.push_back(
            kit::localizedString(settingsRead ? "your settings cannot be saved" : "your settings could not be read"));
    if (!store.empty())
        stopped.push_back(kit::localizedString(storeReadable ? "saving is off" : "saved colors are not available"));
    const bool noServer = cloudOn && !cloudSetting.empty(), noStandIn = standInInUse && !standIn.empty();
    if (noServer) stopped.push_back(kit::localizedString("cloud storage reaches no server"));
    if (noStandIn) stopped.push_back(kit::localizedString("cloud storage cannot be used"));
    if (!pictures.empty()) stopped.push_back(kit::localizedString("pictures cannot be saved"));
    // When nothing is stopped the result is empty, even if onTheWay or inactive cloud files were
    // found. Those are told only together with something that is stopped.
    if (stopped.empty()) return {};
    std::string opening;
    for (std::size_t i = 0; i < stopped.size(); ++i)
        opening += (i == 0 ? "" : i + 1 == stopped.size() ? " " + kit::localizedString("and") + " " : ", ") + stopped[i];
    // Only the first byte is uppercased. The unsigned char cast keeps toupper defined for bytes
    // above 127.
    opening.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(opening.front())));
    // The file list and the remedy come from all(), so they cover every group, including the ones
    // that stopped nothing.
    auto text = opening + ": " + all().text();
    if (!settings.empty())
        text += " " + kit::localizedString(settingsRead ? "Until then changes to the settings last only until "
                                                          "Tinctura ends."
                                                        : "Until then the default settings are used, and changes last "
                                                          "only until Tinctura ends.");
    // "Can still be viewed" is added only when the store files are closed and the colors could
    // still be read.
    if (!store.empty() && storeReadable) text += " " + kit::localizedString("Saved colors can still be viewed.");
    if (noServer || noStandIn)
        text += " " + kit::localizedString("Until then your saved colors stay on this computer.");
    return text;
}

// This pushes the instance onto the chain, and the destructor restores the outer one.
ClosedFilesAtLaunch::ClosedFilesAtLaunch() : outer_(gathering) { gathering = this; }

ClosedFilesAtLaunch::~ClosedFilesAtLaunch() {
    // The chain is popped before telling, so any tellClosedStoreFiles call made while telling goes
    // to the outer gatherer or out at once.
    gathering = outer_;
    // A failed save names them all too, with the one command that opens them all.
    if (!notice.store.empty()) closedAtOpen()[storePath_] = notice.all();
    // Nothing is told when text() is empty.
    if (const auto text = notice.text(); !text.empty()) tellClosedFiles(text);
}

void tellClosedStoreFiles(const std::string& storePath, const kit::ClosedFiles& closed, bool readable) {
    // With no gatherer, the text is told at once through tellClosedFiles, so it also goes to
    // standard error.
    if (!gathering) {
        tellClosedFiles(closedStoreFilesText(closed, readable));
        return;
    }
    // Within one gathering, a later call for a store overwrites the earlier store, its readability
    // and its path.
    gathering->notice.store = closed;
    gathering->notice.storeReadable = readable;
    gathering->storePath_ = storePath;
}

std::string storeReadOnlyText(const std::string& storePath, const kit::ClosedFiles& closed) {
    // Named closed files take priority. Otherwise the folder is named: for "/data/colors/store.db"
    // that is "/data/colors".
    if (!closed.files.empty()) return closedStoreFilesText(closed, true);
    return kit::localizedString("Saving is off: the folder of the saved colors cannot be written to") + " (" +
           std::filesystem::path(storePath).parent_path().string() + "). " +
           kit::localizedString("Saved colors can still be viewed.");
}

std::string saveFailureText(const std::string& storePath, const kit::ManagedContext& context,
                            const kit::StoreError& error) {
    const auto& store = context.store();
    // A full disk is checked first, either from this error or from a store made read-only by a
    // full disk.
    if (kit::isDiskFull(error) || (store && store->isReadOnlyForAFullDisk())) return notSavedDiskFullText();
    const auto found = closedAtOpen().find(storePath);
    // Recorded closed files are named only when the store is missing or read-only and that path
    // has files on record. Every other failure gets the generic text.
    if ((!store || store->isReadOnly()) && found != closedAtOpen().end() && !found->second.files.empty())
        return kit::localizedString("The color has not been saved:") + " " + found->second.text();
    return notSavedText();
}

std::string cloudSettingUnusedText(const kit::CloudConfiguration::UnusedSetting& unused) {
    const auto until = kit::localizedString("Until then your saved colors stay on this computer.");
    // Closed cloud.conf files go through ClosedFilesNotice with cloudOn set, so the "reaches no
    // server" clause and its remedy appear.
    if (unused.closed) {
        ClosedFilesNotice notice;
        notice.cloudSetting = kit::closedFilesOf(*unused.closed);
        notice.cloudOn = true;
        return notice.text();
    }
    // Otherwise the text names the file or setting, the reason it is unused, and how to supply a
    // connection string.
    return kit::localizedString("Cloud storage reaches no server:") + " " +
           kit::localizedString(unused.inFile ? "the file" : "the setting") + " " + unused.source + " " +
           kit::localizedString("is not used, as") + " " + unused.why + ". " +
           kit::localizedString(unused.inFile ? "Write your server's connection string in it (or start Tinctura with "
                                                "--cloud and the string) and restart Tinctura."
                                              : "Set it to your server's connection string and restart Tinctura.") +
           " " + until;
}

std::string storeDiskFullText(const std::string& storePath) {
    return kit::localizedString("Saving is off: the disk of the saved colors is full") + " (" +
           std::filesystem::path(storePath).parent_path().string() + "). " +
           kit::localizedString("Saved colors can still be viewed.");
}

std::string notSavedDiskFullText() {
    return kit::localizedString("The color has not been saved: the disk is full. Free some space and try again.");
}

std::string cloudLoginRefusedText() {
    return kit::localizedString("The cloud server refused the login. Put the password in ~/.pgpass and save again, "
                                "or in PGPASSWORD and restart Tinctura.");
}

void reportFetchFailure(const kit::StoreError& error) {
    kit::warn("Fetch failed: " + error.text());
    Alerts::shared().showToast(savedListUnavailableText(), false, ToastLength::read);
}

bool isCloudUnusable(const kit::StoreError& error) {
    // Only these two codes count; every other error, reachable or not, returns false.
    return error.code == kit::CloudErrorCode::incompatibleVersion || error.code == kit::CloudErrorCode::badDatabase;
}

// Short enough for a toast; what exactly is wrong goes to the console with each failed sync.
std::string cloudUnusableText(const kit::StoreError& error) {
    return kit::localizedString("Cloud storage cannot be used:") + " " +
           (error.code == kit::CloudErrorCode::incompatibleVersion
                ? kit::localizedString("its server has a newer version. Update Tinctura to use it.")
                : kit::localizedString("the server's database is damaged. Ask for it to be repaired."));
}

std::string cloudRecordsSkippedText(std::size_t count) {
    // A count of 1 gets the singular sentence; any other count, including 0, is written as a
    // number with the plural sentence.
    if (count == 1)
        return kit::localizedString("1 saved color in the cloud cannot be read. It was left out and stays on the server.");
    return std::to_string(count) + " " +
           kit::localizedString("saved colors in the cloud cannot be read. They were left out and stay on the server.");
}

void CloudProblemNotices::tell(const kit::CloudSyncResult& result) {
    // Skipped records are toasted on every result that reports any, independent of the error check
    // below.
    if (result.skipped) Alerts::shared().showToast(cloudRecordsSkippedText(result.skipped), false, ToastLength::read);
    // A result with no error clears the memory, so the next unusable-cloud error is told again.
    if (!result.error) {
        toldUnusable_.clear();
        return;
    }
    if (!isCloudUnusable(*result.error)) return;
    const auto text = cloudUnusableText(*result.error);
    // The comparison is by text, so a repeat of the same code is suppressed, while a switch
    // between newer version and damaged database is told.
    if (text == toldUnusable_) return;
    toldUnusable_ = text;
    Alerts::shared().showToast(text, false, ToastLength::read);
}

} // namespace app
