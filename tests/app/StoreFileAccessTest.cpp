// A file of the store that the user may not open (another user's, or without the user's read and write bits)
// in a folder the user can write: the notice names the file, why it cannot be opened and what to do, never the
// folder; the file is left where it is; the colours shown are the saved ones or none, never an older copy of
// them; and the remedy the notice names, once done, opens the store at the next start. Run as an ordinary user:
// root opens any file.
#include "AppFixture.h"
#include "NoticeCommand.h"
#include "SavedMixes.h"

#include "app/storage/StoreNotices.h"
#include "app/ui/Toast.h"
#include "kit/base/Console.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/store/Defaults.h"
#include "kit/store/InChild.h"
#include "kit/store/LocalCloudDatabase.h"
#include "kit/store/ObjectStoreContainer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "wheels/digital/DcwVC.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>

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
    // One file alone gets its whole command too.
    using Why = std::string (*)(const std::string&);
    const Why othersFile = [](const std::string& file) {
        return "cannot be opened, as it belongs to another user. Make it yours again (for example with sudo chown -h "
               "nobody " + file + ") and restart Tinctura.";
    };
    const Why noRights = [](const std::string& file) {
        return "cannot be opened, as its permissions do not let you read and write it. Give yourself the right to "
               "read and write it (for example with chmod u+rw " + file + ") and restart Tinctura.";
    };
    const auto readOnly = [&](const char* suffix, Why why) {
        const auto file = store.string() + suffix;
        return "Saving is off: the file " + file + " " + why(file) + " Saved colors can still be viewed.";
    };
    const auto unavailable = [&](const char* suffix, Why why) {
        const auto file = store.string() + suffix;
        return "Saved colors are not available: the file " + file + " " + why(file);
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

        const auto said = startAsTheUser(data);
        EXPECT_EQ(said, c.told + "|" + c.saved + "|does not save");
        struct stat st {};
        ASSERT_EQ(::lstat(changed.c_str(), &st), 0);  // left where it was, as it was
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();

        // The remedy told, done as told: the next start opens the store, with every colour saved.
        runTheCommandOf(said);
        const auto all = c.logs == Logs::lastChanges ? "5A7ED0C0FFEE" : "5A7ED0";
        EXPECT_EQ(startAsTheUser(data), std::string("no notice|") + all + "|saves");
    }
}

// What a backup put back read-only, or a run as root, leaves: every file of the store closed to the user at once.
// One notice names them all with one remedy, a command; run once as it stands, the next start saves.
TEST_F(StoreFileAccess, EveryFileOfTheStoreClosedAtOnceIsNamedInOneNoticeWhoseOneCommandOpensTheStore) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto data = dir.path() / "data";
    const auto store = (data / "DataModel.sqlite").string();
    const std::string all = store + ", DataModel.sqlite-wal and DataModel.sqlite-shm";
    // Each file named itself: a pattern would take in whatever else stands beside the store.
    const std::string paths = store + " " + store + "-wal " + store + "-shm";
    const std::string chmod = "chmod u+rw " + paths;
    const std::string chown = "sudo chown -h nobody " + paths;
    const std::string restart = ") and restart Tinctura.";
    const std::string viewed = " Saved colors can still be viewed.";
    struct Closed {
        const char* suffix;
        uid_t owner;
        unsigned mode;
    };
    const struct {
        const char* what;
        Logs logs;
        std::vector<Closed> closed;
        std::string told;
        std::string saved;
    } cases[] = {
        {"a backup put back read-only", Logs::empty, {{"", ordinaryUser, 0400}, {"-wal", ordinaryUser, 0400}, {"-shm", ordinaryUser, 0400}},
         "Saving is off: the files " + all + " cannot be opened, as their permissions do not "
         "let you read and write them. Give yourself the right to read and write them (for example with " + chmod +
         restart + viewed, "5A7ED0"},
        {"a backup put back read-only, the last changes in the log", Logs::lastChanges,
         {{"", ordinaryUser, 0400}, {"-wal", ordinaryUser, 0400}, {"-shm", ordinaryUser, 0400}},
         "Saving is off: the files " + all + " cannot be opened, as their permissions do not "
         "let you read and write them. Give yourself the right to read and write them (for example with " + chmod +
         restart + viewed, "5A7ED0C0FFEE"},
        {"a run with sudo", Logs::empty, {{"", 0, 0644}, {"-wal", 0, 0644}, {"-shm", 0, 0644}},
         "Saving is off: the files " + all + " cannot be opened, as they belong to another "
         "user. Make them yours again (for example with " + chown + restart + viewed, "5A7ED0"},
        {"a run with sudo, the files private", Logs::lastChanges, {{"", 0, 0600}, {"-wal", 0, 0600}, {"-shm", 0, 0600}},
         "Saved colors are not available: the files " + all + " cannot be opened, as they "
         "belong to another user. Make them yours again (for example with " + chown + restart, ""},
        {"a run with sudo beside a store put back read-only", Logs::lastChanges,
         {{"", ordinaryUser, 0400}, {"-wal", 0, 0644}, {"-shm", 0, 0444}},
         "Saving is off: the files " + all + " cannot be opened, as some belong to another "
         "user and the permissions of the others do not let you read and write them. Make them yours again and give "
         "yourself the right to read and write them (for example with " + chown + " and then " + chmod + restart + viewed,
         "5A7ED0C0FFEE"},
        {"the log and its index left by a run as root", Logs::lastChanges, {{"-wal", 0, 0644}, {"-shm", 0, 0644}},
         "Saving is off: the files " + store + "-wal and DataModel.sqlite-shm cannot be opened, as they belong to "
         "another user. Make them yours again (for example with sudo chown -h nobody " + store + "-wal " + store +
         "-shm" + restart + viewed, "5A7ED0C0FFEE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeStore(data, c.logs);
        for (const auto& closed : c.closed) {
            const auto file = store + closed.suffix;
            ASSERT_EQ(::chown(file.c_str(), closed.owner, closed.owner), 0);
            ASSERT_EQ(::chmod(file.c_str(), closed.mode), 0);
        }
        const auto said = startAsTheUser(data);
        EXPECT_EQ(said, c.told + "|" + c.saved + "|does not save");

        runTheCommandOf(said);
        EXPECT_EQ(startAsTheUser(data), std::string("no notice|") + (c.logs == Logs::lastChanges ? "5A7ED0C0FFEE" : "5A7ED0") +
                                            "|saves");
    }
}

