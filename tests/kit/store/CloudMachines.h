#pragma once
// Machines that mirror a store of their own to one cloud database, in one test process: their stores and
// mirrors, the cloud's records as they stand, and the kills of a sync.
#include "CloudInBetween.h"
#include "CloudTestServer.h"

#include "kit/base/Clock.h"
#include "kit/store/CloudMirror.h"
#include "kit/store/LocalCloudDatabase.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <unistd.h>

namespace cloudtest {

namespace fs = std::filesystem;
using T = kit::AttributeType;

inline const kit::ObjectModel model{"M", {{"Item", {{"tag", T::String}, {"n", T::Int64}}}}};
inline const kit::EntityDescription& item() { return model.entities[0]; }
inline const kit::RecordZoneID zone{"M"};

// A cloud database whose record saves (or deletions alone) commit and then end the process before the caller
// hears of it.
class KilledAfterCommit final : public CloudInBetween {
public:
    enum class After { saves, deletions };
    explicit KilledAfterCommit(std::shared_ptr<kit::CloudDatabase> inner, After after = After::saves)
        : CloudInBetween(std::move(inner)), after_(after) {}

private:
    void stepInto(kit::ModifyRecordsOperation& modify) override {
        if (after_ == After::saves ? !modify.recordsToSave.empty() : !modify.recordIDsToDelete.empty())
            modify.modifyRecordsCompletionBlock = [](auto, auto, auto) { std::raise(SIGKILL); };
    }
    After after_;
};

// A cloud database that ends the process when it is asked for the cloud's changes: after a sync's export.
class KilledAtTheFetch final : public CloudInBetween {
public:
    using CloudInBetween::CloudInBetween;

private:
    void stepInto(kit::FetchRecordZoneChangesOperation&) override { std::raise(SIGKILL); }
};

// Two machines' clocks: each reads the world's time plus an offset of its own, and time passes alike for all.
struct Clocks {
    double world = 1'700'000'000;
    std::shared_ptr<kit::ManualClock> a = std::make_shared<kit::ManualClock>(world);
    std::shared_ptr<kit::ManualClock> b = std::make_shared<kit::ManualClock>(world);

    void advance(double seconds) {
        world += seconds;
        a->advance(seconds);
        b->advance(seconds);
    }
    // From now on the clock reads the world's time plus `offset`: set wrong, or put right with 0.
    void set(kit::ManualClock& clock, double offset) const { clock.setWallTime(world + offset); }
};

// One machine: a store of its own, mirrored to the cloud database given, its changes timed by its own clock
// (the process's when none is given).
struct Machine {
    fs::path dir;
    std::shared_ptr<kit::ObjectStore> store;
    std::unique_ptr<kit::CloudMirror> mirror;

