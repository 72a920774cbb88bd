// A store mirrored to one cloud database, then to another, whatever their kinds (the local stand-in, a server,
// another of either): the store knows which database its sent records went to, so nothing here is deleted for
// the other's lack of it and everything goes there; a start on the same database sends nothing again. What
// goes there again never undoes a later deletion another machine made there meanwhile.
#include "CloudMachines.h"

#include "kit/store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cloudtest;

enum class Cloud { standIn, otherStandIn, server, otherServer };

struct Step {
    Cloud cloud;
    bool fetch;  // a sync, else only a send, as a save makes
};

struct Journey {
    const char* name;
    std::vector<Step> steps;
    // Before the last step the store forgets where its records went, as a store of an earlier version.
    bool earlierVersionBeforeTheLast = false;
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

// A cloud database that counts the records sent to it.
class Counting final : public CloudInBetween {
public:
    using CloudInBetween::CloudInBetween;
    std::size_t sent = 0;

private:
    void stepInto(kit::ModifyRecordsOperation& modify) override { sent += modify.recordsToSave.size(); }
};

struct ChangeOfCloud : ::testing::TestWithParam<Journey> {};

TEST_P(ChangeOfCloud, LosesNothingHereAndSendsEverythingThere) {
    const auto& journey = GetParam();
    cloudtest::Database server, otherServer;
    Folder folder;
    auto open = [&](Cloud cloud) -> std::shared_ptr<kit::CloudDatabase> {
        switch (cloud) {
        case Cloud::server: return openServer(server);
        case Cloud::otherServer: return openServer(otherServer);
        default: {
            std::optional<kit::StoreError> error;
            return kit::LocalCloudDatabase::open(
                (folder.path / (cloud == Cloud::standIn ? "stand-in.sqlite" : "other-stand-in.sqlite")).string(), "c",
                error);
        }
        }
    };
    for (const auto& step : journey.steps)
        if ((step.cloud == Cloud::server || step.cloud == Cloud::otherServer) && !server.available())
            GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";

    Machine here(folder.path / "here", nullptr);
    std::multiset<std::string> saved;
    for (std::size_t i = 0; i < journey.steps.size(); ++i) {
        const auto& step = journey.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (journey.earlierVersionBeforeTheLast && i + 1 == journey.steps.size()) {
            ASSERT_FALSE(here.store->setCloudValue("sentTo M", std::nullopt));
        }
        auto cloud = open(step.cloud);
        here.connect(cloud);  // a start on this cloud
        const auto tags = numbered("step" + std::to_string(i) + "-", 2);
        here.save(tags);
        saved.insert(tags.begin(), tags.end());
        ASSERT_FALSE(step.fetch ? here.sync() : here.mirror->exportChanges());
        EXPECT_EQ(here.tags(), saved);
        if (!step.fetch) continue;
        EXPECT_EQ(cloudTags(*cloud), saved);
        EXPECT_TRUE(here.store->rowsToExport(item()).empty());
        // The next start on the same cloud has nothing to send again.
        auto counting = std::make_shared<Counting>(cloud);
        here.connect(counting);
        ASSERT_FALSE(here.sync());
        EXPECT_EQ(counting->sent, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, ChangeOfCloud,
    ::testing::Values(
        Journey{"FromTheStandInToAServer", {{Cloud::standIn, true}, {Cloud::server, true}}},
        Journey{"FromAServerToTheStandIn", {{Cloud::server, true}, {Cloud::standIn, true}}},
        Journey{"FromAServerToAnotherAndBack", {{Cloud::server, true}, {Cloud::otherServer, true}, {Cloud::server, true}}},
        Journey{"FromTheStandInToAnotherAndBack",
                {{Cloud::standIn, true}, {Cloud::otherStandIn, true}, {Cloud::standIn, true}}},
        // Saved on the server and sent there without a fetch, then back on the stand-in, which lacks them.
        Journey{"SentOnlyToAServerThenBackOnTheStandIn",
                {{Cloud::standIn, true}, {Cloud::server, false}, {Cloud::standIn, true}}},
        // An earlier version kept no note of where its records went.
        Journey{"AStoreOfAnEarlierVersionMeetsTheStandIn", {{Cloud::server, true}, {Cloud::standIn, true}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What the machine away on the stand-in does to the record that the machine on the server deletes meanwhile.
enum class Away { nothing, editsBeforeTheDeletion, editsAfterTheDeletion };

struct Comeback {
    const char* name;
    Away away;
    double offsetB;  // how far the deleting machine's clock is off, in seconds
    bool deletionHolds;
};

constexpr Comeback comebacks[] = {
    {"ADeletionMeanwhileHolds", Away::nothing, 0, true},
    {"ADeletionByAMachineAnHourBehindHolds", Away::nothing, -3600, true},
    {"AnEditAwayBeforeTheDeletionLosesToIt", Away::editsBeforeTheDeletion, 0, true},
    {"AnEditAwayAfterTheDeletionWinsOverIt", Away::editsAfterTheDeletion, 0, false},
};

struct ComebackRun {
    Comeback changes;
    bool awayFirst;  // the machine back from the stand-in syncs first, else the one that deleted
};

void PrintTo(const ComebackRun& run, std::ostream* out) { *out << run.changes.name; }

struct BackFromAnotherCloud : ::testing::TestWithParam<ComebackRun> {};

// A leaves the server for the stand-in; B, on the server, deletes a record meanwhile; A comes back. The later of
// the deletion and A's last change to the record holds, and an earlier change of A's never shows again: not on the
// server, not on B, and on A not past its first sync back.
TEST_P(BackFromAnotherCloud, NeverUndoesALaterDeletionMadeThere) {
    const auto& [changes, awayFirst] = GetParam();
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Clocks clocks;
    clocks.set(*clocks.b, changes.offsetB);
    Machine a(folder.path / "a", openServer(server), clocks.a), b(folder.path / "b", openServer(server), clocks.b);
    a.save({"kept", "gone"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    clocks.advance(60);
    std::optional<kit::StoreError> error;
    a.connect(kit::LocalCloudDatabase::open((folder.path / "stand-in.sqlite").string(), "c", error));
    ASSERT_FALSE(a.sync());
    const auto isGone = [](const kit::StoreRow& row) { return std::get<std::string>(row.values[0]) == "gone"; };
    if (changes.away == Away::editsBeforeTheDeletion) {
        a.edit(isGone, "edited");
        ASSERT_FALSE(a.sync());
    }
    clocks.advance(60);
    b.remove("gone");
    ASSERT_FALSE(b.sync());
    clocks.advance(60);
    if (changes.away == Away::editsAfterTheDeletion) {
        a.edit(isGone, "edited");
        ASSERT_FALSE(a.sync());
    }

    a.connect(openServer(server));
    const std::multiset<std::string> expected =
        changes.deletionHolds ? std::multiset<std::string>{"kept"} : std::multiset<std::string>{"kept", "edited"};
    auto cloud = openServer(server);
    for (int round = 0; round < 2; ++round)
        for (auto* machine : awayFirst ? std::vector{&a, &b} : std::vector{&b, &a}) {
            ASSERT_FALSE(machine->sync()) << machine->dir;
            if (!changes.deletionHolds) continue;
            EXPECT_EQ(cloudTags(*cloud), expected) << "after a sync of " << machine->dir;
            EXPECT_EQ(b.tags(), expected) << "after a sync of " << machine->dir;
            if (machine == &a) {
                EXPECT_EQ(a.tags(), expected);
            }
        }
    expectOneValueEverywhere(*cloud, {&a, &b}, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackFromAnotherCloud, ::testing::ValuesIn([] {
                             std::vector<ComebackRun> runs;
                             for (const auto& changes : comebacks)
                                 for (bool awayFirst : {true, false}) runs.push_back({changes, awayFirst});
                             return runs;
                         }()),
                         [](const auto& info) {
                             return std::string(info.param.changes.name) +
                                    (info.param.awayFirst ? "_TheOneBackSyncsFirst" : "_TheOneThatDeletedSyncsFirst");
                         });

// Where an earlier version, which keeps no note of where sent marks went, took the store meanwhile.
enum class EarlierVersionOn { theStandIn, anotherDatabase };

void PrintTo(EarlierVersionOn on, std::ostream* out) {
    *out << (on == EarlierVersionOn::theStandIn ? "the stand-in" : "another database");
}

struct WrittenByAnEarlierVersion : ::testing::TestWithParam<EarlierVersionOn> {};

// A's store is taken meanwhile by an earlier version, on the stand-in or on another database: it saves two
// colours, edits one and deletes one and sends all of it there, deletes one its cloud lacked (as it did), and keeps
// a note of its own. Back on this version and the server, all it did reaches the server and B at the next sync, and
// A lists what the server holds.
TEST_P(WrittenByAnEarlierVersion, WhatItDidReachesTheServerAtTheNextSync) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Clocks clocks;
    Machine a(folder.path / "a", openServer(server), clocks.a), b(folder.path / "b", openServer(server), clocks.b);
    a.save({"kept", "to edit", "to delete", "lacked there"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    clocks.advance(60);
    a.mirror.reset();

    // As that version's store layer writes: through a connection of its own, its saves and edits marked sent once
    // its cloud took them, its deletion kept as sent.
    {
        const auto at = std::to_string(std::llround(clocks.world * 1000));
        std::optional<kit::sqlite::Error> error;
        auto db = kit::sqlite::Database::open(a.store->path(), error);
        ASSERT_TRUE(db);
        for (const auto& sql : std::vector<std::string>{
                 "INSERT INTO \"Item\" (tag, n, _cloud_name, _cloud_dirty, _last_change) VALUES ('six', 7, 'earlier-6', "
                 "0, " + at + "), ('seven', 7, 'earlier-7', 0, " + at + " + 1)",
                 "UPDATE \"Item\" SET tag = 'edited there', _cloud_dirty = 0, _last_change = " + at +
                     " + 2 WHERE tag = 'to edit'",
                 "INSERT INTO _cloud_tombstones (entity, name, deleted_at, sent) SELECT 'Item', _cloud_name, " + at +
                     " + 3, 1 FROM \"Item\" WHERE tag = 'to delete'",
                 "DELETE FROM \"Item\" WHERE tag IN ('to delete', 'lacked there')",
                 (GetParam() == EarlierVersionOn::theStandIn
                                  ? "INSERT OR REPLACE INTO _cloud_values VALUES ('database M', 'the stand-in')"
                                  : "INSERT OR REPLACE INTO _cloud_values VALUES ('changeToken M', '5 another')")})
            ASSERT_FALSE(db->exec(sql)) << sql;
    }

    a.connect(openServer(server));
    for (int round = 0; round < 2; ++round)
        for (auto* machine : {&a, &b}) ASSERT_FALSE(machine->sync()) << machine->dir;
    expectOneValueEverywhere(*openServer(server), {&a, &b}, {"kept", "edited there", "six", "seven", "lacked there"});
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenByAnEarlierVersion,
                         ::testing::Values(EarlierVersionOn::theStandIn, EarlierVersionOn::anotherDatabase),
                         [](const auto& info) {
                             return std::string(info.param == EarlierVersionOn::theStandIn ? "OnTheStandIn"
                                                                                          : "OnAnotherDatabase");
                         });

} // namespace