// Saving a colour is the commonest first thing a run does with the store. Where a file of it is closed to the user,
// the notice shows in the window as the app starts, and the save that fails says why and what to do.
TEST_F(StoreFileAccess, AFirstSaveIntoAStoreTheUserMayNotOpenSaysWhyAndWhatToDo) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto data = dir.path() / "data";
    makeStore(data, Logs::none);
    const auto store = (data / "DataModel.sqlite").string();
    fs::permissions(store, fs::perms::owner_read);
    const auto said = kit::testing::runAsOrdinaryUser([&] {
        kit::Application::resetShared();
        const auto delegate = startOn(data);
        app::Toast::install();
        delegate->didFinishLaunching();
        kit::host::Headless host;
        auto wheel = kit::make<wheels::DcwVC>();
        host.setRootViewController(kit::make<kit::NavigationController>(kit::make<kit::ViewController>()));
        std::static_pointer_cast<kit::NavigationController>(host.window()->rootViewController())
            ->pushViewController(wheel, false);
        host.advance(0.5);
        const auto& toast = app::Toast::shared();
        std::string shown = toast.isShowing() ? toast.lbl()->text() : "nothing";
        host.advance(10);  // what the user must do stays until they go on
        shown += "|" + (toast.isShowing() ? toast.lbl()->text() : "nothing");
        host.tap(wheel->saveBtn());
        shown += "|" + (toast.isShowing() ? toast.lbl()->text() : "nothing");
        return shown;
    }, 60);
    const std::string why = " the file " + store + " cannot be opened, as its permissions do not let you read and "
                            "write it. Give yourself the right to read and write it (for example with chmod u+rw " +
                            store + ") and restart Tinctura.";
    const auto notice = "Saving is off:" + why + " Saved colors can still be viewed.";
    EXPECT_EQ(said, notice + "|" + notice + "|The color has not been saved:" + why);
}

