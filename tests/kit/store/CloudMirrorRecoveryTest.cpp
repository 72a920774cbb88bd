// The mirror after a crash and with a cloud database that is not the one it knew: every record once,
// on every machine and on the server.
#include "CloudMachines.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

using namespace cloudtest;

// Killed after the cloud took the records and before the store marked them sent: the next start sends
// them again under the names they were given, so each is there once, here, in the cloud and elsewhere.
void killBetweenTheCloudsCommitAndTheLocalMark(bool onServer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handed handed(onServer ? cloudtest::serverString() : "");
    if (onServer && handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    const auto tags = numbered("t", 300);
    if (handed.parent) {
        Machine machine(handed.dir / "a", openCloud(handed, onServer));
        machine.save(tags);
    }
    EXPECT_EXIT(
        {
            Machine machine(handed.dir / "a", std::make_shared<KilledAfterCommit>(openCloud(handed, onServer)));
            machine.mirror->exportChanges();
        },
        ::testing::KilledBySignal(SIGKILL), "");

    auto cloud = openCloud(handed, onServer);
    Machine machine(handed.dir / "a", cloud);
    ASSERT_FALSE(machine.sync());
    const std::multiset<std::string> once(tags.begin(), tags.end());
    EXPECT_EQ(cloudTags(*cloud), once);
    EXPECT_EQ(machine.tags(), once);
    Machine other(handed.dir / "b", cloud);
    ASSERT_FALSE(other.sync());
    EXPECT_EQ(other.tags(), once);
}

TEST(CloudMirrorCrash, AKillAfterTheLocalStandInTookTheRecordsDoublesNothing) { killBetweenTheCloudsCommitAndTheLocalMark(false); }
TEST(CloudMirrorCrash, AKillAfterTheServerTookTheRecordsDoublesNothing) { killBetweenTheCloudsCommitAndTheLocalMark(true); }

// Copies that a crash left under two names (as the mirror made them before it kept names first) become one,
// under the name the server took first, on the server and on both machines; a copy that differs stays.
TEST(CloudMirrorDoubles, CopiesAlikeInEveryFieldAreFoldedIntoTheOlderOneEverywhere) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server));
    a.save({"doubled", "single"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    auto cloud = openServer(server);
    auto records = cloudRecords(*cloud);
    ASSERT_EQ(records.size(), 2u);
    const auto older = records[0].recordID().recordName;
    auto copyNamed = [&](const std::string& name) {
        kit::Record copy("CD_Item", kit::RecordID{name, zone});
        for (const auto& [key, value] : records[0].fields()) copy.set(key, value);
        copy.setModificationDate(records[0].modificationDate());
        return copy;
    };
    auto unlike = copyNamed("changed-since");
    unlike.set("CD_n", std::int64_t{8});
    ASSERT_FALSE(saveInCloud(*cloud, {copyNamed("sent-again"), unlike}));
    ASSERT_FALSE(b.sync());  // takes only what changed: the copies as well
    EXPECT_EQ(b.tags(), (std::multiset<std::string>{"doubled", "doubled", "doubled", "single"}));

    // The first sync of this version on A starts from the beginning: its token is of the earlier form.
    ASSERT_FALSE(a.store->setCloudValue("changeToken M", "9 " + server.connectionString()));
    a.connect(openServer(server));
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    std::set<std::string> names;
    for (const auto& r : cloudRecords(*cloud)) names.insert(r.recordID().recordName);
    EXPECT_EQ(names, (std::set<std::string>{older, records[1].recordID().recordName, "changed-since"}));
    for (auto* machine : {&a, &b}) EXPECT_EQ(machine->tags(), (std::multiset<std::string>{"doubled", "doubled", "single"}));
    // The token kept names the database as its identity does, from its id, no longer by the connection string;
    // the mark of the write at or below it follows.
    const auto token = a.store->cloudValue("changeToken M");
    ASSERT_TRUE(token);
    std::promise<std::optional<std::string>> identity;
    cloud->fetchIdentity([&](auto id, auto) { identity.set_value(id); });
    const auto from = token->find(' ') + 1;
    const auto history = token->substr(from, token->find(' ', from) - from);
    EXPECT_EQ(history, identity.get_future().get());
    EXPECT_TRUE(history.starts_with(server.value("SELECT id FROM tinctura_schema"))) << history;
}

// A cloud database that runs `before` once, just before the first deletion-only request goes to the server:
// for the fold, between its fetch and its delete.
class BeforeTheFirstDeletion final : public CloudInBetween {
public:
    BeforeTheFirstDeletion(std::shared_ptr<kit::CloudDatabase> inner, std::function<void()> before)
        : CloudInBetween(std::move(inner)), before_(std::move(before)) {}

private:
    void stepInto(kit::ModifyRecordsOperation& modify) override {
        if (modify.recordsToSave.empty() && !modify.recordIDsToDelete.empty() && before_) std::exchange(before_, {})();
    }
    std::function<void()> before_;
};

// Two machines fold the same doubles while a third edits one of the later copies between the fold's fetch and
// its delete: the edited copy is no double any more and stays, on the server and on every machine.
TEST(CloudMirrorDoubles, ACopyEditedWhileTheFoldRunsIsKeptAndReachesEveryMachine) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server)),
        c(folder.path / "c", openServer(server));
    a.save({"doubled"});
    for (auto* machine : {&a, &b, &c}) ASSERT_FALSE(machine->sync());
    auto cloud = openServer(server);
    const auto original = cloudRecords(*cloud).at(0);
    kit::Record copy("CD_Item", kit::RecordID{"sent-again", zone});
    for (const auto& [key, value] : original.fields()) copy.set(key, value);
    copy.setModificationDate(original.modificationDate());
    ASSERT_FALSE(saveInCloud(*cloud, {copy}));
    for (auto* machine : {&a, &b, &c}) ASSERT_FALSE(machine->sync());
    ASSERT_EQ(c.tags(), (std::multiset<std::string>{"doubled", "doubled"}));

    // A and B start from the beginning (a token of the earlier form), so both look for doubles. Both fetch,
    // then C's edit goes to the server, then both delete.
    const auto foldingWith = [&](Machine& machine, std::function<void()> beforeTheDelete) {
        ASSERT_FALSE(machine.store->setCloudValue("changeToken M", "9 " + server.connectionString()));
        auto cloud = std::make_shared<BeforeTheFirstDeletion>(openServer(server), std::move(beforeTheDelete));
        machine.connect(cloud);
    };
    foldingWith(b, [&] {
        c.edit([](const auto& row) { return row.cloudName == "sent-again"; }, "edited");
        EXPECT_FALSE(c.mirror->exportChanges());
    });
    foldingWith(a, [&] { EXPECT_FALSE(b.sync()); });
    ASSERT_FALSE(a.sync());
    for (auto* machine : {&a, &b, &c}) ASSERT_FALSE(machine->sync());

    const std::multiset<std::string> kept{"doubled", "edited"};
    EXPECT_EQ(cloudTags(*cloud), kept);
    EXPECT_EQ(a.tags(), kept);
    EXPECT_EQ(b.tags(), kept);
    EXPECT_EQ(c.tags(), kept);
}


