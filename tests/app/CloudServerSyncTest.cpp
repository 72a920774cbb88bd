/*
 * Tests cloud sync of saved mixes against the PostgreSQL test server: saves and deletions crossing
 * to another machine, the privacy export and delete-all, a paused server, an unreadable local
 * cloud file, retries after an outage, a refused login and a second start's fetch. Each test
 * starts the app through the fixture's launch, which sets the cloud environment variable and turns
 * cloud storage on. Saves go through saveMix, which steps the manual clock past the save throttle
 * and then settles the sync. Results are checked in the app, on an OtherMachine that shares the
 * server database, and by counting the server's tinctura_records rows. Every test but the
 * unreadable-file one skips without a server.
 */
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "CloudOtherMachine.h"
#include "CloudWait.h"
#include "SavedMixes.h"
#include "CloudTestServer.h"

#include "app/privacy/DataTransformers.h"
#include "app/privacy/GDPR.h"
#include "app/privacy/PrivacyExport.h"
#include "app/storage/CloudSync.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "app/storage/StoreNotices.h"
#include "kit/base/Console.h"
#include "kit/runtime/NotificationCenter.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <thread>

namespace {

struct CloudServerSyncTest : AppFixture {
    // With cloud storage on, on the server given, else on the local stand-in.
    void launch(const std::string& server) { appDelegate = launchWithCloud(server); }
    // launchWithCloud leaves the environment variable set, so it is unset here; otherwise a later
    // test's launch("") could still reach this test's server.
    void TearDown() override {
        AppFixture::TearDown();
        unsetenv(kit::CloudConfiguration::environmentVariable);
    }
    kit::ManagedContext& context() { return *appDelegate->persistentContainer().viewContext(); }
    void saveMix(const std::string& hex) {
        loop.advance(2);  // past the save throttle
        app::saveMix(hex, {"FF0000", "00FFFF"});
        // Settling waits for the sync this save started, so the server already holds the mix when
        // a test counts its rows.
        settle(context());
    }
};

// One database serves both machines: a mix saved here is fetched there, a mix saved there reaches
// this one on return to the foreground, a deletion here reaches the other, and the privacy engine
// then lists and empties the server.
TEST_F(CloudServerSyncTest, SavesAndDeletionsGoAcrossMachinesAndPrivacyWorksOnTheServer) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    launch(server.connectionString());
    saveMix("7F7F7F");

    OtherMachine other(server.connectionString());
    other.context().fetchCloudChangesInBackground();
    settle(other.context());
    EXPECT_EQ(mixes(other.context()), (std::set<std::string>{"7F7F7F"}));

    // The other machine's save reaches this one on return to the foreground, and the lists are told.
    auto theirs = app::LargeCombination::insert(other.context());
    theirs.setColor("112233");
    theirs.setId(7);
    // The other machine's save() yields nothing on success, hence ASSERT_FALSE, while the
    // delegate's saveContext answers true.
    ASSERT_FALSE(other.context().save());
    settle(other.context());
    // The observer is keyed by `this`, so removeObserver(this) ends the count; exactly one list
    // refresh must follow the foreground sync.
    int refreshed = 0;
    kit::NotificationCenter::defaultCenter().addObserver(
        "updateLargeCombinationView", nullptr, [&](const kit::Notification&) { ++refreshed; }, this);
    appDelegate->willEnterForeground();
    settle(context());
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(mixes(context()), (std::set<std::string>{"7F7F7F", "112233"}));

    // A deletion here goes there.
    for (auto& m : app::fetchRecords<app::LargeCombination>(context(), app::LargeCombination::fetchRequest()))
        if (m.color() == "7F7F7F") context().deleteObject(m.object());
    ASSERT_TRUE(appDelegate->saveContext());
    settle(context());
    other.context().fetchCloudChangesInBackground();
    settle(other.context());
    EXPECT_EQ(mixes(other.context()), (std::set<std::string>{"112233"}));

    // The privacy export lists the server's records; delete-all empties the server.
    auto engine = std::make_shared<app::CloudPrivacy::GDPR>(app::privacyMetadata(), app::privacyContainerNames());
    std::optional<app::CloudPrivacy::Result<app::CloudPrivacy::Pieces>> exported;
    engine->exportData(app::CloudPrivacy::JSONDataTransformer::shared(), [&](auto r) { exported = std::move(r); });
    runUntil([&] { return exported.has_value(); });
    ASSERT_TRUE(exported->isSuccess());
    // After the deletion only 112233 is left, so the LargeCombination piece must list exactly one
    // record.
    auto listed = nlohmann::json::parse(exported->value().at("default_CD_LargeCombination.json"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["CD_color"], "112233");
    std::optional<app::CloudPrivacy::Result<app::CloudPrivacy::DeletedZones>> deleted;
    engine->deleteData([&](auto r) { deleted = std::move(r); });
    runUntil([&] { return deleted.has_value(); });
    ASSERT_TRUE(deleted->isSuccess());
    // delete-all removes every server row, and the other machine then drops its copies on its next
    // fetch.
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "0");
    // The other machine drops its copies too.
    other.context().fetchCloudChangesInBackground();
    settle(other.context());
    EXPECT_TRUE(mixes(other.context()).empty());
}

