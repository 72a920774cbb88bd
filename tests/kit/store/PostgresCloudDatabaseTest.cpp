#include "CloudTestServer.h"

#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/Paths.h"
#include "kit/store/postgres/PostgresCloudDatabase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <set>

namespace {

using kit::Record;
using kit::RecordID;
using kit::RecordZoneID;

const RecordZoneID zone{"DataModel"};

Record record(const std::string& name, double modified, const std::string& tag = "custom") {
    Record r("CD_Item", RecordID{name, zone});
    r.set("CD_tag", tag);
    r.set("CD_id", std::int64_t{42});
    r.set("CD_power", 0.5);
    r.set("CD_colors", std::vector<std::string>{"A,B", "\"q\"", "back\\slash"});
    r.setModificationDate(kit::CloudDate{modified});
    return r;
}

std::optional<kit::StoreError> modifyZones(kit::CloudDatabase& db, std::vector<kit::RecordZone> save,
                                           std::vector<RecordZoneID> remove = {}) {
    auto op = std::make_shared<kit::ModifyRecordZonesOperation>(std::move(save), std::move(remove));
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordZonesCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

std::optional<kit::StoreError> modify(kit::CloudDatabase& db, std::vector<Record> save, std::vector<RecordID> remove = {}) {
    auto op = std::make_shared<kit::ModifyRecordsOperation>(std::move(save), std::move(remove));
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

struct Listing {
    std::vector<Record> records;
    std::size_t pages = 0;
    std::optional<kit::StoreError> error;
};

Listing query(kit::CloudDatabase& db, std::size_t pageSize) {
    Listing out;
    std::optional<kit::QueryCursor> cursor;
    do {
        auto op = cursor ? std::make_shared<kit::QueryOperation>(*cursor) : std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
        op->zoneID = zone;
        op->resultsLimit = pageSize;
        std::promise<void> done;
        op->recordFetchedBlock = [&](const Record& r) { out.records.push_back(r); };
        op->queryCompletionBlock = [&](auto next, auto e) {
            cursor = next;
            out.error = e;
            done.set_value();
        };
        db.addOperation(op);
        done.get_future().get();
        ++out.pages;
    } while (cursor && !out.error);
    return out;
}

struct Changes {
    std::set<std::string> changed;
    std::map<std::string, std::optional<kit::CloudDate>> deleted;  // with when each deletion was made
    std::optional<kit::ServerChangeToken> token;
    std::optional<kit::StoreError> error;
    bool wholeZoneListed = false, wentBackInTime = false;
};

Changes changes(kit::CloudDatabase& db, std::optional<kit::ServerChangeToken> since,
                std::optional<kit::ServerWrite> previousWrite = {}) {
    Changes out;
    auto op = std::make_shared<kit::FetchRecordZoneChangesOperation>(zone, since);
    op->previousWrite = previousWrite;
    std::promise<void> done;
    op->recordChangedBlock = [&](const Record& r) { out.changed.insert(r.recordID().recordName); };
    op->recordWithIDWasDeletedBlock = [&](const RecordID& id, const std::string&, auto at) { out.deleted[id.recordName] = at; };
    op->fetchRecordZoneChangesCompletionBlock = [&](auto token, auto e) {
        out.token = token;
        out.error = e;
        out.wholeZoneListed = op->wholeZoneListed;
        out.wentBackInTime = op->wentBackInTime;
        done.set_value();
    };
    db.addOperation(op);
    done.get_future().get();
    return out;
}

std::shared_ptr<kit::PostgresCloudDatabase> open(const cloudtest::Database& server) {
    return std::make_shared<kit::PostgresCloudDatabase>(server.connectionString(), "tinctura.default");
}

// A database of the test's own on the server, with the zone made.
struct PostgresZoneTest : ::testing::Test {
    cloudtest::Database server;
    std::shared_ptr<kit::PostgresCloudDatabase> db;
    void SetUp() override {
        SKIP_WITHOUT_SERVER(server);
        db = open(server);
        ASSERT_FALSE(modifyZones(*db, {{zone}}));
    }
};

TEST_F(PostgresZoneTest, MakesItsTablesOnceAndKeepsTypedRecordsPagedInCreationOrder) {
    std::vector<Record> five;
    for (int i = 0; i < 5; ++i) five.push_back(record("r" + std::to_string(4 - i), 100));
    ASSERT_FALSE(modify(*db, five));
    EXPECT_EQ(server.value("SELECT max(version) FROM tinctura_schema"), "1");

    // A second client finds the tables made and reads what the first wrote.
    auto other = open(server);
    auto listing = query(*other, 2);
    ASSERT_FALSE(listing.error);
    EXPECT_EQ(listing.pages, 3u);
    ASSERT_EQ(listing.records.size(), 5u);
    EXPECT_EQ(listing.records[0].recordID().recordName, "r4");
    EXPECT_EQ(listing.records[0], five[0]);  // every field with its type, and the change time

    // Zone deletion takes the records; deleting a missing zone is a partial failure.
    auto e = modifyZones(*db, {}, {zone, RecordZoneID{"missing"}});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, kit::CloudErrorCode::partialFailure);
    auto gone = query(*db, 0);
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.error->code, kit::CloudErrorCode::zoneNotFound);
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "0");
}

