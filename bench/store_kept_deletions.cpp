// Kept deletions against the cost of a sync, on a PostgreSQL server on the same machine (TINCTURA_TEST_PG, as
// tests/pg_server.sh starts it). Each iteration times a store that keeps 20,000 sent deletions and one that
// keeps none, on the same work, one after the other; the counter "ratio" is the first over the second. Also
// deleting 10,000 records at once and sending the deletions, against editing them and sending the edits.
#include "../tests/CloudTestServer.h"

#include "kit/store/CloudMirror.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/SqliteDatabase.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using T = kit::AttributeType;

const kit::ObjectModel model{"M", {{"Item", {{"tag", T::String}, {"n", T::Int64}}}}};
const kit::EntityDescription& item() { return model.entities[0]; }

constexpr int kept = 20000;

struct Folder {
    fs::path path;
    Folder() {
        char pattern[] = "/tmp/tinctura-bench-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { fs::remove_all(path); }
};

// A store and its mirror on a server database.
struct Machine {
    std::shared_ptr<kit::ObjectStore> store;
    std::unique_ptr<kit::CloudMirror> mirror;

    Machine(const fs::path& file, const std::string& server) {
        std::optional<kit::StoreError> error;
        store = kit::ObjectStore::open(file.string(), model, {}, error);
        auto db = std::make_shared<kit::PostgresCloudDatabase>(server, "c");
        mirror = std::make_unique<kit::CloudMirror>(store, kit::CloudContainer("c", db), "M");
    }
    bool sync() { return !mirror->exportChanges() && !mirror->importChanges(); }
    void save(const std::string& prefix, int count) {
        std::vector<kit::RowChange> changes;
        for (int i = 0; i < count; ++i)
            changes.push_back({kit::RowChange::Kind::Insert, &item(), 0, {prefix + std::to_string(i), std::int64_t{i}}, {}});
        store->commit(changes);
    }
    std::size_t count() {
        std::optional<kit::StoreError> error;
        return store->fetch(item(), std::nullopt, error).size();
    }
};

// Deletions that went to the cloud and are kept, as deleting `count` synced records leaves them: written as this
// version writes, without the triggers that tell another program's writes.
void keepSentDeletions(const fs::path& file, int count) {
    std::optional<kit::sqlite::Error> error;
    auto db = kit::sqlite::Database::open(file.string(), error);
    db->setSchemaTriggersRun(false);
    db->exec("INSERT INTO _cloud_tombstones (entity, name, deleted_at, sent) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
             "ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(count) + ") SELECT 'Item', 'gone-' || i, 1700000000000 + i, 1 FROM n");
}

bool copyDatabase(const std::string& from, const std::string& to) {
    const auto base = cloudtest::serverString();
    cloudtest::admin(base, "DROP DATABASE IF EXISTS " + to + " WITH (FORCE)");
    return cloudtest::admin(base, "CREATE DATABASE " + to + " TEMPLATE " + from);
}

void dropDatabase(const std::string& name) {
    cloudtest::admin(cloudtest::serverString(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

using Seconds = std::chrono::duration<double>;

// Each iteration times `work(side, machine)` on a fresh copy of each side's store, side 0 first, opened on
// `server` after `prepare()` (neither timed); reports both sides' mean times under their names and the ratio
// of side 0 to side 1.
template <typename Prepare, typename Work>
void timeBoth(benchmark::State& state, const fs::path (&stores)[2], const char* const (&names)[2],
              const std::string& server, Prepare prepare, Work work) {
    double total[2] = {};
    for (auto _ : state) {
        double took[2] = {};
        for (int side = 0; side < 2; ++side) {
            const auto file = stores[side].parent_path() / ("work-" + stores[side].filename().string());
            fs::copy_file(stores[side], file, fs::copy_options::overwrite_existing);
            prepare();
            {
                Machine machine(file, server);
                const auto start = std::chrono::steady_clock::now();
                if (!work(side, machine)) state.SkipWithError("the work failed");
                took[side] = Seconds(std::chrono::steady_clock::now() - start).count();
            }
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        }
        state.SetIterationTime(took[0]);
        total[0] += took[0];
        total[1] += took[1];
    }
    for (int side = 0; side < 2; ++side)
        state.counters[names[side]] = total[side] * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = total[1] > 0 ? total[0] / total[1] : 0;
}

constexpr const char* const keptOrNone[2] = {"kept_20000_ms", "kept_none_ms"};

// Two stores synced to one database (after `before`, each), one of them with the deletions kept; closed, to
// be copied.
struct TwoStores {
    Folder folder;
    fs::path files[2] = {folder.path / "kept.sqlite", folder.path / "none.sqlite"};
    TwoStores(const std::string& server, int records, const std::function<void()>& before = [] {}) {
        for (const auto& file : files) {
            before();
            Machine machine(file, server);
            machine.save("kept ", records);
            machine.sync();
        }
        keepSentDeletions(files[0], kept);
    }
};

// Another machine saved 5,000 records since the stores last synced: the import that takes them in.
void TakeIn5000Records(benchmark::State& state) {
    cloudtest::Database server;
    if (!server.available()) return state.SkipWithError("no database server (TINCTURA_TEST_PG)");
    TwoStores stores(server.connectionString(), 0);
    {
        Folder other;
        Machine there(other.path / "there.sqlite", server.connectionString());
        there.save("new ", 5000);
        there.sync();
    }
    timeBoth(state, stores.files, keptOrNone, server.connectionString(), [] {}, [](int, Machine& here) {
        return !here.mirror->importChanges() && here.count() == 5000;
    });
}
BENCHMARK(TakeIn5000Records)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The database was dropped and made anew: the sync that sends the 1,000 records again, and the kept deletions.
void SyncAfterARemadeDatabase(benchmark::State& state) {
    cloudtest::Database server;
    if (!server.available()) return state.SkipWithError("no database server (TINCTURA_TEST_PG)");
    const auto remake = [&] {
        dropDatabase(server.name());
        cloudtest::admin(cloudtest::serverString(), "CREATE DATABASE " + server.name());
    };
    TwoStores stores(server.connectionString(), 1000, remake);
    timeBoth(state, stores.files, keptOrNone, server.connectionString(), remake, [&](int, Machine& here) {
        return here.sync() && server.value("SELECT count(*) FROM tinctura_records") == "1000";
    });
}
// One iteration: with the deletions looked up without an index, it took minutes.
BENCHMARK(SyncAfterARemadeDatabase)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10,000 synced records deleted at once and the deletions sent, against the same records edited and sent.
void Delete10000AtOnceAgainstEditingThem(benchmark::State& state) {
    cloudtest::Database server;
    if (!server.available()) return state.SkipWithError("no database server (TINCTURA_TEST_PG)");
    Folder folder;
    const auto synced = folder.path / "synced.sqlite";
    {
        Machine machine(synced, server.connectionString());
        machine.save("record ", 10000);
        machine.sync();
    }
    const std::string copy = server.name() + "_copy";
    // The same store serves both sides; each starts on a fresh copy of the synced database.
    const fs::path stores[2] = {synced, synced};
    constexpr const char* const names[2] = {"delete_ms", "edit_ms"};
    const auto prepare = [&] { copyDatabase(server.name(), copy); };
    timeBoth(state, stores, names, cloudtest::serverString() + " dbname=" + copy, prepare, [](int side, Machine& here) {
        const bool deleting = side == 0;
        std::optional<kit::StoreError> error;
        std::vector<kit::RowChange> changes;
        for (const auto& row : here.store->fetch(item(), std::nullopt, error)) {
            if (deleting) changes.push_back({kit::RowChange::Kind::Delete, &item(), row.pk, {}, {}});
            else changes.push_back({kit::RowChange::Kind::Update, &item(), row.pk, {"edited", std::int64_t{1}}, {}});
        }
        if (here.store->commit(changes) || here.mirror->exportChanges()) return false;
        const auto deletions = here.store->tombstones();
        return deleting ? deletions.size() == 10000 &&
                              std::all_of(deletions.begin(), deletions.end(), [](const auto& t) { return t.sent; })
                        : here.store->rowsToExport(item()).empty();
    });
    dropDatabase(copy);
}
BENCHMARK(Delete10000AtOnceAgainstEditingThem)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
