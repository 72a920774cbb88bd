// A file of the store that the user may not open (another user's, or without the user's read and write bits)
// in a folder the user can write: the notice names the file, why it cannot be opened and what to do, never the
// folder; the file is left where it is; the colours shown are the saved ones or none, never an older copy of
// them; and the remedy the notice names, once done, opens the store at the next start. Run as an ordinary user:
// root opens any file.
#include "AppFixture.h"
#include "SavedMixes.h"

#include "app/storage/StoreNotices.h"
#include "kit/store/InChild.h"
#include "kit/store/ObjectStoreContainer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {
namespace fs = std::filesystem;

using kit::testing::ordinaryUser;

// What stands beside the store file when the user starts.
enum class Logs {
    empty,        // an empty log and log index (from a run that was ended)
    none,         // none: the last run closed the store
    lastChanges,  // the last colour saved is only in the log, as a crash leaves it
};

struct Case {
    const char* what;
    Logs logs;
    const char* suffix;   // the file changed
    uid_t owner;          // its owner
    fs::perms mode;
    std::string told;     // the notice
    std::string saved;    // the colours shown
};

struct StoreFileAccess : AppFixture {};

// The store at `data` with the colour 5A7ED0 saved and the logs beside it as `logs` says.
void makeStore(const fs::path& data, Logs logs) {
    fs::remove_all(data);
    fs::create_directories(data);
    const auto save = [&](const char* colour, bool crash) {
        kit::PersistentContainer container("DataModel", app::dataModel(), data.string());
        container.loadPersistentStores({});
        app::LargeCombination::insert(*container.viewContext()).setColor(colour);
        EXPECT_FALSE(container.viewContext()->save());
        // Ends without closing the store: the change stays in its log.
        if (crash) std::_Exit(0);
    };
    save("5A7ED0", false);
    const auto store = (data / "DataModel.sqlite").string();
    if (logs == Logs::empty) {
        std::ofstream(store + "-wal");
        std::ofstream(store + "-shm");
    } else if (logs == Logs::lastChanges) {
        EXPECT_EQ(kit::testing::runInChild([&] { save("C0FFEE", true); return std::string(); }, 60), "");
        EXPECT_GT(fs::file_size(store + "-wal"), 32u);
    }
    for (const auto& entry : fs::directory_iterator(data))
        ASSERT_EQ(::chown(entry.path().c_str(), ordinaryUser, ordinaryUser), 0);
    ASSERT_EQ(::chown(data.c_str(), ordinaryUser, ordinaryUser), 0);
}

// A start as the ordinary user on `data`: the notice, the colours shown, and whether a colour saved then was kept.
std::string startAsTheUser(const fs::path& data) {
    return kit::testing::runAsOrdinaryUser([&] {
        const auto delegate = startOn(data);
        auto& context = *delegate->persistentContainer().viewContext();
        std::string colours;
        for (const auto& colour : mixes(context)) colours += colour;
        const auto told = app::Alerts::shared().lastToastText().value_or("no notice");
        app::LargeCombination::insert(context).setColor("BEEF00");
        return told + "|" + colours + "|" + (delegate->saveContext() ? "saves" : "does not save");
    }, 60);
}

TEST_F(StoreFileAccess, AFileTheUserMayNotOpenIsNamedWithWhyAndWhatToDoAndTheRemedyWorks) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto data = dir.path() / "data";
    const auto store = data / "DataModel.sqlite";
    const std::string othersFile = "cannot be opened, as it belongs to another user. Make it yours again (for "
                                   "example with sudo chown) and restart Tinctura.";
    const std::string noRights = "cannot be opened, as its permissions do not let you read and write it. Give "
                                 "yourself the right to read and write it (chmod u+rw) and restart Tinctura.";
    const auto readOnly = [&](const char* suffix, const std::string& why) {
        return "Saving is off: the file " + store.string() + suffix + " " + why + " Saved colors can still be viewed.";
    };
    const auto unavailable = [&](const char* suffix, const std::string& why) {
        return "Saved colors are not available: the file " + store.string() + suffix + " " + why;
    };
    using P = fs::perms;
    const auto readable = P::owner_read | P::owner_write | P::group_read | P::others_read;
    const std::vector<Case> cases{
        {"the store, another user's, readable", Logs::empty, "", 0, readable, readOnly("", othersFile), "5A7ED0"},
        {"the store, the user's, read-only", Logs::empty, "", ordinaryUser, P::owner_read, readOnly("", noRights), "5A7ED0"},
        {"the store, the user's, read-only, closed", Logs::none, "", ordinaryUser, P::owner_read, readOnly("", noRights),
         "5A7ED0"},
        {"the store, another user's, readable, closed", Logs::none, "", 0, readable, readOnly("", othersFile),
         "5A7ED0"},
        {"the store, the user's, mode 000", Logs::empty, "", ordinaryUser, P::none, unavailable("", noRights), ""},
        {"the store, another user's, private", Logs::empty, "", 0, P::owner_read | P::owner_write,
         unavailable("", othersFile), ""},
        {"the log index, left by a run as root", Logs::empty, "-shm", 0, readable, readOnly("-shm", othersFile),
         "5A7ED0"},
        {"the log, mode 000", Logs::empty, "-wal", ordinaryUser, P::none, readOnly("-wal", noRights), "5A7ED0"},
        // The last changes are in the log: read with it, or not shown at all.
        {"the log with the last changes, mode 000", Logs::lastChanges, "-wal", ordinaryUser, P::none,
         unavailable("-wal", noRights), ""},
        {"the log with the last changes, another user's, readable", Logs::lastChanges, "-wal", 0, readable,
         readOnly("-wal", othersFile), "5A7ED0C0FFEE"},
        {"the log index beside the last changes, mode 000", Logs::lastChanges, "-shm", ordinaryUser, P::none,
         unavailable("-shm", noRights), ""},
        {"the log index beside the last changes, another user's, private", Logs::lastChanges, "-shm", 0,
         P::owner_read | P::owner_write, unavailable("-shm", othersFile), ""},
        {"the log index beside the last changes, left by a run as root", Logs::lastChanges, "-shm", 0, readable,
         readOnly("-shm", othersFile), "5A7ED0C0FFEE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeStore(data, c.logs);
        const auto changed = store.string() + c.suffix;
        ASSERT_EQ(::chown(changed.c_str(), c.owner, c.owner), 0);
        fs::permissions(changed, c.mode);

        EXPECT_EQ(startAsTheUser(data), c.told + "|" + c.saved + "|does not save");
        struct stat st {};
        ASSERT_EQ(::lstat(changed.c_str(), &st), 0);  // left where it was, as it was
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();

        // The remedy told, done as told: the next start opens the store, with every colour saved.
        if (c.owner == ordinaryUser) {
            EXPECT_EQ(kit::testing::runAsOrdinaryUser([&] {
                fs::permissions(changed, P::owner_read | P::owner_write, fs::perm_options::add);
                return std::string("done");
            }, 60), "done");
        } else {
            ASSERT_EQ(::chown(changed.c_str(), ordinaryUser, ordinaryUser), 0);  // sudo chown
        }
        const auto all = c.logs == Logs::lastChanges ? "5A7ED0C0FFEE" : "5A7ED0";
        EXPECT_EQ(startAsTheUser(data), std::string("no notice|") + all + "|saves");
    }
}

} // namespace