    Machine(fs::path folder, std::shared_ptr<kit::CloudDatabase> cloud, std::shared_ptr<const kit::Clock> clock = {})
        : dir(std::move(folder)) {
        fs::create_directories(dir);
        std::optional<kit::StoreError> error;
        store = kit::ObjectStore::open((dir / "M.sqlite").string(), model, {false, std::move(clock)}, error);
        EXPECT_TRUE(store) << (error ? error->text() : "");
        connect(std::move(cloud));
    }
    // A new start of the mirror, on the cloud database given.
    void connect(std::shared_ptr<kit::CloudDatabase> cloud) {
        mirror = std::make_unique<kit::CloudMirror>(store, kit::CloudContainer("c", std::move(cloud)), "M");
    }
    void save(const std::vector<std::string>& tags) {
        std::vector<kit::RowChange> changes;
        for (const auto& tag : tags)
            changes.push_back({kit::RowChange::Kind::Insert, &item(), 0, {tag, std::int64_t{7}}, std::nullopt});
        ASSERT_FALSE(store->commit(changes));
    }
    // Tags the first record of the kind asked for `to`, as the user's edit does.
    void edit(const std::function<bool(const kit::StoreRow&)>& which, const std::string& to) {
        std::optional<kit::StoreError> error;
        for (const auto& row : store->fetch(item(), std::nullopt, error))
            if (which(row)) {
                std::vector<kit::RowChange> changes{
                    {kit::RowChange::Kind::Update, &item(), row.pk, {to, std::int64_t{7}}, std::nullopt}};
                ASSERT_FALSE(store->commit(changes));
                return;
            }
        ADD_FAILURE() << "no record to edit";
    }
    void remove(const std::string& tag) {
        std::optional<kit::StoreError> error;
        for (const auto& row : store->fetch(item(), std::nullopt, error))
            if (std::get<std::string>(row.values[0]) == tag) {
                std::vector<kit::RowChange> changes{{kit::RowChange::Kind::Delete, &item(), row.pk, {}, std::nullopt}};
                ASSERT_FALSE(store->commit(changes));
                return;
            }
        ADD_FAILURE() << "no record " << tag;
    }
    std::optional<kit::StoreError> sync() {
        if (auto e = mirror->exportChanges()) return e;
        return mirror->importChanges();
    }
    std::multiset<std::string> tags() {
        std::optional<kit::StoreError> error;
        std::multiset<std::string> out;
        for (const auto& row : store->fetch(item(), std::nullopt, error)) out.insert(std::get<std::string>(row.values[0]));
        return out;
    }
};

// The zone's records in the cloud, in the database's order.
inline std::vector<kit::Record> cloudRecords(kit::CloudDatabase& db) {
    std::vector<kit::Record> out;
    std::optional<kit::QueryCursor> cursor;
    std::optional<kit::StoreError> error;
    do {
        auto op = cursor ? std::make_shared<kit::QueryOperation>(*cursor)
                         : std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
        op->zoneID = zone;
        std::promise<void> done;
        op->recordFetchedBlock = [&](const kit::Record& r) { out.push_back(r); };
        op->queryCompletionBlock = [&](auto next, auto e) {
            cursor = next;
            error = e;
            done.set_value();
        };
        db.addOperation(op);
        done.get_future().get();
    } while (cursor && !error);
    return out;
}

inline std::multiset<std::string> cloudTags(kit::CloudDatabase& db) {
    std::multiset<std::string> out;
    for (const auto& r : cloudRecords(db)) out.insert(std::get<std::string>(*r.value("CD_tag")));
    return out;
}

inline std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// The death test's child runs the test again from the top: it must find what the parent made, so the
// folder and the server database are handed down in the environment.
struct Handed {
    fs::path dir;
    std::string server;
    bool parent = false;

