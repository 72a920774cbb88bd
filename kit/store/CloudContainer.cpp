#include "kit/base/Console.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudDatabase.h"
#include "kit/store/LocalCloudDatabase.h"
#include "kit/store/MoveAside.h"
#include "kit/store/Paths.h"
#include "kit/store/PostgresModule.h"
#include "kit/store/StoreFileAccess.h"

#include <filesystem>
#include <mutex>
#include <utility>

namespace kit {
namespace fs = std::filesystem;

namespace {
// Guards every variable below; each public function takes it before touching them.
std::mutex defaultMutex;
std::optional<CloudContainer> explicitDefault;
std::optional<CloudContainer> configuredDefault;
// The data folder generation and server string that configuredDefault was opened for; a mismatch
// with the current ones reopens it.
unsigned configuredGeneration = 0;
std::string configuredServer;
// The last problem warned about, so the same problem is warned once, not at each call; an empty
// one clears it, so the problem is warned again if it comes back.
std::string reportedProblem;
std::optional<SetAsideFile> movedAside;


std::shared_ptr<CloudDatabase> openStandIn() {
    std::error_code ec;
    fs::create_directories(Paths::dataDir(), ec);
    const std::string path = CloudContainer::standInPath();
    // Replaces whatever an earlier opening set aside and nobody claimed.
    movedAside = setAsideOddFiles(path);
    std::optional<StoreError> error;
    auto db = LocalCloudDatabase::open(path, CloudContainer::defaultIdentifier, error);
    // A file the user may not open is not damaged: it stays as it is, and the launch's notice names it.
    if (!db && closedStoreFiles(path).empty()) {
        // Only then is the file moved aside and the database opened again at the same path.
        if (auto kept = moveAsideUnreadable(path)) {
            warn("The cloud database could not be read and was kept as " + kept->path + ": " + error->text());
            movedAside = kept;
            error.reset();
            db = LocalCloudDatabase::open(path, CloudContainer::defaultIdentifier, error);
        }
    }
    if (!db) warn("The cloud database is not available: " + error->text());
    return db;
}

// A server is only configured once its module has loaded (CloudConfiguration checks the string with it).
std::shared_ptr<CloudDatabase> openServer(const std::string& server) {
    const auto* postgres = postgresModule(nullptr);
    return postgres ? postgres->open(server, CloudContainer::defaultIdentifier) : nullptr;
}

} // namespace

std::string CloudContainer::standInPath() { return (Paths::dataDir() / "CloudDatabase.sqlite").string(); }

CloudContainer CloudContainer::defaultContainer() {
    std::lock_guard lock(defaultMutex);
    if (explicitDefault) return *explicitDefault;
    std::string problem;
    const auto server = CloudConfiguration::connectionString(&problem);
    if (!problem.empty() && problem != reportedProblem) warn(problem);
    reportedProblem = problem;
    // The stand-in file follows the data folder; a new folder (tests, --data-dir) or server opens anew.
    if (!configuredDefault || configuredGeneration != Paths::generation() || configuredServer != server.value_or("")) {
        std::shared_ptr<CloudDatabase> db;
        if (server) db = openServer(*server);
        else db = openStandIn();
        // Cached even when the database is null, so a failed opening is not retried until the
        // generation or server changes.
        configuredDefault = CloudContainer(defaultIdentifier, db);
        configuredGeneration = Paths::generation();
        configuredServer = server.value_or("");
    }
    return *configuredDefault;
}

void CloudContainer::setDefaultContainer(std::optional<CloudContainer> container) {
    std::lock_guard lock(defaultMutex);
    explicitDefault = std::move(container);
}

std::optional<SetAsideFile> CloudContainer::takeMovedAsideFile() {
    std::lock_guard lock(defaultMutex);
    // Empties the slot, so a second call gets nothing until another opening sets a file aside.
    return std::exchange(movedAside, std::nullopt);
}

} // namespace kit