// After the server database was made anew, what each machine had goes to it again and each takes all of
// it: whichever machine comes first, both and the server end with the same records, each once.
struct RemadeServer : ::testing::TestWithParam<bool> {};

TEST_P(RemadeServer, EveryRecordGoesToTheNewDatabaseAndBothMachinesEndEqual) {
    const bool aFirst = GetParam();
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server));
    a.save(numbered("a", 5));
    ASSERT_FALSE(a.sync());
    b.save(numbered("b", 5));
    ASSERT_FALSE(b.sync());
    ASSERT_FALSE(a.sync());

    remake(server.name());
    // New saves on both; B's many enough that the new change numbers pass the tokens of the old database.
    a.save({"a-new"});
    b.save(numbered("b-new", 20));
    auto& first = aFirst ? a : b;
    auto& second = aFirst ? b : a;
    // Each machine's connection ended with the old database: its first call finds that out.
    for (auto* machine : {&first, &second}) {
        const auto lost = machine->sync();
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->code, kit::CloudErrorCode::networkUnavailable);
    }
    ASSERT_FALSE(first.sync());
    ASSERT_FALSE(second.sync());
    ASSERT_FALSE(first.sync());

    std::multiset<std::string> all{"a-new"};
    for (const auto& list : {numbered("a", 5), numbered("b", 5), numbered("b-new", 20)}) all.insert(list.begin(), list.end());
    EXPECT_EQ(cloudTags(*openServer(server)), all);
    EXPECT_EQ(a.tags(), all);
    EXPECT_EQ(b.tags(), all);
}

INSTANTIATE_TEST_SUITE_P(WhoSyncsFirst, RemadeServer, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "ASyncsFirst" : "BSavesFirst"); });

// After the server database was made anew, a record edited on one or both machines ends with its latest
// edit everywhere, whether that edit had gone to the old database or not, and whichever machine syncs first.
struct LatestEditAfterARemake {
    const char* name;
    bool aSentBeforeTheRemake;  // A's edit went to the old database; else it is made after the remake
    enum { none, beforeA, afterA } bEdit;  // B's edit of the same record, never synced before the remake
};

struct RemadeServerEdits : ::testing::TestWithParam<std::tuple<LatestEditAfterARemake, bool>> {};

