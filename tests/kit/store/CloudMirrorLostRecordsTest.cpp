// A record the stand-in lost was deleted by nobody: its file losing a row, or its last writes with the log (a kill
// and then a power cut, or a backup put back), deletes nothing anywhere; the record goes to the stand-in again, and
// back on the server every machine still has it. A deletion another machine made through the stand-in still
// travels on, with its time.
#include "CloudMachines.h"

#include "kit/store/SqliteDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace cloudtest;

enum class OnTheStandIn { aRowIsLost, itsLogIsLost, anotherMachineDeletes };

void PrintTo(OnTheStandIn what, std::ostream* out) { *out << static_cast<int>(what); }

struct BackFromTheStandIn : ::testing::TestWithParam<OnTheStandIn> {};

void runSql(const fs::path& file, const std::string& sql) {
    std::optional<kit::sqlite::Error> error;
    auto db = kit::sqlite::Database::open(file.string(), error);
    ASSERT_TRUE(db) << error->message;
    ASSERT_FALSE(db->exec(sql)) << sql;
}

// A and B share server X and hold 1, 2, 3; B saves 4 and A takes it; A turns to its stand-in, which it used
// before, and everything is sent there; then the stand-in loses 4, or machine C deletes 2 there. A syncs on
// the stand-in and turns back to X.
TEST_P(BackFromTheStandIn, OnlyADeletionSomeoneMadeTravels) {
    const auto what = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handed handed(cloudtest::serverString());
    if (handed.server.empty()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    const auto file = handed.dir / "stand-in.sqlite";
    const auto standIn = [&] {
        std::optional<kit::StoreError> error;
        return kit::LocalCloudDatabase::open(file.string(), "c", error);
    };
    if (handed.parent) {
        Machine a(handed.dir / "a", standIn());
        a.save({"1", "2", "3"});
        ASSERT_FALSE(a.sync());
        a.connect(openCloud(handed, true));
        ASSERT_FALSE(a.sync());
        Machine b(handed.dir / "b", openCloud(handed, true));
        ASSERT_FALSE(b.sync());
        b.save({"4"});
        ASSERT_FALSE(b.sync());
        ASSERT_FALSE(a.sync());
        ASSERT_EQ(a.tags(), (std::multiset<std::string>{"1", "2", "3", "4"}));
        // What the stand-in held from before is in its file, not in its log.
        runSql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    if (what == OnTheStandIn::itsLogIsLost) {
        EXPECT_EXIT(
            {
                Machine a(handed.dir / "a", standIn());
                a.sync();
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(file.string() + suffix);
    } else {
        Machine a(handed.dir / "a", standIn());
        ASSERT_FALSE(a.sync());
        ASSERT_EQ(cloudTags(*standIn()), (std::multiset<std::string>{"1", "2", "3", "4"}));
    }
    if (what == OnTheStandIn::aRowIsLost) runSql(file, "DELETE FROM records WHERE fields LIKE '%\"4\"%'");
    if (what != OnTheStandIn::anotherMachineDeletes) {
        ASSERT_EQ(cloudTags(*standIn()), (std::multiset<std::string>{"1", "2", "3"})) << "the stand-in lost 4";
    }
    std::int64_t deletedByC = 0;
    if (what == OnTheStandIn::anotherMachineDeletes) {
        Machine c(handed.dir / "c", standIn());
        ASSERT_FALSE(c.sync());
        c.remove("2");
        ASSERT_FALSE(c.sync());
        ASSERT_EQ(c.store->tombstones().size(), 1u);
        deletedByC = c.store->tombstones()[0].deletedAt;
    }

    const std::multiset<std::string> expected = what == OnTheStandIn::anotherMachineDeletes
                                                    ? std::multiset<std::string>{"1", "3", "4"}
                                                    : std::multiset<std::string>{"1", "2", "3", "4"};
    Machine a(handed.dir / "a", standIn());
    ASSERT_FALSE(a.sync());
    EXPECT_EQ(a.tags(), expected);
    EXPECT_EQ(cloudTags(*standIn()), expected);
    if (what == OnTheStandIn::anotherMachineDeletes) {
        const auto kept = a.store->tombstones();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].deletedAt, deletedByC);
    } else {
        EXPECT_TRUE(a.store->tombstones().empty());
    }

    a.connect(openCloud(handed, true));
    Machine b(handed.dir / "b", openCloud(handed, true));
    for (int round = 0; round < 2; ++round)
        for (auto* machine : {&a, &b}) ASSERT_FALSE(machine->sync()) << machine->dir;
    expectOneValueEverywhere(*openCloud(handed, true), {&a, &b}, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackFromTheStandIn,
                         ::testing::Values(OnTheStandIn::aRowIsLost, OnTheStandIn::itsLogIsLost,
                                           OnTheStandIn::anotherMachineDeletes),
                         [](const auto& info) {
                             switch (info.param) {
                             case OnTheStandIn::aRowIsLost: return std::string("ARowLostFromItsFileIsSentAgain");
                             case OnTheStandIn::itsLogIsLost: return std::string("WritesLostWithItsLogAreSentAgain");
                             default: return std::string("ADeletionByAnotherMachineThereTravelsWithItsTime");
                             }
                         });

} // namespace
