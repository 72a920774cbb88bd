// Random runs of three machines: saves, edits and deletions; changes of cloud between each machine's stand-in, the
// server database X and another one, Y; databases dropped and made anew; the server stopped, also in the middle
// of a sync; syncs killed in a process of their own; in some runs, the server's data folder copied while it is
// stopped and put back later, once or more. At the end every machine syncs on X, and every machine and X
// hold each record once, as the last change made to it left it: no deletion undone, no later edit lost, nothing
// marked sent that X lacks.
#include "CloudMachines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace cloudtest;

// What a killed sync's process is told, in its environment.
constexpr const char* killedSyncVariable = "TINCTURA_TEST_KILLED_SYNC";

enum class Kill { afterTheSavesCommit, afterTheDeletionsCommit, atTheFetch };

std::shared_ptr<kit::CloudDatabase> killing(Kill kill, std::shared_ptr<kit::CloudDatabase> cloud) {
    switch (kill) {
    case Kill::afterTheSavesCommit: return std::make_shared<KilledAfterCommit>(std::move(cloud));
    case Kill::afterTheDeletionsCommit:
        return std::make_shared<KilledAfterCommit>(std::move(cloud), KilledAfterCommit::After::deletions);
    case Kill::atTheFetch: return std::make_shared<KilledAtTheFetch>(std::move(cloud));
    }
    return cloud;
}

// A stand-in file's path, or a server's connection string.
std::shared_ptr<kit::CloudDatabase> openCloud(const std::string& cloud) {
    if (!cloud.starts_with("/")) return std::make_shared<kit::PostgresCloudDatabase>(cloud, "c");
    std::optional<kit::StoreError> error;
    return kit::LocalCloudDatabase::open(cloud, "c", error);
}

// The killed sync, in the process the run starts for it: "folder|cloud|kill|time".
class KilledSync final : public ::testing::Test {
    void TestBody() override {
        std::istringstream said(std::getenv(killedSyncVariable));
        std::string folder, cloud, kill, time;
        std::getline(said, folder, '|');
        std::getline(said, cloud, '|');
        std::getline(said, kill, '|');
        std::getline(said, time, '|');
        Machine machine(folder, killing(Kill(std::stoi(kill)), openCloud(cloud)),
                        std::make_shared<kit::ManualClock>(std::stod(time)));
        machine.sync();
    }
};

// Known to the test program only in the process of a killed sync.
[[maybe_unused]] const bool killedSyncKnown = [] {
    if (!std::getenv(killedSyncVariable)) return false;
    ::testing::RegisterTest("CloudRandomRunChild", "KilledSync", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new KilledSync; });
    return true;
}();

// Runs the machine's sync in a process of its own, killed at `kill` if it gets there; true when it ended either way.
bool killASync(const fs::path& folder, const std::string& cloud, Kill kill, double time) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back(std::string(killedSyncVariable) + "=" + folder.string() + "|" + cloud + "|" +
                          std::to_string(int(kill)) + "|" + std::to_string(time));
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = "--gtest_filter=CloudRandomRunChild.KilledSync";
    char* argv[] = {program.data(), filter.data(), nullptr};
    // What it prints is of no use here.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A cloud database whose server stops just before it is asked to change records.
class StoppedBeforeAChange final : public CloudInBetween {
public:
    StoppedBeforeAChange(std::shared_ptr<kit::CloudDatabase> inner, PrivateServer& server, bool& up)
        : CloudInBetween(std::move(inner)), server_(server), up_(up) {}

private:
    void stepInto(kit::ModifyRecordsOperation&) override {
        if (up_ && server_.pause()) up_ = false;
    }
    PrivateServer& server_;
    bool& up_;
};

struct Run {
    unsigned seed;
    bool snapshots = false;  // whether the server's folder is copied and put back
};

struct RandomRun : ::testing::TestWithParam<Run> {};