TEST_P(RemadeServerEdits, TheLatestEditOfARecordEndsOnBothMachinesAndTheServer) {
    const auto [edits, bFirst] = GetParam();
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server));
    a.save({"t0", "other"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    // Edits a few milliseconds apart, as a user's are.
    auto edit = [](Machine& machine, const std::string& to) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        machine.edit([](const auto& row) { return std::get<std::string>(row.values[0]) == "t0"; }, to);
    };
    if (edits.bEdit == LatestEditAfterARemake::beforeA) edit(b, "B-new");
    if (edits.aSentBeforeTheRemake) {
        edit(a, "A-new");
        ASSERT_FALSE(a.sync());
    }
    remake(server.name());
    if (!edits.aSentBeforeTheRemake) edit(a, "A-new");
    if (edits.bEdit == LatestEditAfterARemake::afterA) edit(b, "B-new");
    auto& first = bFirst ? b : a;
    auto& second = bFirst ? a : b;
    for (auto* machine : {&first, &second}) ASSERT_TRUE(machine->sync());  // each finds its connection ended
    ASSERT_FALSE(first.sync());
    ASSERT_FALSE(second.sync());
    ASSERT_FALSE(first.sync());

    const std::multiset<std::string> latest{edits.bEdit == LatestEditAfterARemake::afterA ? "B-new" : "A-new", "other"};
    EXPECT_EQ(cloudTags(*openServer(server)), latest);
    EXPECT_EQ(a.tags(), latest);
    EXPECT_EQ(b.tags(), latest);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RemadeServerEdits,
    ::testing::Combine(::testing::Values(LatestEditAfterARemake{"SentFromA", true, LatestEditAfterARemake::none},
                                         LatestEditAfterARemake{"UnsentOnA", false, LatestEditAfterARemake::none},
                                         LatestEditAfterARemake{"UnsentOnBoth", false, LatestEditAfterARemake::afterA},
                                         LatestEditAfterARemake{"SentFromAAfterAnUnsentOneOnB", true,
                                                                LatestEditAfterARemake::beforeA}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_BSyncsFirst" : "_ASyncsFirst");
    });


// Killed after the database made anew took the later copy A sends again and before A marked it sent: the next
// start sends it again at the same time, and the later edit ends everywhere, once.
TEST(CloudMirrorCrash, AKillWhileALaterCopyGoesToADatabaseMadeAnewLosesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handed handed(cloudtest::serverString());
    if (handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    const auto name = handed.server.substr(handed.server.rfind('=') + 1);
    if (handed.parent) {
        Machine a(handed.dir / "a", openCloud(handed, true)), b(handed.dir / "b", openCloud(handed, true));
        a.save({"t0", "other"});
        ASSERT_FALSE(a.sync());
        ASSERT_FALSE(b.sync());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        a.edit([](const auto& row) { return std::get<std::string>(row.values[0]) == "t0"; }, "A-new");
        ASSERT_FALSE(a.sync());
        remake(name);
        b.connect(openCloud(handed, true));
        ASSERT_FALSE(b.sync());  // B first: its older copy reaches the new database
    }
    killASyncThenSyncAgain(handed, killedAfterCommit(KilledAfterCommit::After::saves), {"A-new", "other"});
}

// Killed after the server deleted the doubles the fold found and before the store heard of it: the next
// start finds them gone, and every machine and the server end with each record once.
TEST(CloudMirrorCrash, AKillAfterTheFoldDeletedOnTheServerLeavesEachRecordOnceEverywhere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handed handed(cloudtest::serverString());
    if (handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    if (handed.parent) {
        Machine a(handed.dir / "a", openCloud(handed, true)), b(handed.dir / "b", openCloud(handed, true));
        a.save({"doubled", "single"});
        ASSERT_FALSE(a.sync());
        ASSERT_FALSE(b.sync());
        auto cloud = openCloud(handed, true);
        const auto original = cloudRecords(*cloud).at(0);
        kit::Record copy("CD_Item", kit::RecordID{"sent-again", zone});
        for (const auto& [key, value] : original.fields()) copy.set(key, value);
        copy.setModificationDate(original.modificationDate());
        ASSERT_FALSE(saveInCloud(*cloud, {copy}));
        ASSERT_FALSE(a.sync());
        ASSERT_FALSE(b.sync());
        ASSERT_FALSE(a.store->setCloudValue("changeToken M", "9 " + handed.server));  // A looks for doubles
    }
    killASyncThenSyncAgain(handed, killedAfterCommit(KilledAfterCommit::After::deletions), {"doubled", "single"});
}

// A stand-in file made anew (the old one unreadable and set aside, say) lacks what went to the old one:
// it goes again, and nothing here is taken for deleted.
TEST(CloudMirrorNewDatabase, AStandInFileMadeAnewGetsEveryRecordAgainAndNothingHereIsDeleted) {
    Folder folder;
    const auto file = folder.path / "cloud.sqlite";
    auto open = [&] {
        std::optional<kit::StoreError> error;
        return kit::LocalCloudDatabase::open(file.string(), "c", error);
    };
    {
        Machine a(folder.path / "a", open());
        a.save(numbered("old", 3));
        ASSERT_FALSE(a.sync());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    auto cloud = open();
    Machine a(folder.path / "a", cloud);
    a.save({"new"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(a.sync());
    const std::multiset<std::string> all{"old0", "old1", "old2", "new"};
    EXPECT_EQ(a.tags(), all);
    EXPECT_EQ(cloudTags(*cloud), all);
}

} // namespace