// A private server is paused, so the shared one stays up for tests running in parallel.
TEST_F(CloudServerSyncTest, WithTheServerGoneSavesStayHereTheUserIsToldOnceAndTheQueueDrainsOnReturn) {
    cloudtest::PrivateServer privateServer;
    SKIP_WITHOUT_SERVER(privateServer);
    cloudtest::Database server(privateServer.base());
    ASSERT_TRUE(server.available());
    launch(server.connectionString());
    saveMix("000001");
    saveMix("000002");
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "2");

    ASSERT_TRUE(privateServer.pause());
    saveMix("000003");
    EXPECT_EQ(toast(), app::cloudUnreachableText());
    const auto toastsBefore = app::Alerts::shared().toastCount();
    saveMix("000004");  // its own toast only
    for (auto& m : app::fetchRecords<app::LargeCombination>(context(), app::LargeCombination::fetchRequest()))
        if (m.color() == "000001") context().deleteObject(m.object());
    ASSERT_TRUE(appDelegate->saveContext());
    settle(context());
    EXPECT_EQ(mixes(context()), (std::set<std::string>{"000002", "000003", "000004"}));
    // While the server is paused, the unreachable notice comes only once: the later save and the
    // deletion add just that save's own toast.
    EXPECT_EQ(app::Alerts::shared().toastCount(), toastsBefore + 1);
    // The privacy screen's work cannot be done, and says so.
    std::optional<app::CloudPrivacy::Result<app::CloudPrivacy::DeletedZones>> deleted;
    // With the server unreachable, delete-all fails with networkUnavailable and does not report
    // success.
    app::CloudPrivacy::GDPR(app::privacyMetadata(), {}).deleteData([&](auto r) { deleted = std::move(r); });
    runUntil([&] { return deleted.has_value(); });
    ASSERT_FALSE(deleted->isSuccess());
    EXPECT_EQ(deleted->error().code, kit::CloudErrorCode::networkUnavailable);

    ASSERT_TRUE(privateServer.resume());
    appDelegate->willEnterForeground();
    settle(context());
    OtherMachine other(server.connectionString());
    other.context().fetchCloudChangesInBackground();
    settle(other.context());
    EXPECT_EQ(mixes(other.context()), mixes(context()));
    // After resume the foreground sync sends the queue: 000003 and 000004 go up and 000001 is
    // deleted, so the server holds 000002, 000003 and 000004, which is 3 rows, the same as both
    // machines list.
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "3");
}

} // namespace

namespace {

TEST_F(CloudServerSyncTest, AnUnreadableLocalCloudFileIsKeptAsideAndTheUserIsTold) {
    const auto file = kit::Paths::dataDir() / "CloudDatabase.sqlite";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << std::string(8192, 'x');
    launch("");
    ASSERT_TRUE(toast());
    EXPECT_NE(toast()->find("CloudDatabase.sqlite.unreadable-"), std::string::npos) << *toast();
    std::size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with("CloudDatabase.sqlite.unreadable-")) ++kept;
    // Exactly one file is moved aside, not one per attempt to open.
    EXPECT_EQ(kept, 1u);
    // The new file works: a save goes into it.
    app::saveMix("7F7F7F", {"FF0000"});
    settle(*appDelegate->persistentContainer().viewContext());
    EXPECT_EQ(mixes(*appDelegate->persistentContainer().viewContext()), (std::set<std::string>{"7F7F7F"}));
}

} // namespace

