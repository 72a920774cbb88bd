#include "app/AppDelegate.h"

#include "app/storage/CloudSync.h"
#include "app/storage/DataModel.h"
#include "app/storage/LaunchNotices.h"
#include "app/storage/StoreNotices.h"
#include "app/ui/Alerts.h"
#include "kit/base/Console.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudDatabase.h"
#include "kit/store/DataFolderLock.h"
#include "kit/store/Defaults.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/Paths.h"
#include "kit/store/PhotoLibrary.h"
#include "kit/text/Localization.h"

#include <filesystem>
#include <limits>

namespace app {
namespace {

// `closed`: the files of the store the user could not open, as they were before it opened.
void handleStoreLoadError(kit::PersistentContainer& container, const std::optional<kit::StoreError>& error,
                          const kit::ClosedFiles& closed) {
    const auto& path = container.persistentStoreDescriptions().front().path;
    if (error) {
        // Not fatal: the app runs on, and saves report that they could not be made.
        kit::warn("Unresolved error " + error->text());
        if (!closed.empty()) tellClosedStoreFiles(path, closed, false);
        else tellNotice(storeUnavailableText());
        return;
    }
    if (const auto& store = container.viewContext()->store(); store && store->isReadOnly()) {
        kit::warn("The store " + store->path() + " can only be read: saving is off");
        if (store->isReadOnlyForAFullDisk()) tellNotice(storeDiskFullText(store->path()));
        else if (!closed.empty()) tellClosedStoreFiles(path, closed, true);
        else tellNotice(storeReadOnlyText(store->path(), closed));
    }
    if (const auto& kept = container.setAsideStore()) {
        kit::warn(storeMovedAsideText(*kept));
        tellNotice(storeMovedAsideText(*kept));
    }
}

// Where the container keeps the store of the model "DataModel".
std::string storePath() { return (kit::Paths::dataDir() / "DataModel.sqlite").string(); }

// The folders on the way to the settings and data folders that the user may not open, or write to: the run with
// sudo of an earlier version made them root's.
kit::ClosedFiles closedFoldersOnTheWay() {
    kit::ClosedFiles closed;
    for (const auto& folder : {kit::Paths::configDir(), kit::Paths::dataDir()})
        closed.add(kit::ClosedFiles{kit::closedFoldersOnTheWay(folder.string())});
    return closed;
}

// Whether nothing stands at `path`, as far as can be seen.
bool isMissing(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
}

} // namespace

kit::ClosedFiles closedFilesOfDataFolders() {
    auto all = closedFoldersOnTheWay();
    if (const auto folder = kit::closedFolder(kit::Paths::configDir().string())) all.add(*folder);
    for (const auto& file : {kit::Defaults::standardFile(), kit::CloudConfiguration::file()})
        if (const auto closed = kit::closedSettingsFile(file.string())) all.add(*closed);
    for (const auto& store : {storePath(), kit::CloudContainer::standInPath()})
        all.add(kit::ClosedFiles{kit::closedStoreFiles(store)});
    if (const auto lock = kit::closedFileToWrite((kit::Paths::dataDir() / kit::DataFolderLock::fileName).string()))
        all.add(*lock);
    all.add(kit::ClosedFiles{kit::PhotoLibrary::closedFolders()});
    return all;
}

std::string notSavedText() { return kit::localizedString("The color has not been saved."); }
std::string storeUnavailableText() {
    return kit::localizedString("Saved colors are not available: the storage could not be opened.");
}
std::string storeMovedAsideText(const kit::SetAsideFile& kept) {
    // The whole path: the user has to find the old file (or see where the link pointed) to recover anything.
    return setAsideText("The file of the saved colors", "The saved colors could not be read.", kept.path, kept);
}

AppDelegate& delegate() { return kit::Application::shared().delegateAs<AppDelegate>(); }
void setDelegate(std::shared_ptr<AppDelegate> d) { kit::Application::shared().setDelegate(std::move(d)); }

AppDelegate::AppDelegate() : savedData(loadSavedData()) {}

AppDelegate::~AppDelegate() = default;

std::unique_ptr<kit::PersistentContainer> AppDelegate::makePersistentContainer(bool cloudStorage) {
    const auto dir = kit::Paths::dataDir().string();
    std::unique_ptr<kit::PersistentContainer> container;
    if (cloudStorage)
        container = std::make_unique<kit::CloudPersistentContainer>("DataModel", dataModel(), dir,
                                                                    kit::CloudContainer::defaultContainer());
    else
        container = std::make_unique<kit::PersistentContainer>("DataModel", dataModel(), dir);
    auto& descriptions = container->persistentStoreDescriptions();
    if (!descriptions.empty()) {
        descriptions.front().setOption(kit::MigratePersistentStoresAutomaticallyOption, true);
        descriptions.front().setOption(kit::InferMappingModelAutomaticallyOption, true);
        descriptions.front().setOption(kit::PersistentHistoryTrackingKey, true);
    }
    auto* raw = container.get();
    auto closed = lookAtStoreFiles(container->persistentStoreDescriptions().front().path);
    container->loadPersistentStores([raw, &closed](auto&, auto& error) { handleStoreLoadError(*raw, error, closed); });
    if (cloudStorage) {
        tellIfCloudFileWasSetAside();
        watchCloudSync(*container->viewContext());
    }
    return container;
}

kit::PersistentContainer& AppDelegate::persistentContainer() {
    if (!container_) container_ = makePersistentContainer(savedData.icloudStorage);
    return *container_;
}

bool AppDelegate::saveContext() {
    auto& context = *persistentContainer().viewContext();
    if (!context.hasChanges()) return true;
    if (auto error = context.save()) {
        kit::warn("Unresolved error " + error->text());
        context.rollback();
        Alerts::shared().showToast(
            saveFailureText(persistentContainer().persistentStoreDescriptions().front().path, context, *error), false,
            ToastLength::read);
        return false;
    }
    return true;
}

bool AppDelegate::deleteAllLocalData() {
    auto& context = *persistentContainer().viewContext();
    for (const auto* entity : {CustomColorCombination::entityName, LargeCombination::entityName, MixedColor::entityName}) {
        if (auto error = context.execute(kit::BatchDeleteRequest{kit::FetchRequest(entity)})) {
            kit::warn("Can't delete all local core data.");
            kit::warn(error->text());
            return false;
        }
    }
    if (auto error = context.save()) {
        kit::warn("Can't delete all local core data.");
        return false;
    }
    return true;
}

void AppDelegate::pinQueryGeneration() {
    if (!savedData.icloudStorage) return;
    // The cloud's changes come in off the main thread; the lists refresh when they have arrived.
    persistentContainer().viewContext()->fetchCloudChangesInBackground();
}

bool AppDelegate::didFinishLaunching() {
    // What the settings file and the store (opened here when cloud storage is on) have to say waits for the
    // first screen.
    LaunchNotices launching;
    // Every file of the data folders the user may not open goes in one notice with one command: what a run with sudo
    // leaves is mended at once, and the next start has the settings and saves.
    ClosedFilesAtLaunch closedFiles;
    auto& closed = closedFiles.notice;
    auto& defaults = kit::Defaults::standard();
    // A settings folder the user may not write to loses every change at the end, even when the settings were read.
    if (const auto folder = kit::closedFolder(kit::Paths::configDir().string())) closed.settings.add(*folder);
    if (const auto& file = defaults.closedFile()) closed.settings.add(*file);
    // Nor is anything saved where the settings folder could not be made, below a folder on its way the user may not
    // write to (a ~/.config of root's).
    if (const auto config = kit::Paths::configDir(); isMissing(config))
        closed.settings.add(kit::ClosedFiles{kit::closedFoldersOnTheWay(config.string())});
    closed.settingsRead = !defaults.closedFile();
    // Cloud storage on a setting it cannot use goes on in the stand-in, and every save says it was saved: the user
    // learns of it here, not only on standard error.
    if (savedData.icloudStorage) {
        std::optional<kit::CloudConfiguration::UnusedSetting> unused;
        closed.standInInUse = !kit::CloudConfiguration::connectionString(unused);
        if (unused && unused->closed) {
            closed.cloudSetting = kit::closedFilesOf(*unused->closed);
            closed.cloudOn = true;
        } else if (unused) {
            tellNotice(cloudSettingUnusedText(*unused));
        }
    } else if (const auto file = kit::closedSettingsFile(kit::CloudConfiguration::file().string())) {
        // Unused while cloud storage is off (as it reads while the settings are closed), and closed all the same.
        closed.cloudSetting = kit::closedFilesOf(*file);
    }
    // Named only beside the rest: they stop nothing of the app's, only the user's other programs.
    closed.onTheWay = closedFoldersOnTheWay();
    // Named whether in use or not: closed, it is not set aside as a damaged file.
    closed.standIn = {kit::closedStoreFiles(kit::CloudContainer::standInPath())};
    closed.pictures = {kit::PhotoLibrary::closedFolders()};
    // A store whose files the user may not open opens now and says so with the rest, before any save fails on it.
    if (!kit::closedStoreFiles(storePath()).empty()) persistentContainer();
    const auto opened = defaults.integer(Keys::appOpenTimes);
    // The count comes from a file the user owns: at its ceiling it stays there, and the app starts.
    if (opened < std::numeric_limits<std::int64_t>::max()) defaults.set(opened + 1, Keys::appOpenTimes);
    // Taken as stored: the formatters show anything outside 1 to 8 as hex.
    const auto format = defaults.integer(Keys::colorFormat);
    outputMode = format < std::numeric_limits<int>::min() || format > std::numeric_limits<int>::max()
                     ? 0
                     : static_cast<int>(format);
    pinQueryGeneration();
    hapticGenerator.prepare();
    return true;
}

void AppDelegate::willEnterForeground() { pinQueryGeneration(); }

} // namespace app
