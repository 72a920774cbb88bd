// What stands at a store file's name or at one of its side files, in the data folder, in place of a regular file
// of its own (a link, a hard link, a named pipe, a folder): no store is made, opened or written through it.
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "SavedMixes.h"

#include "app/storage/CloudSync.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"
#include "kit/base/Console.h"
#include "kit/store/ObjectStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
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
        if (entry.is_directory()) continue;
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

// What stands at a store file's name in the data folder in place of a regular file of its own.
enum class Odd { danglingLink, link, hardLink, namedPipe, folder };

struct OddCase {
    std::string name;  // in the data folder
    Odd odd;
};

std::string describe(const OddCase& c) {
    static const char* const what[] = {"dangling link", "link to a file elsewhere", "hard link to a file elsewhere",
                                       "named pipe", "folder"};
    return std::string(what[static_cast<int>(c.odd)]) + " at " + c.name;
}

// Every kind at each store's own name and at each of its side files (log, log index, journal).
std::vector<OddCase> oddCases() {
    std::vector<OddCase> cases;
    for (const char* store : {"DataModel.sqlite", "CloudDatabase.sqlite"})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            for (Odd odd : {Odd::danglingLink, Odd::link, Odd::hardLink, Odd::namedPipe, Odd::folder})
                cases.push_back({std::string(store) + suffix, odd});
    return cases;
}

// The file elsewhere that a link at a store's own name reaches: a store of its own, with a mix in it; at a
// side file, a small text of the user's.
void makeTarget(const fs::path& target, bool aStore) {
    if (!aStore) {
        std::ofstream(target) << "hello world\n";
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read);
        return;
    }
    {
        kit::PersistentContainer elsewhere("DataModel", app::dataModel(), target.parent_path().string());
        elsewhere.loadPersistentStores({});
        app::LargeCombination::insert(*elsewhere.viewContext()).setColor("E15E15");
        ASSERT_FALSE(elsewhere.viewContext()->save());
    }
    fs::rename(target.parent_path() / "DataModel.sqlite", target);
}

void makeOdd(const OddCase& c, const fs::path& at, const fs::path& target) {
    switch (c.odd) {
    case Odd::danglingLink:
    case Odd::link: fs::create_symlink(target, at); break;
    case Odd::hardLink: fs::create_hard_link(target, at); break;
    case Odd::namedPipe: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    case Odd::folder: fs::create_directory(at); break;
    }
}

// The name kept aside is what stood at the store's name, as it was.
void expectKeptAsItWas(const OddCase& c, const fs::path& kept, const fs::path& target) {
    const auto status = fs::symlink_status(kept);
    switch (c.odd) {
    case Odd::danglingLink:
    case Odd::link: EXPECT_EQ(fs::read_symlink(kept), target); break;
    case Odd::hardLink: EXPECT_TRUE(fs::equivalent(kept, target)); break;
    case Odd::namedPipe: EXPECT_TRUE(fs::is_fifo(status)); break;
    case Odd::folder: EXPECT_TRUE(fs::is_directory(status)); break;
    }
}

// What the notice says the file was.
const char* toldAs(Odd odd) {
    switch (odd) {
    case Odd::danglingLink:
    case Odd::link: return "is a symbolic link, which is not followed. The link was kept as";
    case Odd::hardLink: return "is a hard link to a file elsewhere, which saving would change. The link was kept as";
    case Odd::namedPipe: return "is a named pipe. The pipe was kept as";
    case Odd::folder: return "is a folder. The folder was kept as";
    }
    return "";
}

