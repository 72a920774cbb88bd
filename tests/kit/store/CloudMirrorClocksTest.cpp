// Machines whose clocks disagree change the same record. Every machine and the cloud end with one value: a
// change made after another was seen wins over it, and of two that did not see each other the later by its
// machine's clock wins. Nothing is marked sent that the cloud lacks, and a deletion counts as a change.
#include "CloudMachines.h"

#include "kit/base/Console.h"
#include "kit/store/SqliteDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace cloudtest;

// The cloud both machines share: a server database of the test's own, or one stand-in file.
struct SharedCloud {
    explicit SharedCloud(bool onServer) : onServer(onServer) {}
    bool available() const { return !onServer || server.available(); }
    std::shared_ptr<kit::CloudDatabase> open() {
        if (onServer) return openServer(server);
        if (!standIn) {
            std::optional<kit::StoreError> error;
            standIn = kit::LocalCloudDatabase::open(file().string(), "c", error);
        }
        return standIn;
    }
    // The database is dropped and made anew (the stand-in file replaced); the machines start again on it.
    void remake(const std::vector<Machine*>& machines) {
        for (auto* machine : machines) machine->mirror.reset();
        if (onServer) {
            cloudtest::remake(server.name());
        } else {
            standIn.reset();
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);
        }
        for (auto* machine : machines) machine->connect(open());
    }
    fs::path file() const { return folder.path / "cloud.sqlite"; }

    bool onServer;
    cloudtest::Database server;
    Folder folder;
    std::shared_ptr<kit::CloudDatabase> standIn;
};

const std::string edited = "colour 5";

// Changes the one record that is not "other", as the user's edit does.
void edit(Machine& machine, const std::string& to) {
    machine.edit([](const kit::StoreRow& row) { return std::get<std::string>(row.values[0]) != "other"; }, to);
}

// Sends the machine's changes as a save does, with no fetch after it.
void send(Machine& machine, SharedCloud& cloud) {
    ASSERT_FALSE(machine.mirror->exportChanges());
    expectNoSentRowDiffersFromTheCloud(*cloud.open(), machine);
}

void syncInTurn(Machine& first, Machine& second, int rounds = 2) {
    for (int round = 0; round < rounds; ++round)
        for (auto* machine : {&first, &second}) ASSERT_FALSE(machine->sync()) << machine->dir;
}

// Two machines on one cloud, each on a clock of its own, both holding the record to change and "other".
struct TwoMachines {
    explicit TwoMachines(bool onServer) : cloud(onServer) {}
    void start() {
        a.emplace(cloud.folder.path / "a", cloud.open(), clocks.a);
        b.emplace(cloud.folder.path / "b", cloud.open(), clocks.b);
        a->save({edited, "other"});
        syncInTurn(*a, *b, 1);
        clocks.advance(60);
    }
    void expectEverywhere(const std::multiset<std::string>& expected) {
        expectOneValueEverywhere(*cloud.open(), {&*a, &*b}, expected);
    }

    SharedCloud cloud;
    Clocks clocks;
    std::optional<Machine> a, b;
};

enum class Script {
    editAfterSeeing,        // A edits and syncs; B syncs, and edits 3 s later
    editAfterClockPutRight, // A edits and syncs; its clock is put right; A edits again 10 s later
    editsUnseen,            // B edits and syncs; 2 s later A, not synced since, edits
};

struct ClockCase {
    const char* name;
    Script script;
    double offsetA, offsetB;  // how far each machine's clock is off, in seconds
    const char* expected;     // the value that ends everywhere
};

constexpr ClockCase clockCases[] = {
    {"BAMinuteBehindEditsWhatItSaw", Script::editAfterSeeing, 0, -60, "B"},
    {"BAnHourBehindEditsWhatItSaw", Script::editAfterSeeing, 0, -3600, "B"},
    {"AEditsAgainAfterItsClockFiveMinutesAheadWasPutRight", Script::editAfterClockPutRight, 300, 0, "A again"},
    {"AnHourBehindLosesToAnEditItDidNotSee", Script::editsUnseen, -3600, 0, "B"},
    {"AnHourAheadWinsOverAnEditItDidNotSee", Script::editsUnseen, 3600, 0, "A"},
};

