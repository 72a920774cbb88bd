// Cloud storage on a PostgreSQL server on the same machine (TINCTURA_TEST_PG, as tests/pg_server.sh
// starts it): the first sync of 10,000 saved records, up from one machine and down to another, and the
// steady-state cost of one save (on the main thread, and until the server has it); and a start with
// 16,000 records to take in, whose import must not hold the main thread. Also the local stand-in beside the
// server on 10^3 to 10^5 saved colours, and a start's sync on the server with nothing restored, after the
// server database was put back from a dump, and after the server's data folder was put back from a snapshot.
#include "../tests/CloudInBetween.h"
#include "../tests/CloudTestServer.h"

#include "app/AppDelegate.h"
#include "app/storage/DataModel.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/LocalCloudDatabase.h"
#include "kit/store/Defaults.h"
#include "kit/runtime/RunLoop.h"
#include "kit/store/ObjectStoreContainer.h"
#include "kit/store/Paths.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace {

constexpr int records = 10000;

std::unique_ptr<kit::PersistentContainer> openMirrored(const std::filesystem::path& dir, const std::string& server) {
    auto db = std::make_shared<kit::PostgresCloudDatabase>(server, kit::CloudContainer::defaultIdentifier);
    auto container = std::make_unique<kit::CloudPersistentContainer>(
        "DataModel", app::dataModel(), dir.string(), kit::CloudContainer(kit::CloudContainer::defaultIdentifier, db));
    container->loadPersistentStores({});
    return container;
}

void insertMix(kit::ManagedContext& context, int id) {
    auto mix = app::LargeCombination::insert(context);
    mix.setColor("7F7F7F");
    mix.setColors({"FF0000", "00FFFF", "123456"});
    mix.setIsMixedColor(true);
    mix.setName("mix " + std::to_string(id));
    mix.setId(id);
}

// Saved locally with no cloud, so that the sync measured below is the first one.
void fillLocally(const std::filesystem::path& dir) {
    kit::PersistentContainer plain("DataModel", app::dataModel(), dir.string());
    plain.loadPersistentStores({});
    for (int i = 0; i < records; ++i) insertMix(*plain.viewContext(), i);
    plain.viewContext()->save();
}

std::filesystem::path freshDir() {
    char pattern[] = "/tmp/tinctura-bench-XXXXXX";
    return mkdtemp(pattern);
}

