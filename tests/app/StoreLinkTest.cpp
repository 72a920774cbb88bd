// A symbolic link at a store file's name, in the data folder, with cloud storage on: no store is made or
// opened through it, and no file of a store is made outside the folder.
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "SavedMixes.h"

#include "app/storage/CloudSync.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"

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
        std::function<std::string(const std::string& kept)> notice;  // none: the link stays where it is
        bool saves = true;  // a link at the log or its index leaves the store readable only (SQLite's own rule)
    };
    const std::vector<Case> cases{
        {"dangling link at the store", "DataModel.sqlite", false, app::storeMovedAsideText},
        {"link at the store to a store elsewhere", "DataModel.sqlite", true, app::storeMovedAsideText},
        {"dangling link at the cloud stand-in", "CloudDatabase.sqlite", false, app::cloudFileSetAsideText},
        {"link at the cloud stand-in to a file elsewhere", "CloudDatabase.sqlite", true, app::cloudFileSetAsideText},
        {"dangling link at the store's log", "DataModel.sqlite-wal", false, nullptr, false},
        {"dangling link at the store's shared memory", "DataModel.sqlite-shm", false, nullptr, false},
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
        EXPECT_TRUE(mixes(context).empty());
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().starts_with(std::string(c.name) + ".unreadable-")) kept.push_back(entry.path());
        if (c.notice) {
            // Kept as the link it was, and the user told where, as for any store that cannot be read.
            EXPECT_EQ(kept.size(), 1u);
            for (const auto& link : kept) {
                EXPECT_EQ(fs::read_symlink(link), target);
                EXPECT_EQ(toast(), c.notice(link.string())) << toast().value_or("no notice");
            }
        } else {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(fs::read_symlink(data / c.name), target);
        }

        loop.advance(2);
        app::saveMix("7F7F7F", {"FF0000"});
        context.waitForCloudSync();
        kit::RunLoop::main().drainMainQueue();
        if (c.saves) {
            EXPECT_EQ(mixes(context), (std::set<std::string>{"7F7F7F"}));
        }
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
