/*
 * Opens a container's single store file and builds its view context, adding a cloud mirror when
 * the subclass supplies one. loadPersistentStores reads only the first description: it makes the
 * folder, sets aside odd files at the store's names, and opens the store. If the open fails with
 * an unreadable-store code and the user may open the file, the file is moved aside and one more
 * open is made. The context is then built even without a store, and the handler gets the last
 * open's error.
 */
#include "kit/store/ObjectStoreContainer.h"

#include "kit/store/CloudMirror.h"
#include "kit/store/MoveAside.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/StoreFileAccess.h"

#include <sqlite3.h>

#include <filesystem>

namespace kit {
namespace fs = std::filesystem;

namespace {

// SQLITE_ERROR counts too, so any generic failure on open leads to the file being moved aside.
bool isUnreadableStore(const StoreError& e) {
    return e.code == SQLITE_NOTADB || e.code == SQLITE_CORRUPT || e.code == SQLITE_CANTOPEN || e.code == SQLITE_ERROR;
}

} // namespace

PersistentContainer::PersistentContainer(std::string name, ObjectModel model, const std::string& directory)
    : name_(std::move(name)), model_(std::make_shared<ObjectModel>(std::move(model))) {
    // One description, directory/name.sqlite; its options start empty, so migration stays off
    // unless both options are set before loading.
    descriptions_.push_back({(fs::path(directory) / (name_ + ".sqlite")).string(), {}});
}

PersistentContainer::~PersistentContainer() = default;

void PersistentContainer::loadPersistentStores(
    const std::function<void(const PersistentStoreDescription&, const std::optional<StoreError>&)>& handler) {
    if (descriptions_.empty()) return;
    const auto& description = descriptions_.front();
    ObjectStore::Options options;
    // A key never set reads as false, so both must be set explicitly.
    options.migrateAutomatically = description.option(MigratePersistentStoresAutomaticallyOption) &&
                                   description.option(InferMappingModelAutomaticallyOption);
    std::optional<StoreError> error;
    std::error_code ec;
    // The error is dropped; a folder that cannot be made shows up as open's error instead.
    fs::create_directories(fs::path(description.path).parent_path(), ec);
    setAside_ = setAsideOddFiles(description.path);
    auto store = ObjectStore::open(description.path, *model_, options, error);
    // A file the user may not open is no damaged store: it stays, and the handler can tell which and why.
    if (!store && error && isUnreadableStore(*error) && !closedStoreFile(description.path)) {
        if (auto aside = moveAsideUnreadable(description.path)) {
            // Replaces any record setAsideOddFiles left, so setAsideStore then reports the
            // unreadable file's move.
            setAside_ = aside;
            // Cleared so the handler sees only the retry's error, or none.
            error.reset();
            store = ObjectStore::open(description.path, *model_, options, error);
        }
    }
    store_ = std::move(store);
    // A failed open still yields a context, with neither store nor mirror.
    context_ = std::make_shared<ManagedContext>(model_, store_, store_ ? makeMirror(store_) : nullptr);
    if (handler) handler(description, error);
}

const std::shared_ptr<ManagedContext>& PersistentContainer::viewContext() {
    if (!context_) context_ = std::make_shared<ManagedContext>(model_, nullptr, nullptr);
    return context_;
}

CloudPersistentContainer::CloudPersistentContainer(std::string name, ObjectModel model, const std::string& directory,
                                                   CloudContainer cloud)
    : PersistentContainer(std::move(name), std::move(model), directory), cloud_(std::move(cloud)) {}

std::shared_ptr<CloudMirror> CloudPersistentContainer::makeMirror(const std::shared_ptr<ObjectStore>& store) {
    // Without a private database the store stays local, unmirrored.
    if (!cloud_.privateCloudDatabase()) return nullptr;
    return std::make_shared<CloudMirror>(store, cloud_, name());
}

} // namespace kit