TEST_F(PostgresZoneTest, KeepsTheLaterChangeAndReportsChangesSinceAToken) {
    ASSERT_FALSE(modify(*db, {record("a", 200, "newer"), record("b", 100), record("c", 100)}));
    auto first = changes(*db, std::nullopt);
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.changed, (std::set<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(first.token);

    // An older change does not replace a newer one.
    ASSERT_FALSE(modify(*db, {record("a", 150, "older"), record("b", 300, "changed")}, {RecordID{"c", zone}}));
    auto listing = query(*db, 0);
    for (const auto& r : listing.records) {
        if (r.recordID().recordName == "a") {
            EXPECT_EQ(*r.value("CD_tag"), kit::RecordValue(std::string("newer")));
        }
    }

    auto next = changes(*db, first.token);
    ASSERT_FALSE(next.error);
    EXPECT_EQ(next.changed, (std::set<std::string>{"b"}));
    // A deletion sent without a time is kept at the time of the copy it deleted.
    EXPECT_EQ(next.deleted, (std::map<std::string, std::optional<kit::CloudDate>>{{"c", kit::CloudDate{100}}}));
    EXPECT_TRUE(changes(*db, next.token).changed.empty());
}

// A deletion made at a known time keeps out any copy sent again that is no later (a machine back from another
// cloud sends all it holds), also when the server did not hold the record (a database made anew, or one that never
// had it): the copy is not saved, and the sender and the machines that fetch hear of the deletion and its time. A
// later copy is taken. A deletion sent without a time counts from the copy it deleted; one an earlier version made
// (no time kept) keeps nothing out. A database made by an earlier version gets the deletions' times at the first
// connect.
TEST_F(PostgresZoneTest, KeepsOutACopyNoLaterThanTheDeletionAndSaysSo) {
    server.value("ALTER TABLE tinctura_deletions DROP COLUMN deleted");
    db = open(server);
    struct Case {
        const char* name;
        bool held;  // the server holds the record, sent at 100, when the deletion comes
        std::optional<double> deletedAt;
        double sentAt;
        std::optional<double> keptOutUntil;  // the deletion's time the sender and the fetch hear of; saved if none
        bool byAnEarlierVersion = false;
    };
    const Case cases[] = {
        {"older", true, 200, 150, 200},
        {"as old", true, 200, 200, 200},
        {"later", true, 200, 250, {}},
        {"untimed", true, std::nullopt, 150, {}},
        {"untimed, the copy it deleted again", true, std::nullopt, 100, 100},
        {"not held, older", false, 200, 150, 200},
        {"not held, later", false, 200, 250, {}},
        {"by an earlier version", true, 200, 100, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held) {
            ASSERT_FALSE(modify(*db, {record(c.name, 100)}));
        }
        const auto before = changes(*db, std::nullopt).token;
        auto remove = std::make_shared<kit::ModifyRecordsOperation>(std::vector<Record>{}, std::vector{RecordID{c.name, zone}});
        if (c.deletedAt) remove->deleteOnlyIfNotLaterThan[RecordID{c.name, zone}] = kit::CloudDate{*c.deletedAt};
        std::promise<void> removed;
        remove->modifyRecordsCompletionBlock = [&](auto, auto, auto) { removed.set_value(); };
        db->addOperation(remove);
        removed.get_future().get();
        if (c.byAnEarlierVersion)
            server.value("UPDATE tinctura_deletions SET deleted = 0 WHERE name = '" + std::string(c.name) + "'");

        auto resend = std::make_shared<kit::ModifyRecordsOperation>(std::vector{record(c.name, c.sentAt)}, std::vector<RecordID>{});
        std::vector<std::string> saved;
        std::vector<std::pair<std::string, double>> deletedThere;
        std::promise<std::optional<kit::StoreError>> done;
        resend->serverRecordDeletedBlock = [&](const RecordID& id, kit::CloudDate at) {
            deletedThere.emplace_back(id.recordName, at.secondsSince1970);
        };
        resend->modifyRecordsCompletionBlock = [&](auto s, auto, auto e) {
            for (const auto& r : s.value_or(std::vector<Record>{})) saved.push_back(r.recordID().recordName);
            done.set_value(e);
        };
        db->addOperation(resend);
        ASSERT_FALSE(done.get_future().get());
        const bool kept = c.keptOutUntil.has_value();
        EXPECT_EQ(saved, !kept ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        EXPECT_EQ(deletedThere, (kept ? std::vector{std::pair{std::string(c.name), *c.keptOutUntil}}
                                      : std::vector<std::pair<std::string, double>>{}));
        const auto since = changes(*db, before);
        EXPECT_EQ(since.changed.count(c.name), kept ? 0u : 1u);
        EXPECT_EQ(since.deleted.count(c.name), kept ? 1u : 0u);
        if (kept) {
            EXPECT_EQ(since.deleted.at(c.name), kit::CloudDate{*c.keptOutUntil});
        }
    }
}

// A write sent with the sender's last one; what it gave, or the error.
std::pair<std::optional<kit::ServerWrite>, std::optional<kit::StoreError>> write(kit::CloudDatabase& db, Record record,
                                                                                 std::optional<kit::ServerWrite> previous) {
    auto op = std::make_shared<kit::ModifyRecordsOperation>(std::vector{std::move(record)}, std::vector<RecordID>{});
    op->previousWrite = previous;
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    auto error = done.get_future().get();
    return {op->write, error};
}

// The database goes back in time as a snapshot put back does, its identity kept: the last write and what it
// numbered vanish, and the counter turns back; then another machine writes under the numbers lost. A token or
// write from before stays good; one from the lost part is told, and the whole zone is listed. A token of an earlier
// version, without a mark, is checked by its number as before, so that the first start of this version asks only
// for what changed.
TEST_F(PostgresZoneTest, TellsATokenOrWriteFromWhatItLostWhenItWentBackInTime) {
    const auto [before, e1] = write(*db, record("kept", 100), std::nullopt);
    ASSERT_FALSE(e1);
    ASSERT_TRUE(before);
    const auto early = changes(*db, std::nullopt).token;
    const auto [lost, e2] = write(*db, record("lost", 100), before);
    ASSERT_FALSE(e2);
    ASSERT_TRUE(lost && lost->change > before->change);
    const auto late = changes(*db, early, lost).token;
    ASSERT_TRUE(early && late && early->writeMark && late->writeMark && early->writeMark != late->writeMark);

    server.value("DELETE FROM tinctura_records WHERE name = 'lost'; DELETE FROM tinctura_writes WHERE change = " +
                 std::to_string(lost->change) + "; SELECT setval('tinctura_change_seq', " +
                 std::to_string(early->change) + ")");
    const auto [after, e3] = write(*open(server), record("after", 100), std::nullopt);
    ASSERT_FALSE(e3);
    ASSERT_LE(after->change, late->change);

    auto earlier = *early;
    earlier.writeMark.reset();
    struct Case {
        const char* name;
        std::optional<kit::ServerChangeToken> token;
        std::optional<kit::ServerWrite> previousWrite;
        bool wentBack;
        std::set<std::string> changed;
    };
    const Case cases[] = {
        {"from before", early, before, false, {"after"}},
        {"none", std::nullopt, std::nullopt, false, {"kept", "after"}},
        {"a token read past the point", late, before, true, {"kept", "after"}},
        {"a write past the point", early, lost, true, {"kept", "after"}},
        {"a token of an earlier version", earlier, std::nullopt, false, {"after"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = changes(*db, c.token, c.previousWrite);
        ASSERT_FALSE(got.error);
        EXPECT_EQ(got.wentBackInTime, c.wentBack);
        EXPECT_EQ(got.wholeZoneListed, c.changed.count("kept") == 1);
        EXPECT_EQ(got.changed, c.changed);
    }
    // A write after one the database lost is not made.
    const auto [refused, e4] = write(*db, record("refused", 100), lost);
    ASSERT_TRUE(e4);
    EXPECT_EQ(e4->code, kit::CloudErrorCode::changeTokenExpired);
    EXPECT_FALSE(refused);
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records WHERE name = 'refused'"), "0");
    EXPECT_FALSE(write(*db, record("taken", 100), after).second);

    // The counter set back by hand, the rows kept: a write given a number again is made, its mark in place there.
    server.value("SELECT setval('tinctura_change_seq', " + std::to_string(early->change) + ")");
    const auto [again, e5] = write(*db, record("again", 100), std::nullopt);
    ASSERT_FALSE(e5);
    EXPECT_EQ(again->change, after->change);
    const auto afterNow = write(*db, record("next", 100), after).second;  // its number holds another mark now
    ASSERT_TRUE(afterNow);
    EXPECT_EQ(afterNow->code, kit::CloudErrorCode::changeTokenExpired);
}

// A write under way that took its first number before a fetch read the last one (another machine's, in a
// transaction of its own): the fetch waits for it, so that its token names that write's mark and the next fetch
// goes on from it, rather than taking the database for one that went back in time.
TEST_F(PostgresZoneTest, AFetchWaitsForAWriteThatTookANumberBelowItsToken) {
    PGconn* writer = PQconnectdb(server.connectionString().c_str());
    const auto exec = [&](const char* sql) { PQclear(PQexec(writer, sql)); };
    exec("BEGIN");
    exec("INSERT INTO tinctura_writes (change, mark) VALUES (nextval('tinctura_change_seq'), 42)");
    auto fetching = std::async(std::launch::async, [&] { return changes(*db, std::nullopt); });
    for (int i = 0; i < 1000 && fetching.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i)
        if (server.value("SELECT count(*) FROM pg_locks WHERE NOT granted") != "0") break;
    exec("COMMIT");
    PQfinish(writer);
    const auto first = fetching.get();
    ASSERT_TRUE(first.token);
    EXPECT_EQ(first.token->writeMark, 42);
    const auto next = changes(*db, first.token);
    EXPECT_FALSE(next.wentBackInTime);
    EXPECT_FALSE(next.wholeZoneListed);
}

// Tables another program or a person left broken: the server is refused as it is, nothing on it is changed.
TEST(PostgresCloudDatabase, RefusesTablesThatAreDamagedOrOfANewerVersionAndLeavesThemAlone) {
    struct Case {
        const char* damage;
        int code;
        const char* detail;
    };
    const Case cases[] = {
        {"DELETE FROM tinctura_schema", kit::CloudErrorCode::badDatabase, "schema version is missing"},
        {"DROP TABLE tinctura_schema", kit::CloudErrorCode::badDatabase, "schema version is missing"},
        {"UPDATE tinctura_schema SET version = 99", kit::CloudErrorCode::incompatibleVersion, "99"},
        {"ALTER TABLE tinctura_records DROP COLUMN fields", kit::CloudErrorCode::badDatabase,
         "tinctura_records.fields is missing"},
        {"DROP TABLE tinctura_deletions", kit::CloudErrorCode::badDatabase, "tinctura_deletions.container is missing"},
        {"ALTER TABLE tinctura_zones DROP CONSTRAINT tinctura_zones_pkey CASCADE", kit::CloudErrorCode::badDatabase,
         "tinctura_zones primary key is missing"},
    };
    for (const auto& c : cases) {
        cloudtest::Database server;
        SKIP_WITHOUT_SERVER(server);
        {
            auto first = open(server);
            ASSERT_FALSE(modifyZones(*first, {{zone}}));
            ASSERT_FALSE(modify(*first, {record("kept", 1)}));
        }
        server.value(c.damage);
        const auto versionRows = server.value("SELECT count(*) FROM tinctura_schema");
        auto db = open(server);
        for (int call = 0; call < 2; ++call) {  // every call, not only the first
            auto e = modify(*db, {record("new", 2)});
            ASSERT_TRUE(e) << c.damage;
            EXPECT_EQ(e->code, c.code) << c.damage << ": " << e->text();
            EXPECT_NE(e->userInfo.find(c.detail), std::string::npos) << c.damage << ": " << e->text();
        }
        EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "1") << c.damage;
        EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_schema"), versionRows) << c.damage;
    }
}

TEST_F(PostgresZoneTest, WorksAgainOnceTheLostVersionRowIsBack) {
    ASSERT_FALSE(modify(*db, {record("a", 1)}));
    server.value("DELETE FROM tinctura_schema");
    auto fresh = open(server);
    ASSERT_TRUE(modify(*fresh, {record("b", 1)}));
    server.value("INSERT INTO tinctura_schema VALUES (1)");
    EXPECT_FALSE(modify(*fresh, {record("b", 1)}));
    EXPECT_EQ(query(*fresh, 0).records.size(), 2u);
}

// Rows written by something else that this program cannot read come without fields, in queries and changes
// alike, and stay on the server as they are.
TEST_F(PostgresZoneTest, GivesRowsItCannotReadWithoutFieldsAndLeavesThemAlone) {
    ASSERT_FALSE(modify(*db, {record("good", 5)}));
    const std::pair<const char*, const char*> rows[] = {
        {"not json", "1"},
        {R"({"CD_tag": {"int": "seven"}})", "1"},
        {R"({"CD_tag": "bare"})", "1"},
        {R"({"CD_id": {"int": 18446744073709551615}})", "1"},
        {R"({"CD_when": {"date": 1e300}})", "1"},
        {R"({"CD_colors": {"list": [1, 2]}})", "1"},
        {R"({"CD_blob": {"data": "<zz>"}})", "1"},
        {R"({"CD_tag": {"string": "fine"}})", "'NaN'"},
        {R"({"CD_tag": {"string": "fine"}})", "1e300"},
    };
    int n = 0;
    for (const auto& [fields, modified] : rows)
        server.value("INSERT INTO tinctura_records (container, owner, zone, name, type, fields, modified) VALUES "
                     "('tinctura.default', '__defaultOwner__', 'DataModel', 'bad" + std::to_string(n++) +
                     "', 'CD_Item', $$" + fields + "$$, " + modified + ")");
    const auto before = server.value("SELECT string_agg(fields || modified, '|' ORDER BY name) FROM tinctura_records");

    auto listing = query(*db, 0);
    ASSERT_FALSE(listing.error);
    ASSERT_EQ(listing.records.size(), std::size(rows) + 1);
    for (const auto& r : listing.records) {
        if (r.recordID().recordName == "good") {
            EXPECT_EQ(r, record("good", 5));
            continue;
        }
        EXPECT_TRUE(r.fields().empty()) << r.recordID().recordName;
        EXPECT_FALSE(r.modificationDate()) << r.recordID().recordName;
    }
    auto op = std::make_shared<kit::FetchRecordZoneChangesOperation>(zone, std::nullopt);
    std::promise<void> done;
    std::size_t withoutFields = 0;
    op->recordChangedBlock = [&](const Record& r) { withoutFields += r.fields().empty(); };
    op->fetchRecordZoneChangesCompletionBlock = [&](auto, auto) { done.set_value(); };
    db->addOperation(op);
    done.get_future().get();
    EXPECT_EQ(withoutFields, std::size(rows));
    EXPECT_EQ(server.value("SELECT string_agg(fields || modified, '|' ORDER BY name) FROM tinctura_records"), before);
}

// A name the server cannot hold is refused alone: the rest of the request goes through.
TEST_F(PostgresZoneTest, RefusesARecordWhoseNameTheServerCannotHoldAndSavesTheRest) {
    std::string random(1 << 20, 'x');
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>('a' + (i * 7919 + i / 13) % 26);
    const std::string badNames[] = {std::string("nul\0inside", 10), "latin1 \xE9t\xE9", "cut \xE2\x82", random};
    ASSERT_FALSE(modify(*db, {record("doomed", 1)}));

    std::vector<Record> batch;
    for (int i = 0; i < 50; ++i) batch.push_back(record("ok" + std::to_string(i), 2));
    for (const auto& name : badNames) batch.push_back(record(name, 2));
    Record badZone("CD_Item", RecordID{"elsewhere", RecordZoneID{std::string("zone\0x", 6)}});
    batch.push_back(badZone);
    std::vector<RecordID> toDelete{RecordID{"doomed", zone}};
    for (const auto& name : badNames) toDelete.push_back(RecordID{name, zone});

    auto op = std::make_shared<kit::ModifyRecordsOperation>(batch, toDelete);
    std::promise<void> done;
    std::size_t saved = 0, deleted = 0;
    std::optional<kit::StoreError> error;
    op->modifyRecordsCompletionBlock = [&](auto s, auto d, auto e) {
        saved = s ? s->size() : 0;
        deleted = d ? d->size() : 0;
        error = e;
        done.set_value();
    };
    db->addOperation(op);
    done.get_future().get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kit::CloudErrorCode::partialFailure);
    EXPECT_NE(error->userInfo.find("(a name of 1048576 bytes): Record name not valid"), std::string::npos);
    EXPECT_NE(error->userInfo.find("elsewhere: Zone name not valid"), std::string::npos);
    EXPECT_EQ(saved, 50u);
    EXPECT_EQ(deleted, toDelete.size());
    EXPECT_EQ(server.value("SELECT count(*) FROM tinctura_records"), "50");

    // Zones of such names neither exist nor can be made; reading one is no error of the server's.
    auto zoneError = modifyZones(*db, {{badZone.recordID().zoneID}});
    ASSERT_TRUE(zoneError);
    EXPECT_EQ(zoneError->code, kit::CloudErrorCode::partialFailure);
    auto changed = std::make_shared<kit::FetchRecordZoneChangesOperation>(badZone.recordID().zoneID, std::nullopt);
    std::promise<std::optional<kit::StoreError>> fetched;
    changed->fetchRecordZoneChangesCompletionBlock = [&](auto, auto e) { fetched.set_value(e); };
    db->addOperation(changed);
    EXPECT_FALSE(fetched.get_future().get());
}

TEST(PostgresCloudDatabase, SeesNothingOfAnotherUsersDatabase) {
    cloudtest::Database mine, theirs;
    SKIP_WITHOUT_SERVER(mine);
    auto a = open(mine);
    auto b = open(theirs);
    ASSERT_FALSE(modifyZones(*a, {{zone}}));
    ASSERT_FALSE(modify(*a, {record("private", 1)}));
    std::promise<std::optional<std::vector<kit::RecordZone>>> zones;
    b->fetchAllRecordZones([&](auto list, auto) { zones.set_value(list); });
    auto seen = zones.get_future().get();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->empty());
    EXPECT_TRUE(changes(*b, std::nullopt).changed.empty());
}

TEST_F(PostgresZoneTest, AConnectionDroppedDuringASaveLeavesAllOrNothing) {
    std::vector<Record> many;
    for (int i = 0; i < 20000; ++i) many.push_back(record("n" + std::to_string(i), 1));
    auto op = std::make_shared<kit::ModifyRecordsOperation>(many, std::vector<RecordID>{});
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db->addOperation(op);
    auto result = done.get_future();
    // The server ends the session under way, as a crash or a network cut would.
    while (result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        cloudtest::admin(cloudtest::serverString(), "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                                    "datname = '" + server.name() + "' AND pid <> pg_backend_pid()");
    const auto error = result.get();
    const auto count = server.value("SELECT count(*) FROM tinctura_records");
    if (error) EXPECT_EQ(count, "0") << error->text();
    else EXPECT_EQ(count, "20000");
    // The next call connects again.
    EXPECT_FALSE(modify(*db, {record("after", 2)}));
}

TEST(PostgresCloudDatabase, ARefusedLoginIsNotTriedAgainUntilTheSettingsChange) {
    struct Role {
        std::string name = "late_" + std::to_string(getpid());
        ~Role() { cloudtest::admin(cloudtest::serverString(), "DROP ROLE IF EXISTS " + name); }
    } role;
    cloudtest::Database server;
    SKIP_WITHOUT_SERVER(server);
    const auto settings = server.connectionString() + " user=" + role.name;
    auto db = std::make_shared<kit::PostgresCloudDatabase>(settings, "tinctura.default");
    auto refused = modifyZones(*db, {{zone}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, kit::CloudErrorCode::notAuthenticated);
    ASSERT_TRUE(cloudtest::admin(cloudtest::serverString(), "CREATE ROLE " + role.name + " LOGIN SUPERUSER"));
    refused = modifyZones(*db, {{zone}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, kit::CloudErrorCode::notAuthenticated);
    // Settings given anew (another database object, as a changed setting or the next start makes) log in.
    EXPECT_FALSE(modifyZones(*std::make_shared<kit::PostgresCloudDatabase>(settings, "tinctura.default"), {{zone}}));
}

TEST(CloudConfiguration, ComesFromTheEnvironmentOrAPrivateFileAndNeverHoldsAPassword) {
    kit::TemporaryDataDir dir;
    unsetenv(kit::CloudConfiguration::environmentVariable);
    EXPECT_FALSE(kit::CloudConfiguration::connectionString());
    EXPECT_TRUE(kit::CloudConfiguration::save("host=db.example.org dbname=anna password=secret"));
    const auto keyPassphrase = kit::CloudConfiguration::save("host=db.example.org sslkey=/k.key sslpassword=secret");
    ASSERT_TRUE(keyPassphrase);
    EXPECT_NE(keyPassphrase->find("postgresql.key"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kit::CloudConfiguration::file()));
    EXPECT_TRUE(kit::CloudConfiguration::save("host=db.example.org dbname='unclosed"));
    ASSERT_FALSE(kit::CloudConfiguration::save("postgresql://anna@db.example.org/anna?sslmode=verify-full"));
    struct stat st {};
    ASSERT_EQ(stat(kit::CloudConfiguration::file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(kit::CloudConfiguration::connectionString(), "postgresql://anna@db.example.org/anna?sslmode=verify-full");

    setenv(kit::CloudConfiguration::environmentVariable, "host=other dbname=anna", 1);
    EXPECT_EQ(kit::CloudConfiguration::connectionString(), "host=other dbname=anna");
    setenv(kit::CloudConfiguration::environmentVariable, "postgresql://anna:secret@other/anna", 1);
    std::string problem;
    EXPECT_FALSE(kit::CloudConfiguration::connectionString(&problem));
    EXPECT_NE(problem.find("password"), std::string::npos);
    setenv(kit::CloudConfiguration::environmentVariable, "postgresql://anna@other/anna?sslpassword=secret", 1);
    EXPECT_FALSE(kit::CloudConfiguration::connectionString(&problem));
    EXPECT_NE(problem.find("sslpassword"), std::string::npos);
    unsetenv(kit::CloudConfiguration::environmentVariable);
    ASSERT_FALSE(kit::CloudConfiguration::save(""));
    EXPECT_FALSE(kit::CloudConfiguration::connectionString());
}

} // namespace
