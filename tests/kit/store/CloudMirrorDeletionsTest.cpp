// A deletion is a change like any other: every machine keeps what it deleted and what it learnt was deleted, with
// the time, and the server keeps the time of every deletion it is told, whether or not it held the record. So a
// deleted record never comes back: not on a stand-in that still holds it, not from another database, not after
// the server database was made anew.
#include "CloudMachines.h"

#include <gtest/gtest.h>

namespace {

using namespace cloudtest;

// The user's data deleted on the cloud database, as the privacy screen does.
std::optional<kit::StoreError> deleteTheZone(kit::CloudDatabase& db) {
    auto op = std::make_shared<kit::ModifyRecordZonesOperation>(std::vector<kit::RecordZone>{},
                                                                std::vector<kit::RecordZoneID>{zone});
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordZonesCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

// Machines that share one clock: each change is later than the one before.
struct World {
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>(1'700'000'000);
    Folder folder;

    Machine machine(const std::string& name, std::shared_ptr<kit::CloudDatabase> cloud) {
        return Machine(folder.path / name, std::move(cloud), clock);
    }
    std::shared_ptr<kit::CloudDatabase> standIn(const std::string& name) {
        std::optional<kit::StoreError> error;
        return kit::LocalCloudDatabase::open((folder.path / (name + ".sqlite")).string(), "c", error);
    }
    void later() { clock->advance(60); }
};

void syncInTurn(const std::vector<Machine*>& machines, int rounds = 2) {
    for (int round = 0; round < rounds; ++round)
        for (auto* machine : machines) ASSERT_FALSE(machine->sync()) << machine->dir;
}

bool tagged(const kit::StoreRow& row, const std::string& tag) { return std::get<std::string>(row.values[0]) == tag; }

// A takes in B's deletions on the server and goes back to its stand-in, which still holds the colours from before:
// they are deleted there too and never listed again. With `deleteTheData`, the user's data is then deleted on the
// server: nothing A held there comes back on the stand-in either.
struct BackOnTheStandIn : ::testing::TestWithParam<bool> {};

TEST_P(BackOnTheStandIn, NoColourDeletedMeanwhileComesBack) {
    const bool deleteTheData = GetParam();
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    World world;
    auto a = world.machine("a", world.standIn("a-stand-in"));
    auto b = world.machine("b", openServer(server));
    a.save({"kept", "gone", "gone too"});
    ASSERT_FALSE(a.sync());
    world.later();
    a.connect(openServer(server));
    syncInTurn({&a, &b}, 1);
    world.later();
    b.remove("gone");
    b.remove("gone too");
    ASSERT_FALSE(b.sync());
    ASSERT_FALSE(a.sync());
    std::multiset<std::string> expected{"kept"};
    if (deleteTheData) {
        world.later();
        ASSERT_FALSE(deleteTheZone(*openServer(server)));
        ASSERT_FALSE(a.sync());
        expected.clear();
    }
    EXPECT_EQ(a.tags(), expected);

    world.later();
    for (int start = 0; start < 2; ++start) {
        auto standIn = world.standIn("a-stand-in");
        a.connect(standIn);
        ASSERT_FALSE(a.sync());
        EXPECT_EQ(a.tags(), expected) << "start " << start;
        EXPECT_EQ(cloudTags(*standIn), expected) << "start " << start;
    }
    // And back on the server, where nothing comes back either.
    a.connect(openServer(server));
    syncInTurn({&a, &b});
    expectOneValueEverywhere(*openServer(server), {&a, &b}, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackOnTheStandIn, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AfterTheUsersDataWasDeletedOnTheServer" : "AfterADeletionTakenIn");
});

// On database Y, C edits a colour that was never on X, B edits it again and deletes it: the last change anyone
// made. B goes back to X first, then C with its older edit, then D with the copy as it was first saved: neither
// brings the colour back, on X or on A, which never left X.
TEST(DeletionsCarried, ADeletionBroughtFromAnotherDatabaseKeepsOutEveryOlderCopy) {
    cloudtest::Database x, y;
    SKIP_WITHOUT_SERVER(x);
    World world;
    auto a = world.machine("a", openServer(x));
    auto b = world.machine("b", openServer(y));
    auto c = world.machine("c", openServer(y));
    auto d = world.machine("d", openServer(y));
    a.save({"on x"});
    ASSERT_FALSE(a.sync());
    c.save({"two"});
    syncInTurn({&c, &b, &d}, 1);
    world.later();
    c.edit([](const auto& row) { return tagged(row, "two"); }, "two, edited by C");
    syncInTurn({&c, &b}, 1);
    world.later();
    b.edit([](const auto& row) { return tagged(row, "two, edited by C"); }, "two, edited by B");
    world.later();
    b.remove("two, edited by B");
    ASSERT_FALSE(b.sync());

    world.later();
    const auto expectNoTwo = [&](const std::string& when) {
        EXPECT_EQ(cloudTags(*openServer(x)), std::multiset<std::string>{"on x"}) << when;
        EXPECT_EQ(a.tags(), std::multiset<std::string>{"on x"}) << when;
    };
    b.connect(openServer(x));
    syncInTurn({&b, &a}, 1);
    c.connect(openServer(x));
    syncInTurn({&c, &a, &b}, 1);
    expectNoTwo("after C came back");
    d.connect(openServer(x));
    syncInTurn({&d, &a}, 1);
    expectNoTwo("after D came back");
    syncInTurn({&a, &b, &c, &d});
    expectOneValueEverywhere(*openServer(x), {&a, &b, &c, &d}, {"on x"});
}

// B deletes a colour while A and C have not synced; the server database is dropped and made anew. B syncs first:
// the deletion, with its time, keeps out the copies A and C send there after it.
TEST(DeletionsCarried, ADeletionOutlivesTheServerDatabaseMadeAnew) {
    cloudtest::Database x;
    SKIP_WITHOUT_SERVER(x);
    World world;
    auto a = world.machine("a", openServer(x));
    auto b = world.machine("b", openServer(x));
    auto c = world.machine("c", openServer(x));
    a.save({"one", "two"});
    syncInTurn({&a, &b, &c}, 1);
    world.later();
    b.remove("two");
    ASSERT_FALSE(b.sync());

    remake(x.name());
    for (auto* machine : {&a, &b, &c}) machine->connect(openServer(x));
    for (auto* machine : {&b, &a, &b, &c, &a}) {
        const auto error = machine->sync();
        ASSERT_FALSE(error) << machine->dir << ": " << error->text();
        EXPECT_EQ(cloudTags(*openServer(x)), std::multiset<std::string>{"one"}) << "after " << machine->dir;
    }
    syncInTurn({&a, &b, &c});
    expectOneValueEverywhere(*openServer(x), {&a, &b, &c}, {"one"});
}

} // namespace
