// A symbolic link at a store file's name or at one of its side files, in the data folder, with cloud storage
// on: no store is made or opened through it, no file of a store is made outside the folder, and saving works.
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "SavedMixes.h"

#include "app/storage/CloudSync.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/ObjectStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {
namespace fs = std::filesystem;

// Every file under `dir`, by its mode and a digest of its content.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        out[fs::relative(entry.path(), dir).string()] =
            std::string("mode ") + mode + ", " + std::to_string(bytes.size()) + " bytes, digest " +
            std::to_string(std::hash<std::string>()(bytes));
    }
    return out;
}

struct StoreLinkTest : AppFixture {
    void TearDown() override {
        AppFixture::TearDown();
        kit::CloudWorkers::waitUntilIdle();
        unsetenv(kit::CloudConfiguration::environmentVariable);
    }
};

TEST_F(StoreLinkTest, ALinkAtAStoreFileIsSetAsideAndNothingIsMadeOrOpenedThroughIt) {
    struct Case {
        const char* what;
        const char* name;  // in the data folder, linked to outside/target
        bool targetExists;
        // A link at a store's own name starts a new store, and the user is told; one at a side file (a
        // log, its index, a journal) is set aside before the store opens, quietly: nothing saved is lost.
        std::function<std::string(const std::string& kept)> notice;
    };
    const std::vector<Case> cases{
        {"dangling link at the store", "DataModel.sqlite", false, app::storeMovedAsideText},
        {"link at the store to a store elsewhere", "DataModel.sqlite", true, app::storeMovedAsideText},
        {"dangling link at the cloud stand-in", "CloudDatabase.sqlite", false, app::cloudFileSetAsideText},
        {"link at the cloud stand-in to a file elsewhere", "CloudDatabase.sqlite", true, app::cloudFileSetAsideText},
        {"dangling link at the store's log", "DataModel.sqlite-wal", false, nullptr},
        {"link at the store's log to a file elsewhere", "DataModel.sqlite-wal", true, nullptr},
        {"dangling link at the store's shared memory", "DataModel.sqlite-shm", false, nullptr},
        {"dangling link at the store's journal", "DataModel.sqlite-journal", false, nullptr},
        {"dangling link at the cloud stand-in's log", "CloudDatabase.sqlite-wal", false, nullptr},
        {"link at the cloud stand-in's shared memory to a file elsewhere", "CloudDatabase.sqlite-shm", true, nullptr},
        {"dangling link at the cloud stand-in's journal", "CloudDatabase.sqlite-journal", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto data = dir.path() / "data";
        const auto outside = dir.path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        const auto target = outside / "target";
        if (c.targetExists) {
            // A store of its own, with a mix in it that must not show up here.
            {
                kit::PersistentContainer elsewhere("DataModel", app::dataModel(), outside.string());
                elsewhere.loadPersistentStores({});
                app::LargeCombination::insert(*elsewhere.viewContext()).setColor("E15E15");
                ASSERT_FALSE(elsewhere.viewContext()->save());
            }
            fs::rename(outside / "DataModel.sqlite", target);
        }
        fs::create_symlink(target, data / c.name);
        const auto before = snapshot(outside);
        kit::Paths::setDataDir(data);
        app::Alerts::shared().resetRecord();

        appDelegate = launchWithCloud("");
        auto& context = *appDelegate->persistentContainer().viewContext();
        ASSERT_TRUE(context.store());
        EXPECT_FALSE(context.store()->isReadOnly());
        EXPECT_TRUE(mixes(context).empty());
        // Kept as the link it was.
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().starts_with(std::string(c.name) + ".unreadable-")) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(fs::read_symlink(kept.front()), target);
        EXPECT_FALSE(fs::is_symlink(data / c.name));
        if (c.notice) {
            // The user hears that the link is not followed, and where it was kept.
            EXPECT_EQ(toast(), c.notice(kept.front().string())) << toast().value_or("no notice");
            EXPECT_NE(toast().value_or("").find("is a symbolic link, which is not followed. The link was kept as"),
                      std::string::npos);
            EXPECT_NE(toast().value_or("").find(kept.front().filename().string()), std::string::npos);
        } else {
            EXPECT_FALSE(toast().has_value()) << *toast();
        }

        loop.advance(2);
        app::saveMix("7F7F7F", {"FF0000"});
        context.waitForCloudSync();
        kit::RunLoop::main().drainMainQueue();
        EXPECT_EQ(mixes(context), (std::set<std::string>{"7F7F7F"}));
        EXPECT_EQ(snapshot(outside), before);
        // The stores and their logs are the folder's own files, the user's alone.
        for (const auto& entry : fs::directory_iterator(data)) {
            const auto name = entry.path().filename().string();
            if (entry.is_symlink() || (!name.ends_with(".sqlite") && !name.ends_with("-wal") && !name.ends_with("-shm")))
                continue;
            struct stat st {};
            ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
        }
        app::setDelegate(nullptr);
        appDelegate.reset();
        kit::CloudWorkers::waitUntilIdle();
    }
}

// The data folder itself may be reached through a link (a home folder on another disk): its stores open there.
TEST_F(StoreLinkTest, ADataFolderReachedThroughALinkKeepsItsStores) {
    const auto real = dir.path() / "real";
    fs::create_directories(real);
    fs::create_symlink(real, dir.path() / "linked");
    kit::Paths::setDataDir(dir.path() / "linked");
    appDelegate = launchWithCloud("");
    loop.advance(2);
    app::saveMix("7F7F7F", {"FF0000"});
    appDelegate->persistentContainer().viewContext()->waitForCloudSync();
    EXPECT_FALSE(appDelegate->persistentContainer().movedAsideStorePath());

    app::setDelegate(nullptr);
    appDelegate = launchWithCloud("");
    EXPECT_EQ(mixes(*appDelegate->persistentContainer().viewContext()), (std::set<std::string>{"7F7F7F"}));
    EXPECT_TRUE(fs::is_regular_file(real / "DataModel.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(real / "CloudDatabase.sqlite"));
    EXPECT_FALSE(kit::CloudContainer::takeMovedAsideFile());
}

} // namespace
