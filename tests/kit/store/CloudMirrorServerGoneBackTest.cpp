// A server that went back in time and kept its identity, by the two ordinary roads: its data folder put back from
// a copy made while it was stopped, or a streaming copy that lagged promoted in its place. Machines that read or
// wrote past the point it went back to find it out, also once another machine has saved there past their tokens:
// they send again what it lacks and read again what it holds, and nothing deleted comes back.
#include "CloudMachines.h"

#include <gtest/gtest.h>

namespace {

using namespace cloudtest;

enum class Road { snapshotPutBack, laggingCopyPromoted };

struct Case {
    Road road;
    std::string order;  // who syncs, in turn, after the server went back (twice round)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.order; }

std::string identityOf(kit::CloudDatabase& db) {
    std::promise<std::string> identity;
    db.fetchIdentity([&](auto id, auto) { identity.set_value(id.value_or("")); });
    return identity.get_future().get();
}

struct ServerGoneBack : ::testing::TestWithParam<Case> {};

TEST_P(ServerGoneBack, EveryMachineAndTheServerEndWithEveryChangeOnce) {
    const auto& run = GetParam();
    PrivateServer server;
    if (!server.available()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    cloudtest::Database x(server.base());
    ASSERT_TRUE(x.available());
    std::string where = x.connectionString();
    const auto open = [&] { return std::make_shared<kit::PostgresCloudDatabase>(where, "c"); };
    Folder folder;
    auto clock = std::make_shared<kit::ManualClock>(1'700'000'000);
    Machine a(folder.path / "a", open(), clock), b(folder.path / "b", open(), clock), c(folder.path / "c", open(), clock),
        d(folder.path / "d", open(), clock);
    std::map<char, Machine*> machines{{'A', &a}, {'B', &b}, {'C', &c}, {'D', &d}};
    a.save({"1", "2", "3", "gone"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    ASSERT_FALSE(d.sync());
    const auto identity = identityOf(*open());
    if (run.road == Road::snapshotPutBack) {
        ASSERT_TRUE(server.snapshot());
        for (auto& [_, machine] : machines) machine->connect(open());  // the apps start again once it is back
    } else {
        ASSERT_TRUE(server.startStandby());
        ASSERT_TRUE(server.lagStandby());
    }

    // Then A saves, edits and deletes, and B reads it all; A saves once more, which nobody reads.
    clock->advance(60);
    a.save({"4", "5"});
    a.edit([](const kit::StoreRow& row) { return std::get<std::string>(row.values[0]) == "1"; }, "1 edited");
    a.remove("gone");
    ASSERT_FALSE(a.mirror->exportChanges());
    ASSERT_FALSE(b.sync());
    clock->advance(60);
    a.save({"6"});
    ASSERT_FALSE(a.mirror->exportChanges());

    if (run.road == Road::snapshotPutBack) {
        ASSERT_TRUE(server.putBack());
    } else {
        ASSERT_TRUE(server.failOver());
        where = server.standbyBase() + " dbname=" + x.name();
    }
    // The apps start again, on the server as it is now.
    for (auto& [_, machine] : machines) machine->connect(open());
    ASSERT_EQ(identityOf(*open()), identity);
    ASSERT_EQ(cloudTags(*open()), (std::multiset<std::string>{"1", "2", "3", "gone"}));

    // D, whose token is from before, saves one at a time: the server's change numbers pass the others' tokens.
    std::multiset<std::string> expected{"1 edited", "2", "3", "4", "5", "6"};
    for (const auto& tag : numbered("d", 10)) {
        clock->advance(1);
        d.save({tag});
        ASSERT_FALSE(d.mirror->exportChanges());
        expected.insert(tag);
    }
    for (int round = 0; round < 2; ++round)
        for (char who : run.order) ASSERT_FALSE(machines[who]->sync()) << who << " in round " << round;
    expectOneValueEverywhere(*open(), {&a, &b, &c, &d}, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerGoneBack,
                         ::testing::Values(Case{Road::snapshotPutBack, "ABCD"}, Case{Road::snapshotPutBack, "DCBA"},
                                           Case{Road::laggingCopyPromoted, "ABCD"},
                                           Case{Road::laggingCopyPromoted, "DCBA"}),
                         [](const auto& info) {
                             return std::string(info.param.road == Road::snapshotPutBack ? "SnapshotPutBack"
                                                                                         : "LaggingCopyPromoted") +
                                    "_" + info.param.order;
                         });

// A cloud database that counts the records its fetches give.
class CountingFetches final : public CloudInBetween {
public:
    using CloudInBetween::CloudInBetween;
    std::shared_ptr<std::atomic<int>> given = std::make_shared<std::atomic<int>>(0);

private:
    void stepInto(kit::FetchRecordZoneChangesOperation& fetch) override {
        fetch.recordChangedBlock = [given = given, inner = fetch.recordChangedBlock](const kit::Record& r) {
            ++*given;
            if (inner) inner(r);
        };
    }
};

// The first start of this version finds the token an earlier one kept, without the mark of the write at or below
// it: it reads it, and asks only for what changed since.
TEST(ServerGoneBack, AStartOnATokenOfAnEarlierVersionAsksOnlyForWhatChanged) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server));
    a.save({"1", "2", "3"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    auto token = *b.store->cloudValue("changeToken M");
    token.resize(token.rfind(' '));
    ASSERT_FALSE(b.store->setCloudValue("changeToken M", token));
    a.save({"4"});
    ASSERT_FALSE(a.sync());

    auto counting = std::make_shared<CountingFetches>(openServer(server));
    b.connect(counting);
    ASSERT_FALSE(b.sync());
    EXPECT_EQ(*counting->given, 1);
    EXPECT_EQ(b.tags(), (std::multiset<std::string>{"1", "2", "3", "4"}));
}

} // namespace
