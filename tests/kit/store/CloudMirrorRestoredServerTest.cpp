// A server database put back from a backup by its administrator: the dump brings back the database's id and its
// change numbers as they were, and lacks what was sent since. Every machine sends again what the server lacks and
// reads again what it has not seen, whichever machine comes first, also when one saves there before the others
// sync again and the numbers it is given are ones they have read past.
#include "CloudMachines.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace cloudtest;

enum class Restore {
    intoANewDatabase,  // DROP DATABASE, CREATE DATABASE, and the plain dump read back with psql
    cleanInPlace,      // pg_restore --clean of a dump in the archive format into the same database
};

enum class After {
    everyoneSyncs,        // the machines only sync
    aNewMachineSaves,     // C, new, saves ten colours one save at a time and edits one, before A or B syncs again
};

struct Case {
    Restore restore;
    After after;
    std::vector<char> order;  // who syncs, in turn, after the restore (twice round)
};

void PrintTo(const Case& c, std::ostream* out) { *out << std::string(c.order.begin(), c.order.end()); }

bool shell(const std::string& command) {
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    return status == 0;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The dump of the server database now, and putting it back as the administrator does.
class Backup {
public:
    Backup(const cloudtest::Database& server, Restore restore, const fs::path& folder)
        : server_(server), restore_(restore), file_(folder / "backup.dump") {
        shell("pg_dump " + std::string(restore == Restore::intoANewDatabase ? "-Fp" : "-Fc") + " -f " +
              quoted(file_.string()) + " " + quoted(server.connectionString()));
    }

    void putBack() const {
        if (restore_ == Restore::intoANewDatabase) {
            remake(server_.name());
            shell("psql -q -X -v ON_ERROR_STOP=1 -f " + quoted(file_.string()) + " " +
                  quoted(server_.connectionString()) + " >/dev/null");
        } else {
            shell("pg_restore --clean --if-exists -d " + quoted(server_.connectionString()) + " " +
                  quoted(file_.string()));
        }
    }

private:
    const cloudtest::Database& server_;
    Restore restore_;
    fs::path file_;
};

struct RestoredServer : ::testing::TestWithParam<Case> {};

TEST_P(RestoredServer, GetsBackWhatItLostAndNoMachineMissesWhatOthersSaveAfter) {
    const auto& run = GetParam();
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Clocks clocks;
    Machine a(folder.path / "a", openServer(server), clocks.a), b(folder.path / "b", openServer(server), clocks.b);
    a.save({"1", "2", "3", "gone"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    const Backup backup(server, run.restore, folder.path);

    // Since the backup: A saves two and edits one, B deletes one; both have heard of it all.
    clocks.advance(60);
    a.save({"4", "5"});
    a.edit([](const kit::StoreRow& row) { return std::get<std::string>(row.values[0]) == "1"; }, "1 edited");
    b.remove("gone");
    for (auto* machine : {&a, &b, &a}) ASSERT_FALSE(machine->sync());

    clocks.advance(60);
    backup.putBack();
    // Apps that ran through a restore in place keep their connection; a database made anew ended them, and the
    // apps start again.
    if (run.restore == Restore::intoANewDatabase) {
        a.connect(openServer(server));
        b.connect(openServer(server));
    }
    Machine c(folder.path / "c", openServer(server), clocks.b);
    std::multiset<std::string> expected{"1 edited", "2", "3", "4", "5"};
    if (run.after == After::aNewMachineSaves) {
        ASSERT_FALSE(c.sync());
        for (const auto& tag : numbered("c", 10)) {
            clocks.advance(1);
            c.save({tag});
            ASSERT_FALSE(c.mirror->exportChanges());
            expected.insert(tag);
        }
        // A change made after the restore is later than any copy sent before it.
        c.edit([](const kit::StoreRow& row) { return std::get<std::string>(row.values[0]) == "3"; }, "3 edited");
        ASSERT_FALSE(c.mirror->exportChanges());
        expected.erase("3");
        expected.insert("3 edited");
    }

    std::map<char, Machine*> machines{{'A', &a}, {'B', &b}, {'C', &c}};
    for (int round = 0; round < 2; ++round)
        for (char who : run.order) ASSERT_FALSE(machines[who]->sync()) << who << " in round " << round;
    expectOneValueEverywhere(*openServer(server), {&a, &b, &c}, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoredServer, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (auto restore : {Restore::intoANewDatabase, Restore::cleanInPlace})
                                 for (auto after : {After::everyoneSyncs, After::aNewMachineSaves})
                                     for (auto order : {std::vector{'A', 'B', 'C'}, std::vector{'C', 'B', 'A'}})
                                         cases.push_back({restore, after, order});
                             return cases;
                         }()),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return std::string(c.restore == Restore::intoANewDatabase ? "IntoANewDatabase"
                                                                                       : "CleanInPlace") +
                                    (c.after == After::everyoneSyncs ? "_ThenEveryoneSyncs" : "_ANewMachineSavesFirst") +
                                    "_" + std::string(c.order.begin(), c.order.end());
                         });

// A database whose files went back in time keeps its id and its tables, and turns its change numbers back: a
// token from past its last change gets every record it holds, and what the list lacks goes to it again.
TEST(RestoredServer, ADatabaseThatWentBackInTimeGetsAgainWhatItLacks) {
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    Folder folder;
    Machine a(folder.path / "a", openServer(server)), b(folder.path / "b", openServer(server));
    a.save({"1", "2"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    const auto identity = server.value("SELECT max(id) FROM tinctura_schema");
    a.save({"3"});
    ASSERT_FALSE(a.sync());
    ASSERT_FALSE(b.sync());
    ASSERT_EQ(server.value("DELETE FROM tinctura_records WHERE fields LIKE '%\"string\":\"3\"%';"
                           "SELECT setval('tinctura_change_seq', 1)"),
              "1");
    ASSERT_EQ(server.value("SELECT max(id) FROM tinctura_schema"), identity);

    for (auto* machine : {&b, &a, &b}) ASSERT_FALSE(machine->sync());
    expectOneValueEverywhere(*openServer(server), {&a, &b}, {"1", "2", "3"});
}

} // namespace