// A case on the server or the stand-in, and which machine syncs first once the changes are made.
template <typename Case>
struct Run {
    Case changes;
    bool onServer;
    bool aFirst;
};

template <typename Case>
void PrintTo(const Run<Case>& run, std::ostream* out) {
    *out << run.changes.name;
}

// Every case on both clouds in both orders, but those `serverOnly` picks only on the server.
template <typename Case, std::size_t N>
std::vector<Run<Case>> runsOf(const Case (&cases)[N], bool (*serverOnly)(const Case&)) {
    std::vector<Run<Case>> runs;
    for (const auto& changes : cases)
        for (bool onServer : {true, false})
            for (bool aFirst : {true, false})
                if (onServer || !serverOnly(changes)) runs.push_back({changes, onServer, aFirst});
    return runs;
}

template <typename Info>
std::string runName(const Info& info) {
    return std::string(info.param.changes.name) + (info.param.onServer ? "_OnTheServer" : "_OnTheStandIn") +
           (info.param.aFirst ? "_ASyncsFirst" : "_BSyncsFirst");
}

using ClockRun = Run<ClockCase>;

struct EditsUnderClocks : ::testing::TestWithParam<ClockRun> {};

TEST_P(EditsUnderClocks, EndWithTheLaterChangeEverywhere) {
    const auto& [edits, onServer, aFirst] = GetParam();
    TwoMachines machines(onServer);
    SKIP_WITHOUT_SERVER(machines.cloud);
    machines.start();
    auto &a = *machines.a, &b = *machines.b;
    auto &cloud = machines.cloud;
    auto &clocks = machines.clocks;
    clocks.set(*clocks.a, edits.offsetA);
    clocks.set(*clocks.b, edits.offsetB);
    switch (edits.script) {
    case Script::editAfterSeeing:
        edit(a, "A");
        syncInTurn(a, b, 1);
        ASSERT_EQ(b.tags(), (std::multiset<std::string>{"A", "other"}));
        clocks.advance(3);
        edit(b, "B");
        send(b, cloud);
        break;
    case Script::editAfterClockPutRight:
        edit(a, "A");
        send(a, cloud);
        clocks.advance(60);
        clocks.set(*clocks.a, 0);
        clocks.advance(10);
        edit(a, "A again");
        send(a, cloud);
        break;
    case Script::editsUnseen:
        edit(b, "B");
        send(b, cloud);
        clocks.advance(2);
        edit(a, "A");
        send(a, cloud);
        break;
    }
    syncInTurn(aFirst ? a : b, aFirst ? b : a);
    machines.expectEverywhere({edits.expected, "other"});
}

// Edits that did not see each other meet only on a server: the stand-in has one writer.
INSTANTIATE_TEST_SUITE_P(Cases, EditsUnderClocks,
                         ::testing::ValuesIn(runsOf(clockCases, +[](const ClockCase& edits) {
                             return edits.script == Script::editsUnseen;
                         })),
                         [](const auto& info) { return runName(info); });

// For a death test's parent: two machines in the handed folder and database, each on a clock of its own, both
// holding the record to change and "other"; a minute later `then` goes on from there.
void handTwoMachines(const Handed& handed, const std::function<void(Machine& a, Machine& b, Clocks& clocks)>& then) {
    if (!handed.parent) return;
    Clocks clocks;
    Machine a(handed.dir / "a", openCloud(handed, true), clocks.a), b(handed.dir / "b", openCloud(handed, true), clocks.b);
    a.save({edited, "other"});
    syncInTurn(a, b, 1);
    clocks.advance(60);
    then(a, b, clocks);
}

