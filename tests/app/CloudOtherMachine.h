#pragma once
// Another machine of the same user beside the app: a data folder of its own, the same server database.
#include "app/storage/DataModel.h"
#include "kit/runtime/RunLoop.h"
#include "kit/store/ObjectStoreContainer.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

struct OtherMachine {
    std::filesystem::path dir;
    kit::CloudPersistentContainer container;

    explicit OtherMachine(const std::string& server)
        : dir(makeDir()),
          container("DataModel", app::dataModel(), dir.string(),
                    kit::CloudContainer(kit::CloudContainer::defaultIdentifier,
                                        std::make_shared<kit::PostgresCloudDatabase>(server, kit::CloudContainer::defaultIdentifier))) {
        container.loadPersistentStores({});
    }
    ~OtherMachine() { std::filesystem::remove_all(dir); }
    kit::ManagedContext& context() { return *container.viewContext(); }

    static std::filesystem::path makeDir() {
        char pattern[] = "/tmp/tinctura-other-XXXXXX";
        return mkdtemp(pattern);
    }
};

// Waits for the context's syncs, then hands their answers on.
inline void settle(kit::ManagedContext& context) {
    context.waitForCloudSync();
    kit::RunLoop::main().drainMainQueue();
}