// What a run with sudo leaves in the home folders: the settings, the store and the cloud stand-in, all root's, in
// folders whose names a shell would split, expand or end a quote at. One notice names every file with one command;
// pasted once as it stands, the next start has the settings and the colours, and saves both.
TEST_F(StoreFileAccess, ARunWithSudoIsToldInOneNoticeWhoseOneCommandMendsEveryFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    const std::string odd = "it's \"my\" $HOME *";
    const auto home = kit::testing::ordinaryUsersFolder(dir.path()) / odd;
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), ordinaryUser, ordinaryUser), 0);
    const auto config = home / "con fig" / "tinctura", data = home / "sha\\re" / "tinctura";
    const auto settings = config / "defaults.json", store = data / "DataModel.sqlite",
               standIn = data / "CloudDatabase.sqlite";
    // A start with the home folders at `home` (the XDG layout: settings and data apart), as `user`.
    const auto start = [&](bool asRoot, const std::function<std::string(app::AppDelegate&)>& step) {
        const auto run = [&] {
            ::setenv("XDG_CONFIG_HOME", (home / "con fig").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "sha\\re").c_str(), 1);
            const auto delegate = startOn({});
            delegate->didFinishLaunching();
            loop.advance(0.1);
            return step(*delegate);
        };
        return asRoot ? kit::testing::runInChild(run, 60) : kit::testing::runAsOrdinaryUser(run, 60);
    };
    const auto save = [](app::AppDelegate& delegate, const char* colour) {
        app::LargeCombination::insert(*delegate.persistentContainer().viewContext()).setColor(colour);
        return delegate.saveContext();
    };

    // The user's own start, with cloud storage used once (its stand-in stays), then a start with sudo on their home.
    ASSERT_EQ(start(false, [&](app::AppDelegate& delegate) {
        kit::Defaults::standard().set(2, app::Keys::colorFormat);
        kit::Defaults::standard().set(false, app::Keys::isAdjustableSchemas);
        const bool saved = save(delegate, "5A7ED0");
        std::optional<kit::StoreError> error;
        const bool standInMade = kit::LocalCloudDatabase::open(standIn, kit::CloudContainer::defaultIdentifier, error) != nullptr;
        return std::string(saved && standInMade ? "saved" : "not saved");
    }), "saved");
    ASSERT_EQ(start(true, [&](app::AppDelegate& delegate) {
        kit::Defaults::standard().set(1, app::Keys::lastColorMixingMode);
        return std::string(save(delegate, "C0FFEE") ? "saved" : "not saved");
    }), "saved");
    // As the run left them, or as sudo's umask and the files it made leave them: every file root's.
    std::vector<std::string> dataFiles;
    for (const auto& folder : {config, data})
        for (const auto& entry : fs::directory_iterator(folder)) {
            ASSERT_EQ(::chown(entry.path().c_str(), 0, 0), 0);
            ASSERT_EQ(::chmod(entry.path().c_str(), 0600), 0);
            if (folder == data) dataFiles.push_back(entry.path().filename().string());
        }
    std::sort(dataFiles.begin(), dataFiles.end());
    ASSERT_EQ(dataFiles, (std::vector<std::string>{"CloudDatabase.sqlite", "DataModel.sqlite", "DataModel.sqlite-shm",
                                                   "DataModel.sqlite-wal"}));

    const auto quoted = [&](const fs::path& path) {  // the path in single quotes, the one in `odd` closed and reopened
        auto text = path.string();
        text.replace(text.find(odd), odd.size(), "it'\\''s \"my\" $HOME *");
        return "'" + text + "'";
    };
    kit::ConsoleCapture console;  // the child's lines, as they would go to standard error
    const auto closedStart = start(false, [&](app::AppDelegate& delegate) {
        const auto told = app::Alerts::shared().lastToastText().value_or("no notice");
        const auto said = told + "|" + std::to_string(delegate.outputMode) + "|" +
                          (console.contains(told) ? "on standard error" : "not on standard error");
        app::setColorFormat(5);  // lost at the end, as the notice says
        return said;
    });
    const auto wal = fs::path(store.string() + "-wal"), shm = fs::path(store.string() + "-shm");
    EXPECT_EQ(closedStart,
              "Your settings could not be read and saved colors are not available: the files " + settings.string() +
                  ", " + store.string() + ", DataModel.sqlite-wal, DataModel.sqlite-shm and CloudDatabase.sqlite "
                  "cannot be opened, as they belong to another user. Make them yours again (for example with sudo "
                  "chown -h nobody " + quoted(settings) + " " + quoted(store) + " " + quoted(wal) + " " + quoted(shm) +
                  " " + quoted(standIn) + ") and restart Tinctura. Until then the default settings are used, and "
                  "changes last only until Tinctura ends.|0|on standard error");

    runTheCommandOf(closedStart);
    EXPECT_EQ(start(false, [&](app::AppDelegate& delegate) {
        std::string colours;
        for (const auto& colour : mixes(*delegate.persistentContainer().viewContext())) colours += colour;
        std::optional<kit::StoreError> error;
        const bool standInOpens = kit::LocalCloudDatabase::open(standIn, kit::CloudContainer::defaultIdentifier, error) != nullptr;
        const auto said = app::Alerts::shared().lastToastText().value_or("no notice") + "|" +
                          std::to_string(delegate.outputMode) + " " +
                          (delegate.savedData.isAdjustableSchemas ? "on" : "off") + "|" + colours + "|" +
                          (save(delegate, "BEEF00") ? "saves" : "does not save") + "|" +
                          (standInOpens ? "the stand-in opens" : "the stand-in is closed");
        app::setColorFormat(6);
        return said;
    }), "no notice|2 off|5A7ED0C0FFEE|saves|the stand-in opens");
    kit::Defaults after(settings);
    EXPECT_EQ(after.integer(app::Keys::colorFormat), 6);
    EXPECT_EQ(after.integer(app::Keys::lastColorMixingMode), 1);  // what the run with sudo set is kept too
    EXPECT_EQ(after.integer(app::Keys::appOpenTimes), 3);
}

} // namespace