TEST_P(RandomRun, EveryMachineAndTheServerEndWithTheLastChangeOfEachRecord) {
    const auto [seed, snapshots] = GetParam();
    PrivateServer server;
    if (!server.available()) GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";
    bool up = true;
    cloudtest::Database x(server.base()), y(server.base());
    ASSERT_TRUE(x.available() && y.available());
    const auto remakeOnServer = [&](const cloudtest::Database& db) {
        ASSERT_TRUE(admin(server.base(), "DROP DATABASE " + db.name() + " WITH (FORCE)"));
        ASSERT_TRUE(admin(server.base(), "CREATE DATABASE " + db.name()));
    };

    std::mt19937 random(seed);
    bool snapshotTaken = false;
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    Folder folder;
    auto clock = std::make_shared<kit::ManualClock>(1'700'000'000);
    constexpr int machineCount = 3;
    enum Cloud { standIn, onX, onY };
    const auto cloudName = [&](int machine, int cloud) {
        if (cloud == onX) return x.connectionString();
        if (cloud == onY) return y.connectionString();
        return (folder.path / ("stand-in-" + std::to_string(machine) + ".sqlite")).string();
    };
    std::vector<std::unique_ptr<Machine>> machines;
    std::vector<int> cloudOf(machineCount, standIn);
    for (int i = 0; i < machineCount; ++i)
        machines.push_back(std::make_unique<Machine>(folder.path / std::to_string(i), openCloud(cloudName(i, standIn)), clock));

    // Every record by its number: its tag after its last change, or nothing once that was its deletion.
    std::map<std::int64_t, std::optional<std::string>> last;
    std::int64_t records = 0, changes = 0;
    std::map<std::string, int> done;
    const auto commit = [&](Machine& machine, kit::RowChange::Kind kind, std::int64_t pk, std::int64_t n,
                            std::optional<std::string> tag) {
        std::vector<kit::RowChange> list{{kind, &item(), pk, {}, std::nullopt}};
        if (tag) list[0].values = {*tag, n};
        ASSERT_FALSE(machine.store->commit(list));
        last[n] = tag;
    };
    const auto newTag = [&](std::int64_t n) { return "r" + std::to_string(n) + "." + std::to_string(++changes); };
    const auto sync = [&](int i, bool fetch) {
        auto& machine = *machines[i];
        const auto attempt = [&] { return fetch ? machine.sync() : machine.mirror->exportChanges(); };
        auto error = attempt();
        if (cloudOf[i] != standIn && !up) return;
        // A connection that the server ended (its database dropped, the server stopped) fails once: the app tries again.
        if (error && error->code == kit::CloudErrorCode::networkUnavailable) error = attempt();
        ASSERT_FALSE(error) << "machine " << i << ": " << error->text();
        // A send takes in nothing: what others changed since comes with the next fetch.
        if (fetch) expectNoSentRowDiffersFromTheCloud(*openCloud(cloudName(i, cloudOf[i])), machine);
    };

    for (int step = 0; step < 150 && !HasFatalFailure(); ++step) {
        clock->advance(1 + double(pick(60)));
        const int i = int(pick(machineCount));
        auto& machine = *machines[i];
        std::optional<kit::StoreError> error;
        const auto rows = machine.store->fetch(item(), std::nullopt, error);
        const auto number = [](const kit::StoreRow& row) { return std::get<std::int64_t>(row.values[1]); };
        const auto roll = pick(100);
        SCOPED_TRACE("step " + std::to_string(step) + ", machine " + std::to_string(i));
        if (roll < 15 || rows.empty()) {
            ++done["saves"];
            const auto n = ++records;
            commit(machine, kit::RowChange::Kind::Insert, 0, n, newTag(n));
        } else if (roll < 35) {
            ++done["edits"];
            const auto& row = rows[pick(rows.size())];
            commit(machine, kit::RowChange::Kind::Update, row.pk, number(row), newTag(number(row)));
        } else if (roll < 45) {
            ++done["deletions"];
            const auto& row = rows[pick(rows.size())];
            commit(machine, kit::RowChange::Kind::Delete, row.pk, number(row), std::nullopt);
        } else if (roll < 68) {
            ++done["syncs"];
            sync(i, true);
        } else if (roll < 78) {
            ++done["sends"];
            sync(i, false);
        } else if (roll < 88) {
            ++done["changes of cloud"];
            cloudOf[i] = int((cloudOf[i] + 1 + pick(2)) % 3);
            machine.connect(openCloud(cloudName(i, cloudOf[i])));
            sync(i, true);
        } else if (roll < 92) {
            ++done["kills"];
            const auto kill = Kill(pick(3));
            machine.mirror.reset();
            ASSERT_TRUE(killASync(machine.dir, cloudName(i, cloudOf[i]), kill, clock->wallTime()));
            machine.connect(openCloud(cloudName(i, cloudOf[i])));
        } else if (snapshots && up && pick(3) != 0) {
            // A connection the server ended fails once, as after a stop: the next sync tries again.
            if (!snapshotTaken || pick(3) == 0) {
                ++done["snapshots taken"];
                ASSERT_TRUE(server.snapshot());
                snapshotTaken = true;
            } else {
                ++done["snapshots put back"];
                ASSERT_TRUE(server.putBack());
            }
        } else if (roll < 94 && up) {
            ++done["databases made anew"];
            remakeOnServer(pick(2) ? x : y);
        } else if (roll < 96 && up) {
            if (cloudOf[i] == standIn) continue;
            ++done["server stops in a sync"];
            machine.connect(std::make_shared<StoppedBeforeAChange>(openCloud(cloudName(i, cloudOf[i])), server, up));
            const auto n = ++records;
            commit(machine, kit::RowChange::Kind::Insert, 0, n, newTag(n));
            EXPECT_TRUE(machine.mirror->exportChanges());
            machine.connect(openCloud(cloudName(i, cloudOf[i])));
        } else if (!up) {
            ++done["server starts"];
            ASSERT_TRUE(server.resume());
            up = true;
        } else {
            ++done["server stops"];
            ASSERT_TRUE(server.pause());
            up = false;
        }
    }
    if (!up) {
        ASSERT_TRUE(server.resume());
    }

    std::vector<Machine*> all;
    for (int i = 0; i < machineCount; ++i) {
        machines[i]->connect(openCloud(x.connectionString()));
        all.push_back(machines[i].get());
    }
    for (int round = 0; round < 2; ++round)
        for (auto* machine : all) ASSERT_FALSE(machine->sync()) << machine->dir;
    std::multiset<std::string> expected;
    for (const auto& [n, tag] : last)
        if (tag) expected.insert(*tag);
    expectOneValueEverywhere(*openCloud(x.connectionString()), all, expected);
    std::string summary;
    for (const auto& [what, count] : done) summary += " " + std::to_string(count) + " " + what + ",";
    std::printf("seed %u:%s %zu records left of %lld\n", seed, summary.c_str(), expected.size(), (long long)records);
}

// 10, 14 and 29 each ended with a machine listing a record deleted everywhere else while deletions taken in from a
// cloud were not kept. 101, 109 and 124 each ended with the server and the machines apart while a server put back
// from a snapshot was taken for the one the machines had read and written to.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomRun,
                         ::testing::Values(Run{1}, Run{2}, Run{10}, Run{14}, Run{29}, Run{101, true}, Run{109, true},
                                           Run{124, true}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.snapshots ? "_WithSnapshots" : "");
                         });

} // namespace