// With cloud storage on: no store is made, opened or written through what stands there, nothing outside the
// folder changes, and saving works. At a store's own name the user is told what was found and where it was
// kept, and a new store starts, but for a hard link to a store, whose copy takes its place (nothing saved is
// lost); at a side file of a store in use the console says so, and the store opens with what it holds.
TEST_F(StoreLinkTest, AnythingButAFileOfItsOwnAtAStoresNameIsSetAsideAndSavingWorks) {
    for (const auto& c : oddCases()) {
        SCOPED_TRACE(describe(c));
        kit::TemporaryDataDir dir;
        const auto data = dir.path() / "data";
        const auto outside = dir.path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        const auto target = outside / "target";
        const bool ownName = c.name.ends_with(".sqlite");
        kit::Paths::setDataDir(data);
        if (!ownName) {
            // The stores are there, with a saved mix, when something comes to stand at a side file.
            appDelegate = launchWithCloud("");
            loop.advance(2);
            app::saveMix("5A7ED0", {"FF0000"});
            appDelegate->persistentContainer().viewContext()->waitForCloudSync();
            kit::RunLoop::main().drainMainQueue();
            app::setDelegate(nullptr);
            appDelegate.reset();
            kit::CloudWorkers::waitUntilIdle();
            // The stand-in closes as it would with the app: it is kept open for the data folder in use.
            kit::Paths::setDataDir(dir.path() / "elsewhere");
            kit::CloudContainer::defaultContainer();
            kit::Paths::setDataDir(data);
        }
        if (c.odd != Odd::danglingLink) makeTarget(target, ownName);
        makeOdd(c, data / c.name, target);
        const auto before = snapshot(outside);
        app::Alerts::shared().resetRecord();

        kit::ConsoleCapture console;
        appDelegate = launchWithCloud("");
        auto& context = *appDelegate->persistentContainer().viewContext();
        ASSERT_TRUE(context.store());
        EXPECT_FALSE(context.store()->isReadOnly());
        const bool copied = c.odd == Odd::hardLink && ownName;
        const bool storeCopied = copied && c.name == "DataModel.sqlite";
        const std::set<std::string> saved = !ownName      ? std::set<std::string>{"5A7ED0"}
                                            : storeCopied ? std::set<std::string>{"E15E15"}
                                                          : std::set<std::string>{};
        EXPECT_EQ(mixes(context), saved);
        // Kept aside under one name, as it was.
        std::vector<fs::path> keptNames;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().starts_with(c.name + ".unreadable-")) keptNames.push_back(entry.path());
        EXPECT_EQ(keptNames.size(), 1u);
        const auto kept = keptNames.size() == 1 ? keptNames.front() : fs::path("(not kept)");
        if (keptNames.size() == 1) expectKeptAsItWas(c, kept, target);
        const auto status = fs::symlink_status(data / c.name);
        EXPECT_TRUE(!fs::exists(status) || (fs::is_regular_file(status) && fs::hard_link_count(data / c.name) == 1));
        if (ownName) {
            const auto notice = toast().value_or("no notice");
            EXPECT_TRUE(notice.starts_with(c.name == "DataModel.sqlite" ? "The file of the saved colors "
                                                                        : "The file of the cloud copy of your saved colors "))
                << notice;
            EXPECT_NE(notice.find(toldAs(c.odd)), std::string::npos) << notice;
            EXPECT_NE(notice.find(kept.filename().string()), std::string::npos) << notice;
            EXPECT_TRUE(notice.ends_with(copied ? "and a copy of it took its place." : "and a new one was started."))
                << notice;
        } else {
            EXPECT_FALSE(toast().has_value()) << *toast();
        }
        const auto lines = console.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find((data / c.name).string() + " is ") != std::string::npos &&
                   line.find(kept.string()) != std::string::npos;
        })) << "no console line";

        loop.advance(2);
        app::saveMix("7F7F7F", {"FF0000"});
        context.waitForCloudSync();
        kit::RunLoop::main().drainMainQueue();
        auto afterSave = saved;
        afterSave.insert("7F7F7F");
        EXPECT_EQ(mixes(context), afterSave);
        EXPECT_EQ(snapshot(outside), before);
        // The stores and their logs are the folder's own files, the user's alone.
        for (const auto& entry : fs::directory_iterator(data)) {
            const auto name = entry.path().filename().string();
            if (name.find(".unreadable-") != std::string::npos ||
                (!name.ends_with(".sqlite") && !name.ends_with("-wal") && !name.ends_with("-shm")))
                continue;
            struct stat st {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << name;
            EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
        }
        app::setDelegate(nullptr);
        appDelegate.reset();
        kit::CloudWorkers::waitUntilIdle();
    }
}

// The saved colours of the store in `folder`, opened as the app opens it.
std::set<std::string> savedIn(const fs::path& folder) {
    kit::PersistentContainer container("DataModel", app::dataModel(), folder.string());
    container.loadPersistentStores({});
    return mixes(*container.viewContext());
}