namespace {

// The first try again comes 2 s after the failure and the next waits twice as long, 4 s. So 3.9 s
// after that first try nothing has gone up, and at 4.0 s the queued mix does.
TEST_F(CloudServerSyncTest, AfterAnOutageTheQueueIsTriedAgainAtGrowingIntervalsUntilItGoesThrough) {
    // A database that is not there yet stands for a server out of reach; making it brings the server back.
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    const std::string later = server.name() + "_later";
    launch(cloudtest::serverString() + " dbname=" + later);
    settle(context());
    EXPECT_EQ(toast(), app::cloudUnreachableText());
    app::saveMix("000001", {"FF0000"});
    settle(context());
    loop.advance(2);  // the first try again, still out of reach: the next one waits twice as long
    settle(context());

    // Drop's destructor removes the late database even when an assertion ends the test early.
    ASSERT_TRUE(cloudtest::admin(cloudtest::serverString(), "CREATE DATABASE " + later));
    struct Drop {
        std::string name;
        ~Drop() { cloudtest::admin(cloudtest::serverString(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"); }
    } dropLater{later};
    const std::string count = "SELECT count(*) FROM tinctura_records";
    auto onServer = [&] {
        return cloudtest::Database::valueOn(cloudtest::serverString() + " dbname=" + later, count);
    };
    loop.advance(3.9);
    settle(context());
    // Before the retry the table may not exist; valueOn then answers "", which is also not "1".
    EXPECT_NE(onServer(), "1");
    loop.advance(0.1);
    settle(context());
    EXPECT_EQ(onServer(), "1");
}

// The role does not exist, so the server refuses the login. The toast must be the login text
// pointing at ~/.pgpass, and 130 s of clock must log no "Cloud mirroring postponed" line, so no
// try again is scheduled.
TEST_F(CloudServerSyncTest, ARefusedLoginIsToldAsSuchNotAsAnOutageOnceAndNotTriedAgain) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    launch(server.connectionString() + " user=nobody_of_that_name");
    settle(context());
    EXPECT_EQ(toast(), app::cloudLoginRefusedText());
    EXPECT_NE(toast()->find("~/.pgpass"), std::string::npos);
    const auto toasts = app::Alerts::shared().toastCount();
    kit::ConsoleCapture console;
    for (int second = 0; second < 130; ++second) {
        loop.advance(1);
        settle(context());
    }
    EXPECT_FALSE(console.contains("Cloud mirroring postponed")) << ::testing::PrintToString(console.lines());
    saveMix("000001");  // a save is not a new login either, and is not told again
    // Only the save's own toast is added; the refused login is not told again.
    EXPECT_EQ(app::Alerts::shared().toastCount(), toasts + 1);
}

// The user puts the password in the password file as told: the next save logs in, and what was saved
// meanwhile goes up with it.
TEST_F(CloudServerSyncTest, AfterARefusedLoginTheNextSaveOnceThePasswordFileChangedSendsEverything) {
    // Role is declared before the database, so it is destroyed after it; the role is then dropped
    // only once the database holding what it created is gone.
    struct Role {
        std::string name = "fixed_" + std::to_string(getpid());
        ~Role() { cloudtest::admin(cloudtest::serverString(), "DROP ROLE IF EXISTS " + name); }
    } role;
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    struct PasswordFile {
        std::filesystem::path path;
        ~PasswordFile() { std::filesystem::remove(path); }
    } file{std::filesystem::path(::testing::TempDir()) / ("pgpass_" + role.name)};
    launch(server.connectionString() + " user=" + role.name + " passfile=" + file.path.string());
    settle(context());
    ASSERT_EQ(toast(), app::cloudLoginRefusedText());
    // These three saves cannot be sent while the login is refused and stay queued locally.
    for (const auto* hex : {"000001", "000002", "000003"}) saveMix(hex);
    // The account is mended and the password written where the toast says (this server trusts the role).
    ASSERT_TRUE(cloudtest::admin(cloudtest::serverString(), "CREATE ROLE " + role.name + " LOGIN SUPERUSER"));
    std::ofstream(file.path) << "*:*:*:" << role.name << ":secret\n";
    // libpq ignores a password file that group or others can read, so it is made owner-only before
    // the next save logs in.
    std::filesystem::permissions(file.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    saveMix("000004");
    // The save that logs in sends the queue with it: 3 held mixes plus 000004 make 4 rows.
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "4");
}

// The other machine puts 300 mixes on the server, and the first start receives all 300. After 2
// more, a second start must receive just those 2 and end with 302.
TEST_F(CloudServerSyncTest, ASecondStartAsksOnlyForWhatChangedSinceTheFirst) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    OtherMachine other(server.connectionString());
    auto addMixes = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) app::LargeCombination::insert(other.context()).setId(i);
        ASSERT_FALSE(other.context().save());
        settle(other.context());
    };
    addMixes(0, 300);
    {
        // The capture is scoped to the first launch, so its "300 records" line cannot match the
        // second launch's check.
        kit::ConsoleCapture console;
        launch(server.connectionString());
        settle(context());
        EXPECT_TRUE(console.contains("Cloud sync: 300 records received"));
    }
    addMixes(300, 2);
    // The first delegate is cleared and released before the relaunch, so the second start builds
    // its own container over the same data folder.
    app::setDelegate(nullptr);
    appDelegate.reset();
    kit::ConsoleCapture console;
    launch(server.connectionString());
    settle(context());
    EXPECT_TRUE(console.contains("Cloud sync: 2 records received")) << ::testing::PrintToString(console.lines());
    EXPECT_EQ(app::fetchRecords<app::LargeCombination>(context(), app::LargeCombination::fetchRequest()).size(), 302u);
}

} // namespace
