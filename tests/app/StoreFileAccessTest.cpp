// A file of the store that the user may not open (another user's, or without the user's read and write bits)
// in a folder the user can write: the notice names the file, why it cannot be opened and what to do, never the
// folder; the file is left where it is. Run as an ordinary user: root opens any file.
#include "AppFixture.h"
#include "SavedMixes.h"

#include "app/storage/StoreNotices.h"
#include "kit/store/InChild.h"
#include "kit/store/ObjectStoreContainer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace {
namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

struct Case {
    const char* what;
    const char* suffix;   // the file changed
    uid_t owner;          // its owner
    fs::perms mode;
    std::string told;     // the notice
    std::string saved;    // the colours shown
};

struct StoreFileAccess : AppFixture {};

TEST_F(StoreFileAccess, AFileTheUserMayNotOpenIsNamedWithWhyAndWhatToDo) {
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
    const std::vector<Case> cases{
        {"the store, another user's, readable", "", 0, P::owner_read | P::owner_write | P::group_read | P::others_read,
         readOnly("", othersFile), "5A7ED0"},
        {"the store, the user's, read-only", "", nobody, P::owner_read, readOnly("", noRights), "5A7ED0"},
        {"the store, the user's, mode 000", "", nobody, P::none, unavailable("", noRights), ""},
        {"the store, another user's, private", "", 0, P::owner_read | P::owner_write, unavailable("", othersFile), ""},
        {"the log index, left by a run as root", "-shm", 0, P::owner_read | P::owner_write | P::group_read |
                                                                   P::others_read,
         readOnly("-shm", othersFile), "5A7ED0"},
        {"the log, mode 000", "-wal", nobody, P::none, readOnly("-wal", noRights), "5A7ED0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        {
            kit::PersistentContainer container("DataModel", app::dataModel(), data.string());
            container.loadPersistentStores({});
            app::LargeCombination::insert(*container.viewContext()).setColor("5A7ED0");
            ASSERT_FALSE(container.viewContext()->save());
        }
        std::ofstream(store.string() + "-wal");
        std::ofstream(store.string() + "-shm");
        for (const auto& entry : fs::directory_iterator(data)) ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(data.c_str(), nobody, nobody), 0);
        const auto changed = store.string() + c.suffix;
        ASSERT_EQ(::chown(changed.c_str(), c.owner, c.owner), 0);
        fs::permissions(changed, c.mode);

        const auto said = kit::testing::runInChild([&] {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return std::string("still root");
            kit::Paths::setDataDir(data);
            app::Alerts::shared().resetRecord();
            auto delegate = std::make_shared<app::AppDelegate>();
            app::setDelegate(delegate);
            auto& context = *delegate->persistentContainer().viewContext();
            std::string colours;
            for (const auto& colour : mixes(context)) colours += colour;
            return toast().value_or("no notice") + "|" + colours;
        }, 60);
        EXPECT_EQ(said, c.told + "|" + c.saved);
        struct stat st {};
        ASSERT_EQ(::lstat(changed.c_str(), &st), 0);  // left where it was, as it was
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
    }
}

} // namespace