    explicit Handed(const std::string& serverBase) {
        if (const char* d = std::getenv("TINCTURA_TEST_CRASH_DIR")) {
            dir = d;
            server = std::getenv("TINCTURA_TEST_CRASH_SERVER");
            return;
        }
        parent = true;
        char pattern[] = "/tmp/tinctura-crash-XXXXXX";
        dir = mkdtemp(pattern);
        static int counter = 0;
        const std::string name = "crash" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        if (!serverBase.empty() && cloudtest::admin(serverBase, "CREATE DATABASE " + name))
            server = serverBase + " dbname=" + name;
        setenv("TINCTURA_TEST_CRASH_DIR", dir.c_str(), 1);
        setenv("TINCTURA_TEST_CRASH_SERVER", server.c_str(), 1);
    }
    ~Handed() {
        if (!parent) return;
        unsetenv("TINCTURA_TEST_CRASH_DIR");
        unsetenv("TINCTURA_TEST_CRASH_SERVER");
        fs::remove_all(dir);
        if (!server.empty())
            cloudtest::admin(cloudtest::serverString(),
                             "DROP DATABASE IF EXISTS " + server.substr(server.rfind('=') + 1) + " WITH (FORCE)");
    }
};

inline std::shared_ptr<kit::CloudDatabase> openCloud(const Handed& handed, bool onServer) {
    if (onServer) return std::make_shared<kit::PostgresCloudDatabase>(handed.server, "c");
    std::optional<kit::StoreError> error;
    return kit::LocalCloudDatabase::open((handed.dir / "cloud.sqlite").string(), "c", error);
}

// A folder of the test's own for the machines' stores.
struct Folder {
    fs::path path;
    Folder() {
        char pattern[] = "/tmp/tinctura-machines-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { fs::remove_all(path); }
};

inline std::shared_ptr<kit::CloudDatabase> openServer(const cloudtest::Database& server) {
    return std::make_shared<kit::PostgresCloudDatabase>(server.connectionString(), "c");
}

inline std::optional<kit::StoreError> saveInCloud(kit::CloudDatabase& db, std::vector<kit::Record> records) {
    auto op = std::make_shared<kit::ModifyRecordsOperation>(std::move(records), std::vector<kit::RecordID>{});
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

// Drops the server database and makes it anew under the same name, as an administrator may.
inline void remake(const std::string& name) {
    ASSERT_TRUE(cloudtest::admin(cloudtest::serverString(), "DROP DATABASE " + name + " WITH (FORCE)"));
    ASSERT_TRUE(cloudtest::admin(cloudtest::serverString(), "CREATE DATABASE " + name));
}

// No row of the machine is marked sent while the cloud holds other values under its name. (A record the cloud
// deleted since goes with the next fetch.)
inline void expectNoSentRowDiffersFromTheCloud(kit::CloudDatabase& cloud, Machine& machine) {
    std::map<std::string, std::string> inCloud;
    for (const auto& r : cloudRecords(cloud)) inCloud[r.recordID().recordName] = std::get<std::string>(*r.value("CD_tag"));
    for (const auto& row : machine.store->exportedRows(item())) {
        const auto there = inCloud.find(*row.cloudName);
        if (row.changedAt == 0 && there != inCloud.end()) {
            EXPECT_EQ(there->second, std::get<std::string>(row.values[0])) << machine.dir << " marked sent";
        }
    }
}

// Every machine and the cloud hold `expected`, each record once; every change went out, and no row is marked
// sent whose values the cloud lacks.
inline void expectOneValueEverywhere(kit::CloudDatabase& cloud, const std::vector<Machine*>& machines,
                                     const std::multiset<std::string>& expected) {
    EXPECT_EQ(cloudTags(cloud), expected);
    for (auto* machine : machines) {
        EXPECT_EQ(machine->tags(), expected) << machine->dir;
        EXPECT_TRUE(machine->store->rowsToExport(item()).empty()) << machine->dir;
        for (const auto& t : machine->store->tombstones()) {
            EXPECT_TRUE(t.sent) << machine->dir << " deletion unsent";
        }
        expectNoSentRowDiffersFromTheCloud(cloud, *machine);
    }
}

// A's next sync runs on the cloud database that `killing` makes of the real one, which ends the process; then
// A sends and A and B sync again, and the server, A and B each end with `expected`.
using Killing = std::function<std::shared_ptr<kit::CloudDatabase>(std::shared_ptr<kit::CloudDatabase>)>;

inline void killASyncThenSyncAgain(const Handed& handed, const Killing& killing,
                                   const std::multiset<std::string>& expected) {
    EXPECT_EXIT(
        {
            Machine a(handed.dir / "a", killing(openCloud(handed, true)));
            a.sync();
        },
        ::testing::KilledBySignal(SIGKILL), "");

    Machine a(handed.dir / "a", openCloud(handed, true)), b(handed.dir / "b", openCloud(handed, true));
    // First as a save sends, with no fetch after it.
    ASSERT_FALSE(a.mirror->exportChanges());
    expectNoSentRowDiffersFromTheCloud(*openCloud(handed, true), a);
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    expectOneValueEverywhere(*openCloud(handed, true), {&a, &b}, expected);
}

// Kills once the server committed a sync's saves or its deletions.
inline Killing killedAfterCommit(KilledAfterCommit::After after) {
    return [after](std::shared_ptr<kit::CloudDatabase> cloud) {
        return std::make_shared<KilledAfterCommit>(std::move(cloud), after);
    };
}

} // namespace cloudtest