void FirstSyncOf10000Records(benchmark::State& state) {
    const bool download = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        cloudtest::Database server;
        if (!server.available()) {
            state.SkipWithError("no database server (TINCTURA_TEST_PG)");
            state.ResumeTiming();
            break;
        }
        auto here = freshDir(), there = freshDir();
        fillLocally(here);
        auto machine = openMirrored(here, server.connectionString());
        auto& context = *machine->viewContext();
        if (download) context.setQueryGenerationFromToken({});  // up from this machine, untimed
        auto other = download ? openMirrored(there, server.connectionString()) : nullptr;
        state.ResumeTiming();
        auto& syncing = download ? *other->viewContext() : context;
        if (syncing.setQueryGenerationFromToken({})) state.SkipWithError("sync failed");
        state.PauseTiming();
        if (server.value("SELECT count(*) FROM tinctura_records") != std::to_string(records))
            state.SkipWithError("the server does not hold every record");
        if (download && other->viewContext()->fetch(app::LargeCombination::fetchRequest()).size() != records)
            state.SkipWithError("the other machine does not hold every record");
        machine.reset();
        other.reset();
        std::filesystem::remove_all(here);
        std::filesystem::remove_all(there);
        state.ResumeTiming();
    }
    state.SetLabel(download ? "download to a second machine" : "upload from the first machine");
}
BENCHMARK(FirstSyncOf10000Records)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One save among 10,000 mirrored records: Arg 0 is the main thread's part (the local save), Arg 1 lasts
// until the server holds the record.
void OneSaveWithCloudStorage(benchmark::State& state) {
    cloudtest::Database server;
    if (!server.available()) {
        state.SkipWithError("no database server (TINCTURA_TEST_PG)");
        return;
    }
    auto dir = freshDir();
    fillLocally(dir);
    auto machine = openMirrored(dir, server.connectionString());
    auto& context = *machine->viewContext();
    context.setQueryGenerationFromToken({});
    int id = records;
    for (auto _ : state) {
        insertMix(context, ++id);
        if (context.save()) state.SkipWithError("save failed");
        if (state.range(0) == 1) context.waitForCloudSync();
        else {
            state.PauseTiming();
            context.waitForCloudSync();
            state.ResumeTiming();
        }
    }
    kit::RunLoop::main().drainMainQueue();
    if (server.value("SELECT count(*) FROM tinctura_records") != std::to_string(id))
        state.SkipWithError("the server does not hold every save");
    machine.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(OneSaveWithCloudStorage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

namespace {

// A start with cloud storage on, on a machine that has none of the 16,000 records the server holds: the
// main thread's part (the delegate's launch) and, apart, the time until the lists have them all.
void StartWhileTheServerHolds16000Records(benchmark::State& state) {
    cloudtest::Database server;
    if (!server.available()) {
        state.SkipWithError("no database server (TINCTURA_TEST_PG)");
        return;
    }
    {
        auto dir = freshDir();
        kit::PersistentContainer plain("DataModel", app::dataModel(), dir.string());
        plain.loadPersistentStores({});
        for (int i = 0; i < 16000; ++i) insertMix(*plain.viewContext(), i);
        plain.viewContext()->save();
        auto machine = openMirrored(dir, server.connectionString());
        machine->viewContext()->setQueryGenerationFromToken({});
        machine.reset();
        std::filesystem::remove_all(dir);
    }
    setenv(kit::CloudConfiguration::environmentVariable, server.connectionString().c_str(), 1);
    double arrival = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kit::TemporaryDataDir dir;
        kit::Defaults::standard().set(true, "CLOUD_STORAGE");
        state.ResumeTiming();
        auto delegate = std::make_shared<app::AppDelegate>();
        app::setDelegate(delegate);
        delegate->didFinishLaunching();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        auto& context = *delegate->persistentContainer().viewContext();
        context.waitForCloudSync();
        kit::RunLoop::main().drainMainQueue();
        arrival += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (context.fetch(app::LargeCombination::fetchRequest()).size() != 16000)
            state.SkipWithError("the records did not arrive");
        app::setDelegate(nullptr);
        state.ResumeTiming();
    }
    unsetenv(kit::CloudConfiguration::environmentVariable);
    state.counters["records_arrive_ms"] = arrival / static_cast<double>(state.iterations());
}
BENCHMARK(StartWhileTheServerHolds16000Records)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

namespace fs = std::filesystem;

// The local stand-in beside the server, on the same saved colours: the first sync up from one machine, the first
// sync down to a second one (the whole listing taken in), a start's sync with everything in place (the stand-in
// lists all it holds; the server gives what changed since the last), and a listing of every record alone. Each
// iteration does the same work on the stand-in and on the server in turns; the counters give each in ms and the
// ratio of the stand-in's to the server's.
std::unique_ptr<kit::PersistentContainer> openOn(const fs::path& dir, std::shared_ptr<kit::CloudDatabase> db) {
    auto container = std::make_unique<kit::CloudPersistentContainer>(
        "DataModel", app::dataModel(), dir.string(), kit::CloudContainer(kit::CloudContainer::defaultIdentifier, db));
    container->loadPersistentStores({});
    return container;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Every record of the type, page after page, as a sync lists them.
std::size_t listAll(kit::CloudDatabase& db) {
    std::size_t count = 0;
    std::optional<kit::QueryCursor> cursor;
    bool failed = false;
    do {
        auto op = cursor ? std::make_shared<kit::QueryOperation>(*cursor)
                         : std::make_shared<kit::QueryOperation>(kit::Query{"CD_LargeCombination"});
        op->zoneID = kit::RecordZoneID{"DataModel"};
        std::promise<void> done;
        op->recordFetchedBlock = [&](const kit::Record&) { ++count; };
        op->queryCompletionBlock = [&](auto next, auto e) {
            cursor = next;
            failed = e.has_value();
            done.set_value();
        };
        db.addOperation(op);
        done.get_future().get();
    } while (cursor && !failed);
    return failed ? 0 : count;
}

void StandInBesideTheServer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (cloudtest::serverString().empty()) {
        state.SkipWithError("no database server (TINCTURA_TEST_PG)");
        return;
    }
    // Saved once without a cloud; each machine starts from a copy.
    const auto saved = freshDir();
    {
        kit::PersistentContainer plain("DataModel", app::dataModel(), saved.string());
        plain.loadPersistentStores({});
        for (int i = 0; i < count; ++i) insertMix(*plain.viewContext(), i);
        plain.viewContext()->save();
    }
    enum Phase { up, down, start, listing, phases };
    const char* names[phases] = {"up", "down", "start", "list"};
    double total[2][phases] = {};
    for (auto _ : state) {
        for (int onServer = 0; onServer < 2; ++onServer) {
            cloudtest::Database server;
            const auto folder = freshDir();
            const auto open = [&]() -> std::shared_ptr<kit::CloudDatabase> {
                if (onServer)
                    return std::make_shared<kit::PostgresCloudDatabase>(server.connectionString(),
                                                                        kit::CloudContainer::defaultIdentifier);
                std::optional<kit::StoreError> error;
                return kit::LocalCloudDatabase::open((folder / "CloudDatabase.sqlite").string(),
                                                     kit::CloudContainer::defaultIdentifier, error);
            };
            fs::copy(saved, folder / "a", fs::copy_options::recursive);
            fs::create_directories(folder / "b");
            auto& t = total[onServer];
            auto a = openOn(folder / "a", open());
            auto started = std::chrono::steady_clock::now();
            if (a->viewContext()->setQueryGenerationFromToken({})) state.SkipWithError("sync up failed");
            t[up] += msSince(started);
            auto b = openOn(folder / "b", open());
            started = std::chrono::steady_clock::now();
            if (b->viewContext()->setQueryGenerationFromToken({})) state.SkipWithError("sync down failed");
            t[down] += msSince(started);
            if (b->viewContext()->fetch(app::LargeCombination::fetchRequest()).size() != std::size_t(count))
                state.SkipWithError("the second machine does not hold every record");
            b.reset();
            a.reset();
            a = openOn(folder / "a", open());
            started = std::chrono::steady_clock::now();
            if (a->viewContext()->setQueryGenerationFromToken({})) state.SkipWithError("start's sync failed");
            t[start] += msSince(started);
            a.reset();
            auto db = open();
            started = std::chrono::steady_clock::now();
            if (listAll(*db) != std::size_t(count)) state.SkipWithError("the listing lacks records");
            t[listing] += msSince(started);
            db.reset();
            std::error_code ignored;  // the stand-in's side files go as its last user on a worker lets it go
            fs::remove_all(folder, ignored);
        }
    }
    const auto n = static_cast<double>(state.iterations());
    for (int p = 0; p < phases; ++p) {
        state.counters[std::string(names[p]) + "_standin_ms"] = total[0][p] / n;
        state.counters[std::string(names[p]) + "_server_ms"] = total[1][p] / n;
        state.counters[std::string(names[p]) + "_ratio"] = total[1][p] > 0 ? total[0][p] / total[1][p] : 0;
    }
    std::error_code ignored;
    fs::remove_all(saved, ignored);
}
BENCHMARK(StandInBesideTheServer)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StandInBesideTheServer)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StandInBesideTheServer)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// A cloud database that counts the records it sends (changes fetched) and takes (saved, deleted).
class CountingCloud final : public cloudtest::CloudInBetween {
public:
    using CloudInBetween::CloudInBetween;
    std::atomic<std::size_t> sent{0}, received{0};

private:
    void stepInto(kit::ModifyRecordsOperation& modify) override {
        sent += modify.recordsToSave.size() + modify.recordIDsToDelete.size();
    }
    void stepInto(kit::FetchRecordZoneChangesOperation& fetch) override {
        fetch.recordChangedBlock = [this, inner = fetch.recordChangedBlock](const kit::Record& r) {
            ++received;
            if (inner) inner(r);
        };
    }
};

bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// A start's sync on a machine whose 10,000 colours the server holds, after another machine saved one: Arg 0 with
// nothing restored (it asks only for what changed), Arg 1 after the server database was put back from a dump taken
// before the last 1,000 (pg_restore --clean), Arg 2 after the server's data folder was put back from a copy made
// (the server stopped) before the last 1,000: every colour goes again and the whole zone is read. Arg 2 runs on a
// server of its own (TINCTURA_TEST_PG_SCRIPT). Counters: the records sent and received by the start's sync.
void AStartsSyncOnTheServer(benchmark::State& state) {
    enum class Back { nothing, dump, snapshot };
    const auto back = Back(state.range(0));
    std::optional<cloudtest::PrivateServer> own;
    if (back == Back::snapshot) own.emplace();
    cloudtest::Database server(own ? own->base() : cloudtest::serverString());
    if (!server.available()) {
        state.SkipWithError("no database server (TINCTURA_TEST_PG, and TINCTURA_TEST_PG_SCRIPT for a snapshot)");
        return;
    }
    const auto here = freshDir(), there = freshDir(), dump = freshDir() / "backup.dump";
    {
        kit::PersistentContainer plain("DataModel", app::dataModel(), here.string());
        plain.loadPersistentStores({});
        for (int i = 0; i < records - 1000; ++i) insertMix(*plain.viewContext(), i);
        plain.viewContext()->save();
    }
    {
        auto machine = openMirrored(here, server.connectionString());
        machine->viewContext()->setQueryGenerationFromToken({});
        if (back == Back::snapshot ? !own->snapshot()
                             : !shell("pg_dump -Fc -f '" + dump.string() + "' '" + server.connectionString() + "'"))
            state.SkipWithError("the backup failed");
        if (back == Back::snapshot) {  // its connection ended
            machine.reset();
            machine = openMirrored(here, server.connectionString());
        }
        for (int i = records - 1000; i < records; ++i) insertMix(*machine->viewContext(), i);
        machine->viewContext()->save();
        machine->viewContext()->setQueryGenerationFromToken({});
    }
    std::size_t sent = 0, received = 0;
    int id = records;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto other = openMirrored(there, server.connectionString());
            insertMix(*other->viewContext(), ++id);
            other->viewContext()->save();
            other->viewContext()->waitForCloudSync();
        }
        if (back == Back::dump && !shell("pg_restore --clean --if-exists -d '" + server.connectionString() + "' '" + dump.string() + "'"))
            state.SkipWithError("pg_restore failed");
        if (back == Back::snapshot && !own->putBack()) state.SkipWithError("the snapshot could not be put back");
        auto cloud = std::make_shared<CountingCloud>(std::make_shared<kit::PostgresCloudDatabase>(
            server.connectionString(), kit::CloudContainer::defaultIdentifier));
        auto machine = openOn(here, cloud);
        state.ResumeTiming();
        if (machine->viewContext()->setQueryGenerationFromToken({})) state.SkipWithError("start's sync failed");
        state.PauseTiming();
        machine->viewContext()->waitForCloudSync();
        sent += cloud->sent;
        received += cloud->received;
        machine.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["sent"] = static_cast<double>(sent) / n;
    state.counters["received"] = static_cast<double>(received) / n;
    std::error_code ignored;
    for (const auto& folder : {here, there, dump.parent_path()}) fs::remove_all(folder, ignored);
}
BENCHMARK(AStartsSyncOnTheServer)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AStartsSyncOnTheServer)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AStartsSyncOnTheServer)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