// A's edit or deletion, an hour behind B's edit that it did not see, is refused by the server. A's sync is killed
// before it hears so, or once it took in the server's copy: after the next syncs B's edit is everywhere, and
// nothing of A's change is marked sent.
struct KillPoint {
    const char* name;
    bool deletion;  // A deletes, else A edits
    bool atTheFetch;  // killed once the server's copy was taken in, else before the refusal is heard
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

struct KillWhileResolvingARefusedChange : ::testing::TestWithParam<KillPoint> {};

TEST_P(KillWhileResolvingARefusedChange, EndsWithTheServersCopyEverywhere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto point = GetParam();
    Handed handed(cloudtest::serverString());
    if (handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    handTwoMachines(handed, [&](Machine& a, Machine& b, Clocks& clocks) {
        clocks.set(*clocks.a, -3600);
        edit(b, "B");
        ASSERT_FALSE(b.sync());
        clocks.advance(2);
        if (point.deletion) a.remove(edited);
        else edit(a, "A");
    });
    Killing killing = killedAfterCommit(point.deletion ? KilledAfterCommit::After::deletions
                                                       : KilledAfterCommit::After::saves);
    if (point.atTheFetch)
        killing = [](std::shared_ptr<kit::CloudDatabase> cloud) { return std::make_shared<KilledAtTheFetch>(std::move(cloud)); };
    killASyncThenSyncAgain(handed, killing, {"B", "other"});
}

INSTANTIATE_TEST_SUITE_P(Kills, KillWhileResolvingARefusedChange,
                         ::testing::Values(KillPoint{"EditBeforeTheRefusalIsHeard", false, false},
                                           KillPoint{"EditAfterTheServersCopyWasTakenIn", false, true},
                                           KillPoint{"DeletionBeforeTheRefusalIsHeard", true, false},
                                           KillPoint{"DeletionAfterTheServersCopyWasTakenIn", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record sent by a version that kept no change time learns the cloud's time when a fetch finds the same values
// there: a database made anew then keeps it over the older copy of a machine that had not synced since.
TEST(CloudMirrorTimes, ARecordSentWithoutATimeTakesTheCloudsAndOutlivesAnOlderCopy) {
    TwoMachines machines(true);
    SKIP_WITHOUT_SERVER(machines.cloud);
    machines.start();
    auto &a = *machines.a, &b = *machines.b;
    auto& cloud = machines.cloud;
    edit(a, "A");
    ASSERT_FALSE(a.sync());  // B does not sync: it keeps the older copy

    // A's store as an earlier version left it: no time kept for what was sent, a token of the earlier form.
    {
        std::optional<kit::sqlite::Error> error;
        auto db = kit::sqlite::Database::open(a.store->path(), error);
        ASSERT_TRUE(db);
        ASSERT_FALSE(db->exec("UPDATE \"Item\" SET _last_change = 0"));
    }
    ASSERT_FALSE(a.store->setCloudValue("changeToken M", "9 " + cloud.server.connectionString()));
    a.connect(cloud.open());
    ASSERT_FALSE(a.sync());

    cloud.remake({&a, &b});
    syncInTurn(b, a);
    machines.expectEverywhere({"A", "other"});
}

// A deletion the cloud took is kept, with its time: a database made anew gets it again, and the copy that a
// machine which had not heard of it sends there is deleted again, whoever syncs first.
struct DeletionAndARemake : ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(DeletionAndARemake, TheDeletedRecordStaysDeletedEverywhere) {
    const auto [onServer, aFirst] = GetParam();
    TwoMachines machines(onServer);
    SKIP_WITHOUT_SERVER(machines.cloud);
    machines.start();
    auto &a = *machines.a, &b = *machines.b;
    a.remove(edited);
    ASSERT_FALSE(a.sync());  // B does not sync

    machines.cloud.remake({&a, &b});
    syncInTurn(aFirst ? a : b, aFirst ? b : a);
    machines.expectEverywhere({"other"});
}

INSTANTIATE_TEST_SUITE_P(Orders, DeletionAndARemake, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "OnTheServer" : "OnTheStandIn") +
                                    (std::get<1>(info.param) ? "_ASyncsFirst" : "_BSyncsFirst");
                         });

// Killed once the server deleted again the older copy that B had sent to the database made anew: after the
// next syncs the record is deleted everywhere.
TEST(CloudMirrorCrash, AKillAfterAnOlderCopyWasDeletedAgainLeavesTheRecordDeleted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handed handed(cloudtest::serverString());
    if (handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    handTwoMachines(handed, [&](Machine& a, Machine& b, Clocks&) {
        a.remove(edited);
        ASSERT_FALSE(a.sync());
        remake(handed.server.substr(handed.server.rfind('=') + 1));
        b.connect(openCloud(handed, true));
        ASSERT_FALSE(b.sync());  // B's older copy reaches the new database
    });
    killASyncThenSyncAgain(handed, killedAfterCommit(KilledAfterCommit::After::deletions), {"other"});
}

// A deletion and an edit of the same record are ordered as two edits are: of two that did not see each other
// the later by its machine's clock ends everywhere, and a deletion made after the edit was seen wins over it,
// whichever reaches the cloud first.
enum class DeletionScript {
    deletionThenEdit,         // A deletes; 2 s later B, not synced since, edits
    editThenDeletion,         // B edits; 2 s later A, not synced since, deletes
    deletionAfterSeeingEdit,  // B edits and syncs; A syncs, and deletes 3 s later
};

struct DeletionCase {
    const char* name;
    DeletionScript script;
    double offsetA, offsetB;  // how far each machine's clock is off, in seconds
    bool editStays;           // B's edit ends everywhere, else the record is deleted everywhere
};

constexpr DeletionCase deletionCases[] = {
    {"EditAfterAnUnseenDeletion", DeletionScript::deletionThenEdit, 0, 0, true},
    {"EditAfterAnUnseenDeletionAMinuteBehind", DeletionScript::deletionThenEdit, -60, 0, true},
    {"EditAfterAnUnseenDeletionAnHourBehind", DeletionScript::deletionThenEdit, -3600, 0, true},
    {"EditAMinuteBehindAnUnseenDeletion", DeletionScript::deletionThenEdit, 0, -60, false},
    {"EditAnHourBehindAnUnseenDeletion", DeletionScript::deletionThenEdit, 0, -3600, false},
    {"DeletionAfterAnUnseenEdit", DeletionScript::editThenDeletion, 0, 0, false},
    {"DeletionAMinuteBehindAnUnseenEdit", DeletionScript::editThenDeletion, -60, 0, true},
    {"DeletionAnHourBehindAnUnseenEdit", DeletionScript::editThenDeletion, -3600, 0, true},
    {"DeletionOfASeenEdit", DeletionScript::deletionAfterSeeingEdit, 0, 0, false},
    {"DeletionAMinuteBehindOfASeenEdit", DeletionScript::deletionAfterSeeingEdit, -60, 0, false},
    {"DeletionAnHourBehindOfASeenEdit", DeletionScript::deletionAfterSeeingEdit, -3600, 0, false},
};

struct DeletionAgainstAnEdit : ::testing::TestWithParam<Run<DeletionCase>> {};

TEST_P(DeletionAgainstAnEdit, TheLaterOfTheTwoEndsEverywhere) {
    const auto& [changes, onServer, aFirst] = GetParam();
    TwoMachines machines(onServer);
    SKIP_WITHOUT_SERVER(machines.cloud);
    machines.start();
    auto &a = *machines.a, &b = *machines.b;
    auto& clocks = machines.clocks;
    clocks.set(*clocks.a, changes.offsetA);
    clocks.set(*clocks.b, changes.offsetB);
    switch (changes.script) {
    case DeletionScript::deletionThenEdit:
        a.remove(edited);
        clocks.advance(2);
        edit(b, "B");
        break;
    case DeletionScript::editThenDeletion:
        edit(b, "B");
        clocks.advance(2);
        a.remove(edited);
        break;
    case DeletionScript::deletionAfterSeeingEdit:
        edit(b, "B");
        syncInTurn(b, a, 1);
        ASSERT_EQ(a.tags(), (std::multiset<std::string>{"B", "other"}));
        clocks.advance(3);
        a.remove("B");
        break;
    }
    syncInTurn(aFirst ? a : b, aFirst ? b : a);
    machines.expectEverywhere(changes.editStays ? std::multiset<std::string>{"B", "other"}
                                                : std::multiset<std::string>{"other"});
}

// The stand-in orders a deletion by its time as the server does.
INSTANTIATE_TEST_SUITE_P(Cases, DeletionAgainstAnEdit,
                         ::testing::ValuesIn(runsOf(deletionCases, +[](const DeletionCase&) { return false; })),
                         [](const auto& info) { return runName(info); });

// A's deletion or edit is refused: the cloud holds a later copy, saved by a version whose fields this one cannot
// read. The copy is left out here and told of once, as other unreadable records are; A's change is not sent again
// (its copy stays as it was, a deletion is forgotten); and once a readable later change comes, A takes it in.
struct ChangeAgainstAnUnreadableCopy : ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(ChangeAgainstAnUnreadableCopy, IsToldOnceAndNotSentAgain) {
    const auto [onServer, deletion] = GetParam();
    TwoMachines machines(onServer);
    SKIP_WITHOUT_SERVER(machines.cloud);
    machines.start();
    auto& a = *machines.a;
    const auto db = machines.cloud.open();
    auto& cloud = *db;
    std::string name;
    for (const auto& r : cloudRecords(cloud))
        if (std::get<std::string>(*r.value("CD_tag")) == edited) name = r.recordID().recordName;
    const auto copy = [&](const std::string& tag, kit::RecordValue n) {
        kit::Record r("CD_Item", kit::RecordID{name, zone});
        r.set("CD_tag", tag);
        r.set("CD_n", std::move(n));
        r.setModificationDate(kit::CloudDate{machines.clocks.world});
        return r;
    };
    if (deletion) a.remove(edited);
    else edit(a, "A");
    machines.clocks.advance(5);
    ASSERT_FALSE(saveInCloud(cloud, {copy("newer", std::string("a field of another kind"))}));

    kit::ConsoleCapture console;
    for (int round = 0; round < 3; ++round) ASSERT_FALSE(a.sync());
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Cloud records left out, as they cannot be read: 1"});
    EXPECT_TRUE(a.store->tombstonesToSend().empty());
    EXPECT_TRUE(a.store->rowsToExport(item()).empty());
    const std::multiset<std::string> here = deletion ? std::multiset<std::string>{"other"} : std::multiset<std::string>{"A", "other"};
    EXPECT_EQ(a.tags(), here);
    // The server's copy is left alone.
    const auto inCloud = cloudRecords(cloud);
    ASSERT_EQ(inCloud.size(), 2u);
    for (const auto& r : inCloud)
        if (r.recordID().recordName == name) {
            EXPECT_EQ(std::get<std::string>(*r.value("CD_tag")), "newer");
        }

    machines.clocks.advance(5);
    ASSERT_FALSE(saveInCloud(cloud, {copy("readable", std::int64_t{7})}));
    ASSERT_FALSE(a.sync());
    EXPECT_EQ(a.tags(), (std::multiset<std::string>{"readable", "other"}));
}

// The stand-in orders deletions by their time as the server does, and takes every save.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeAgainstAnUnreadableCopy,
                         ::testing::Values(std::tuple{true, true}, std::tuple{false, true}, std::tuple{true, false}),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param) ? "Deletion" : "Edit") +
                                    (std::get<0>(info.param) ? "_OnTheServer" : "_OnTheStandIn");
                         });

} // namespace