void saveIn(const fs::path& folder, const std::string& color) {
    kit::PersistentContainer container("DataModel", app::dataModel(), folder.string());
    container.loadPersistentStores({});
    app::LargeCombination::insert(*container.viewContext()).setColor(color);
    ASSERT_FALSE(container.viewContext()->save());
}

// The log of another copy of the store in `folder`, with a colour of its own in it, kept as a file of its own.
fs::path logOfAnotherCopy(const fs::path& folder, const fs::path& outside) {
    const auto copy = outside / "copy";
    fs::create_directories(copy);
    fs::copy_file(folder / "DataModel.sqlite", copy / "DataModel.sqlite");
    kit::PersistentContainer container("DataModel", app::dataModel(), copy.string());
    container.loadPersistentStores({});
    app::LargeCombination::insert(*container.viewContext()).setColor("0A0A0A");
    EXPECT_FALSE(container.viewContext()->save());
    fs::copy_file(copy / "DataModel.sqlite-wal", outside / "copy.sqlite-wal");  // taken while the copy is open
    return outside / "copy.sqlite-wal";
}

// The rollback journal of another database, as a crash in the middle of a large change leaves it.
fs::path journalOfAnotherDatabase(const fs::path&, const fs::path& outside) {
    const auto other = outside / "other.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    const auto run = [&](const char* sql) { EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    run("PRAGMA journal_mode=DELETE");
    run("CREATE TABLE t (v BLOB)");
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO t SELECT randomblob(1000) FROM n");
    // A small cache spills the change to the file before it commits: the journal then counts its pages.
    run("PRAGMA cache_size=10");
    run("BEGIN");
    run("UPDATE t SET v = randomblob(1000)");
    fs::copy_file(outside / "other.sqlite-journal", outside / "other.sqlite-journal-at-crash");
    run("ROLLBACK");
    sqlite3_close(db);
    return outside / "other.sqlite-journal-at-crash";
}

// A hard link at a store's log or journal to another file's: SQLite would play it into the store (saved
// colours lost, the store damaged, or another copy's values taken). It is set aside, not copied, with a line
// saying so; the store keeps its colours, saving works, and the other file stays as it was.
TEST_F(StoreLinkTest, ALogOrJournalOfAnotherFileIsNeverPlayedIntoTheStore) {
    struct Case {
        const char* what;
        const char* suffix;
        std::function<fs::path(const fs::path& folder, const fs::path& outside)> makeLog;
    };
    const std::vector<Case> cases{
        {"the log of another copy of the store", "-wal", logOfAnotherCopy},
        {"the journal of another database", "-journal", journalOfAnotherDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto data = dir.path() / "data";
        const auto outside = dir.path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        saveIn(data, "5A7ED0");
        const auto log = c.makeLog(data, outside);
        const auto name = data / (std::string("DataModel.sqlite") + c.suffix);
        ASSERT_FALSE(fs::exists(name));
        fs::create_hard_link(log, name);
        const auto before = snapshot(outside);

        kit::ConsoleCapture console;
        EXPECT_EQ(savedIn(data), (std::set<std::string>{"5A7ED0"}));
        EXPECT_TRUE(console.contains(name.string() + " is a hard link to a file elsewhere, which saving would change; "
                                                     "it was kept as " + name.string() + ".unreadable-"));
        EXPECT_TRUE(console.contains("it was not copied, as the store file was not found linked with it"));
        saveIn(data, "7F7F7F");
        EXPECT_EQ(savedIn(data), (std::set<std::string>{"5A7ED0", "7F7F7F"}));
        EXPECT_EQ(snapshot(outside), before);
        EXPECT_EQ(fs::hard_link_count(log), 2u);  // kept aside as it was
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
    EXPECT_FALSE(appDelegate->persistentContainer().setAsideStore());

    app::setDelegate(nullptr);
    appDelegate = launchWithCloud("");
    EXPECT_EQ(mixes(*appDelegate->persistentContainer().viewContext()), (std::set<std::string>{"7F7F7F"}));
    EXPECT_TRUE(fs::is_regular_file(real / "DataModel.sqlite"));
    EXPECT_TRUE(fs::is_regular_file(real / "CloudDatabase.sqlite"));
    EXPECT_FALSE(kit::CloudContainer::takeMovedAsideFile());
}

} // namespace
