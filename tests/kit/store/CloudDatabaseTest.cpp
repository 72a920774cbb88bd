/*
 * These tests exercise the cloud record database behind store mirroring: a SQLite-backed local
 * database, a fault-injecting double, record field encoding and name checks, and the mirror that
 * sends store rows up as CD_ records and takes cloud changes back. Each test drives an operation
 * by adding it to a database and then blocking on a std::promise that the operation's completion
 * block fulfils. Paged listings follow each returned cursor with a new query until a page comes
 * back without one. Mirror tests wait for the background sync before they read the cloud's
 * records.
 */
#include "kit/store/CloudDatabaseDouble.h"
#include "kit/store/CloudMirror.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/LocalCloudDatabase.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/ObjectStoreContainer.h"
#include "kit/base/Console.h"
#include "kit/store/Paths.h"
#include "kit/store/SqliteDatabase.h"
#include "kit/runtime/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>
#include <thread>

namespace {

// Holds what one query operation reports: names in the order recordFetchedBlock delivered them,
// the cursor and error from the completion block, and whether completion ran on the thread that
// added the operation.
struct Page {
    std::vector<std::string> names;
    std::optional<kit::QueryCursor> cursor;
    std::optional<kit::StoreError> error;
    bool onCallerThread = false;
};

// Blocks until the completion block fires. The blocks capture page and done by reference, which
// holds only because the function waits on the future before returning, so both locals outlive
// every callback. Names delivered before completion are in the returned page.
Page queryPage(kit::CloudDatabase& db, std::shared_ptr<kit::QueryOperation> op) {
    Page page;
    std::promise<void> done;
    // Captured here so the completion block can compare it with the thread it runs on.
    const auto caller = std::this_thread::get_id();
    op->recordFetchedBlock = [&](const kit::Record& r) { page.names.push_back(r.recordID().recordName); };
    op->queryCompletionBlock = [&](auto cursor, auto error) {
        page.cursor = cursor;
        page.error = error;
        page.onCallerThread = std::this_thread::get_id() == caller;
        // Fulfilling the promise is the last step, because the waiting caller may return and
        // destroy page as soon as it is set.
        done.set_value();
    };
    db.addOperation(op);
    done.get_future().get();
    return page;
}

// Builds a record with a string, a 64-bit integer and a string list. The default type CD_Item is
// the type the queries here ask for.
kit::Record record(const std::string& zone, const std::string& name, const std::string& type = "CD_Item") {
    kit::Record r(type, kit::RecordID{name, kit::RecordZoneID{zone}});
    r.set("CD_tag", std::string("custom"));
    r.set("CD_id", std::int64_t{42});
    // One list item holds a comma and the other holds double quotes, so the encoding must keep
    // items apart without being fooled by either character.
    r.set("CD_colors", std::vector<std::string>{"A,B", "\"q\""});
    return r;
}

TEST(LocalCloudDatabase, KeepsRecordsWithTypedFieldsAndPagesThemWithCursors) {
    kit::TemporaryDataDir dir;
    std::optional<kit::StoreError> error;
    auto path = (dir.path() / "cloud.sqlite").string();
    {
        auto db = kit::LocalCloudDatabase::open(path, "c1", error);
        ASSERT_TRUE(db);
        auto op = std::make_shared<kit::ModifyRecordZonesOperation>(
            std::vector<kit::RecordZone>{{kit::RecordZoneID{"Z"}}}, std::vector<kit::RecordZoneID>{});
        std::promise<void> zoneDone;
        op->modifyRecordZonesCompletionBlock = [&](auto, auto, auto) { zoneDone.set_value(); };
        db->addOperation(op);
        zoneDone.get_future().get();
        std::vector<kit::Record> five;
        // Creates r0 to r4, all in zone Z and all saved in one operation.
        for (int i = 0; i < 5; ++i) five.push_back(record("Z", "r" + std::to_string(i)));
        auto save = std::make_shared<kit::ModifyRecordsOperation>(five, std::vector<kit::RecordID>{});
        std::promise<void> saved;
        save->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { EXPECT_FALSE(e); saved.set_value(); };
        db->addOperation(save);
        saved.get_future().get();
    }
    // Opening fails into error and returns null; this reopen is not checked, and later lines
    // dereference db.
    auto db = kit::LocalCloudDatabase::open(path, "c1", error);  // reopened: the file keeps everything
    auto first = std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
    first->zoneID = kit::RecordZoneID{"Z"};
    first->resultsLimit = 2;
    // With a limit of 2, the pages hold r0 and r1, then r2 and r3, then r4, and the loop ends when
    // a page returns no cursor.
    auto page = queryPage(*db, first);
    // Completion comes off the caller's thread, which is why queryPage has to block on a future.
    EXPECT_FALSE(page.onCallerThread);
    std::vector<std::string> all = page.names;
    while (page.cursor) {
        // The continuation is built from the cursor alone; only the limit is set again.
        auto next = std::make_shared<kit::QueryOperation>(*page.cursor);
        next->resultsLimit = 2;
        page = queryPage(*db, next);
        all.insert(all.end(), page.names.begin(), page.names.end());
    }
    EXPECT_EQ(all, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));

    // Container c2 shares the file with c1 but sees none of its zones. The list comes back present
    // and empty, not absent.
    auto other = kit::LocalCloudDatabase::open(path, "c2", error);  // another container sees nothing
    std::promise<std::optional<std::vector<kit::RecordZone>>> zones;
    other->fetchAllRecordZones([&](auto list, auto) { zones.set_value(list); });
    auto list = zones.get_future().get();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
}

// Returns the operation's error, or nullopt when every save and deletion went through.
std::optional<kit::StoreError> modify(kit::CloudDatabase& db, std::vector<kit::Record> save, std::vector<kit::RecordID> remove) {
    auto op = std::make_shared<kit::ModifyRecordsOperation>(std::move(save), std::move(remove));
    std::promise<std::optional<kit::StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

// A listing of many pages reads each record once, whatever the number of pages; and records deleted from a page
// already listed move none of the others out of the pages still to come.
TEST(LocalCloudDatabase, AListingReadsEachRecordOnceAndLosesNoneToDeletionsBetweenPages) {
    kit::TemporaryDataDir dir;
    std::optional<kit::StoreError> error;
    auto db = kit::LocalCloudDatabase::open((dir.path() / "cloud.sqlite").string(), "c1", error);
    ASSERT_TRUE(db);
    auto zoneOp = std::make_shared<kit::ModifyRecordZonesOperation>(
        std::vector<kit::RecordZone>{{kit::RecordZoneID{"Z"}}}, std::vector<kit::RecordZoneID>{});
    std::promise<void> zoneDone;
    zoneOp->modifyRecordZonesCompletionBlock = [&](auto, auto, auto) { zoneDone.set_value(); };
    db->addOperation(zoneOp);
    zoneDone.get_future().get();
    // Each of the 1000 CD_Item records is paired with a CD_Other record in the same zone, so a
    // listing of CD_Item has to pass over 1000 rows of another type.
    constexpr int count = 1000;
    std::vector<kit::Record> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(record("Z", "r" + std::to_string(i)));
        records.push_back(record("Z", "other" + std::to_string(i), "CD_Other"));
    }
    ASSERT_FALSE(modify(*db, records, {}));

    // Runs one listing at the database's default page size and calls betweenPages with the number
    // of pages read so far before fetching the next one. Requiring more than three pages means
    // 1000 records must not fit in three.
    const auto list = [&](const std::function<void(int)>& betweenPages) {
        std::vector<std::string> names;
        auto op = std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
        op->zoneID = kit::RecordZoneID{"Z"};
        auto page = queryPage(*db, op);
        int pages = 1;
        names = page.names;
        // Stops at the first error as well as at the last page; the check after the loop then
        // fails if an error ended it.
        while (page.cursor && !page.error) {
            betweenPages(pages);
            page = queryPage(*db, std::make_shared<kit::QueryOperation>(*page.cursor));
            names.insert(names.end(), page.names.begin(), page.names.end());
            ++pages;
        }
        EXPECT_FALSE(page.error);
        EXPECT_GT(pages, 3);
        return names;
    };
    // The read counter's difference is exactly 1000, so each CD_Item record counts once and the
    // CD_Other rows add nothing.
    const auto before = db->recordsRead();
    auto names = list([](int) {});
    EXPECT_EQ(names.size(), std::size_t(count));
    // Names come back in insertion order, from r0 through r999.
    EXPECT_EQ(names.front(), "r0");
    EXPECT_EQ(names.back(), "r" + std::to_string(count - 1));
    EXPECT_EQ(db->recordsRead() - before, std::size_t(count));

    std::vector<kit::RecordID> firstTen;
    for (int i = 0; i < 10; ++i) firstTen.push_back(kit::RecordID{"r" + std::to_string(i), kit::RecordZoneID{"Z"}});
    // After the first page is read, r0 to r9 are deleted before the cursor is followed.
    names = list([&](int pages) {
        if (pages == 1) {
            ASSERT_FALSE(modify(*db, {}, firstTen));
        }
    });
    // A set no smaller than the list proves that no name was listed twice.
    const std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size());
    // Every record from r10 on must still appear; the deleted ones may or may not.
    for (int i = 10; i < count; ++i) EXPECT_TRUE(listed.count("r" + std::to_string(i))) << i;
}

// A machine's sync on the stand-in, the first and a start's, reads each record there once: the listing is the
// only read, and its pages are read apart.
TEST(LocalCloudDatabase, ASyncReadsEachRecordThereOnce) {
    kit::TemporaryDataDir dir;
    std::optional<kit::StoreError> error;
    auto db = kit::LocalCloudDatabase::open((dir.path() / "cloud.sqlite").string(), "c", error);
    ASSERT_TRUE(db);
    // One entity, Item, with a single string attribute, tag.
    const kit::ObjectModel model{"M", {{"Item", {{"tag", kit::AttributeType::String}}}}};
    std::shared_ptr<kit::ObjectStore> store = kit::ObjectStore::open((dir.path() / "M.sqlite").string(), model, {}, error);
    ASSERT_TRUE(store);
    constexpr int count = 1000;
    std::vector<kit::RowChange> changes;
    for (int i = 0; i < count; ++i)
        changes.push_back({kit::RowChange::Kind::Insert, &model.entities[0], 0, {"colour " + std::to_string(i)}, {}});
    ASSERT_FALSE(store->commit(changes));
    // Each pass builds a fresh mirror on the same store and database. The first pass is the first
    // sync and the second is a new start's sync, and each must read exactly 1000 records.
    for (const char* sync : {"the first sync", "a start's sync"}) {
        kit::CloudMirror mirror(store, kit::CloudContainer("c", db), "M");
        const auto before = db->recordsRead();
        ASSERT_FALSE(mirror.exportChanges()) << sync;
        ASSERT_FALSE(mirror.importChanges()) << sync;
        EXPECT_EQ(db->recordsRead() - before, std::size_t(count)) << sync;
    }
    // After both syncs the store has nothing left to export.
    EXPECT_TRUE(store->rowsToExport(model.entities[0]).empty());
}

// A file of an earlier version, which kept no deletions, opens with its records; from then on a deletion made
// through it keeps out every copy no later than it, and the sender hears of the deletion with its time.
TEST(LocalCloudDatabase, AFileOfAnEarlierVersionOpensWithItsRecordsAndKeepsDeletionsFromThenOn) {
    kit::TemporaryDataDir dir;
    const auto path = (dir.path() / "cloud.sqlite").string();
    {
        std::optional<kit::sqlite::Error> error;
        auto raw = kit::sqlite::Database::open(path, error);
        ASSERT_TRUE(raw);
        // Builds the earlier schema by hand: zones, records and identity tables, with no table for
        // deletions, holding one record named kept with modification time 100.
        ASSERT_FALSE(raw->exec(
            "CREATE TABLE zones (seq INTEGER PRIMARY KEY AUTOINCREMENT, container TEXT NOT NULL, owner TEXT NOT NULL, "
            "zone TEXT NOT NULL, UNIQUE (container, owner, zone));"
            "CREATE TABLE records (seq INTEGER PRIMARY KEY AUTOINCREMENT, container TEXT NOT NULL, owner TEXT NOT NULL, "
            "zone TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL, fields TEXT NOT NULL, modified REAL, UNIQUE "
            "(container, owner, zone, name));"
            "CREATE TABLE identity (id TEXT NOT NULL); INSERT INTO identity VALUES ('earlier');"
            "INSERT INTO zones (container, owner, zone) VALUES ('c1', '__defaultOwner__', 'Z');"
            "INSERT INTO records (container, owner, zone, name, type, fields, modified) VALUES ('c1', "
            "'__defaultOwner__', 'Z', 'kept', 'CD_Item', '{\"CD_tag\":{\"string\":\"old\"}}', 100)"));
    }
    std::optional<kit::StoreError> error;
    auto db = kit::LocalCloudDatabase::open(path, "c1", error);
    // gtest evaluates the streamed error text only when the assertion fails, which is also the
    // only case in which error is set.
    ASSERT_TRUE(db) << error->text();
    auto op = std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
    op->zoneID = kit::RecordZoneID{"Z"};
    EXPECT_EQ(queryPage(*db, op).names, std::vector<std::string>{"kept"});

    const kit::RecordID id{"kept", kit::RecordZoneID{"Z"}};
    auto remove = std::make_shared<kit::ModifyRecordsOperation>(std::vector<kit::Record>{}, std::vector<kit::RecordID>{id});
    // The deletion applies only if the record's time is not later than 200. The kept record's time
    // is 100, so it goes, and the completion lists its id as deleted.
    remove->deleteOnlyIfNotLaterThan.emplace(id, kit::CloudDate{200});
    std::promise<void> removed;
    remove->modifyRecordsCompletionBlock = [&](auto, auto deleted, auto e) {
        EXPECT_FALSE(e);
        EXPECT_EQ(deleted, std::vector<kit::RecordID>{id});
        removed.set_value();
    };
    db->addOperation(remove);
    removed.get_future().get();

    // Saves a copy of kept stamped with the given time, and returns how many records the save
    // reported as saved together with any deletion time that serverRecordDeletedBlock passed back.
    const auto saveAt = [&](double time) {
        auto copy = record("Z", "kept");
        copy.setModificationDate(kit::CloudDate{time});
        auto save = std::make_shared<kit::ModifyRecordsOperation>(std::vector<kit::Record>{copy}, std::vector<kit::RecordID>{});
        std::optional<double> deletedAt;
        std::size_t saved = 0;
        save->serverRecordDeletedBlock = [&](const kit::RecordID&, kit::CloudDate at) { deletedAt = at.secondsSince1970; };
        std::promise<void> done;
        save->modifyRecordsCompletionBlock = [&](auto s, auto, auto e) {
            EXPECT_FALSE(e);
            saved = s ? s->size() : 0;
            done.set_value();
        };
        db->addOperation(save);
        done.get_future().get();
        return std::pair{saved, deletedAt};
    };
    // The copies at 150 and 200 are no later than the deletion at 200, so neither is saved and
    // each hears the deletion's time, 200. The copy at 250 is later, so it is saved and no
    // deletion is reported.
    EXPECT_EQ(saveAt(150), (std::pair<std::size_t, std::optional<double>>{0, 200.0}));
    EXPECT_EQ(saveAt(200), (std::pair<std::size_t, std::optional<double>>{0, 200.0}));
    EXPECT_EQ(saveAt(250), (std::pair<std::size_t, std::optional<double>>{1, std::nullopt}));
    // The later copy undid the deletion: an older one is taken again too, as the stand-in takes every save.
    EXPECT_EQ(saveAt(220), (std::pair<std::size_t, std::optional<double>>{1, std::nullopt}));
}

// Each value kind has its own text form. The date 86400.5 prints as whole seconds one day past the
// epoch, and quotes inside list items are escaped with a backslash.
TEST(CloudRecord, DescribesEachValueKind) {
    EXPECT_EQ(kit::description(std::string("FF4050")), "FF4050");
    EXPECT_EQ(kit::description(std::int64_t{-12}), "-12");
    EXPECT_EQ(kit::description(0.555), "0.555");
    EXPECT_EQ(kit::description(kit::CloudDate{86400.5}), "1970-01-02T00:00:00Z");
    EXPECT_EQ(kit::description(kit::CloudData{"\x01\xff"}), "<01ff>");
    EXPECT_EQ(kit::description(std::vector<std::string>{"a\"b", "c"}), "[\"a\\\"b\",\"c\"]");
}

// The double holds three records in Z and an empty zone Y, and serves pages of two.
TEST(CloudDatabaseDouble, InjectsFaultsPerCallAndPageAndReportsPartialZoneDeletion) {
    auto db = kit::CloudDatabaseDouble::make();
    for (int i = 0; i < 3; ++i) db->addRecord(record("Z", "r" + std::to_string(i)));
    db->addZone("Y");
    db->setPageSize(2);
    // With this fault set for CD_Item, the first page still arrives with two names and a cursor,
    // and the second page fails with the fault's description.
    db->injectFault(kit::CloudDatabaseDouble::Call::QueryPage, kit::cloudError(3, "offline"), "CD_Item", 1);
    auto op = std::make_shared<kit::QueryOperation>(kit::Query{"CD_Item"});
    op->zoneID = kit::RecordZoneID{"Z"};
    auto first = queryPage(*db, op);
    EXPECT_EQ(first.names.size(), 2u);
    ASSERT_TRUE(first.cursor);
    auto second = queryPage(*db, std::make_shared<kit::QueryOperation>(*first.cursor));
    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->description, "offline");

    // Deleting Z and Y together while Y's deletion is faulted removes Z, keeps Y, and reports
    // partialFailure for the operation as a whole.
    db->injectFault(kit::CloudDatabaseDouble::Call::ZoneDelete, kit::cloudError(1, "busy"), "Y");
    auto del = std::make_shared<kit::ModifyRecordZonesOperation>(
        std::vector<kit::RecordZone>{}, std::vector<kit::RecordZoneID>{{"Z"}, {"Y"}});
    std::promise<std::optional<kit::StoreError>> done;
    del->modifyRecordZonesCompletionBlock = [&](auto, auto, auto e) { done.set_value(e); };
    db->addOperation(del);
    auto error = done.get_future().get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kit::CloudErrorCode::partialFailure);
    EXPECT_EQ(db->zoneIDs(), (std::vector<kit::RecordZoneID>{{"Y"}}));

    // With the Absent answer, fetchAllRecordZones reports neither a list nor an error, unlike the
    // empty list a container without zones returns.
    db->setZoneListAnswer(kit::CloudDatabaseDouble::ZoneListAnswer::Absent);
    std::promise<bool> absent;
    db->fetchAllRecordZones([&](auto list, auto e) { absent.set_value(!list && !e); });
    EXPECT_TRUE(absent.get_future().get());
}

TEST(CloudMirror, SavesGoOutAsCdRecordsAndCloudChangesShowOnlyAtThePin) {
    kit::TemporaryDataDir dir;
    auto cloudDb = kit::CloudDatabaseDouble::make();
    kit::CloudContainer cloud("c", cloudDb);
    using T = kit::AttributeType;
    kit::ObjectModel model{"M", {{"Item", {{"tag", T::String, true}, {"flag", T::Bool}, {"colors", T::StringArray}}}}};
    kit::CloudPersistentContainer container("M", model, dir.path().string(), cloud);
    container.loadPersistentStores({});
    auto& context = *container.viewContext();
    auto item = context.insert("Item");
    item->setString("tag", "custom");
    item->setBool("flag", true);
    item->setStrings("colors", {"x"});
    ASSERT_FALSE(context.save());
    // The cloud is read only after the background upload has finished.
    context.waitForCloudSync();  // the save goes up in the background

    auto records = cloudDb->records("M", "CD_Item");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*records[0].value("CD_tag"), kit::RecordValue(std::string("custom")));
    // The bool attribute goes out as the integer 1 under a CD_-prefixed field.
    EXPECT_EQ(*records[0].value("CD_flag"), kit::RecordValue(std::int64_t{1}));

    // Another device adds one record and deletes ours.
    cloudDb->addRecord(record("M", "from-elsewhere"));
    auto remove = std::make_shared<kit::ModifyRecordsOperation>(std::vector<kit::Record>{},
                                                                std::vector<kit::RecordID>{records[0].recordID()});
    std::promise<void> removed;
    remove->modifyRecordsCompletionBlock = [&](auto, auto, auto) { removed.set_value(); };
    cloudDb->addOperation(remove);
    removed.get_future().get();

    EXPECT_EQ(context.fetch(kit::FetchRequest("Item")).size(), 1u);  // stable until the pin
    // Setting the generation to the current token moves the pin forward, so the fetch now sees the
    // cloud's changes: the record from elsewhere in place of ours.
    ASSERT_FALSE(context.setQueryGenerationFromToken(context.currentQueryGenerationToken()));
    auto now = context.fetch(kit::FetchRequest("Item"));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->string("tag"), "custom");
    // The new row's values come from the record helper, including both list items with their comma
    // and quotes intact.
    EXPECT_EQ(now[0]->strings("colors"), (std::vector<std::string>{"A,B", "\"q\""}));
    EXPECT_TRUE(item->isDeleted());
}

} // namespace

namespace {

// A store of items with a text "tag", mirrored to an in-memory cloud database.
struct TaggedItems {
    // Members initialise in declaration order, so dir and cloudDb exist before the container,
    // which uses both, is built.
    kit::TemporaryDataDir dir;
    std::shared_ptr<kit::CloudDatabaseDouble> cloudDb = kit::CloudDatabaseDouble::make();
    kit::CloudPersistentContainer container{"M", {"M", {{"Item", {{"tag", kit::AttributeType::String}}}}},
                                            dir.path().string(), kit::CloudContainer("c", cloudDb)};
    // Stores are loaded in the constructor, so each test starts with a ready view context.
    TaggedItems() { container.loadPersistentStores({}); }
};

// The save fault makes the cloud refuse the upload, but the local save still succeeds and is
// logged as postponed.
TEST(CloudMirror, ALocalSaveStandsWhenTheCloudFailsAndGoesOutLater) {
    TaggedItems items;
    auto& cloudDb = items.cloudDb;
    auto& context = *items.container.viewContext();
    cloudDb->injectFault(kit::CloudDatabaseDouble::Call::RecordSave, kit::cloudError(3, "offline"));
    kit::ConsoleCapture console;
    context.insert("Item")->setString("tag", "first");
    EXPECT_FALSE(context.save());
    context.waitForCloudSync();
    // The main queue is drained before the console check, so work queued there during the failed
    // sync has run.
    kit::RunLoop::main().drainMainQueue();
    EXPECT_TRUE(console.contains("Cloud mirroring postponed"));
    EXPECT_TRUE(cloudDb->records("M", "CD_Item").empty());
    // Once the fault is cleared, the next sync carries the postponed first row together with the
    // second.
    cloudDb->clearFaults();
    context.insert("Item")->setString("tag", "second");
    EXPECT_FALSE(context.save());
    context.waitForCloudSync();
    EXPECT_EQ(cloudDb->records("M", "CD_Item").size(), 2u);
    EXPECT_EQ(context.fetch(kit::FetchRequest("Item")).size(), 2u);
}

// A store whose kept cloud name was damaged still sends the record: under a new name, as no server takes it.
TEST(CloudMirror, AStoredNameNoServerWouldTakeIsReplacedWhenTheRecordGoesOut) {
    TaggedItems items;
    auto& context = *items.container.viewContext();
    auto item = context.insert("Item");
    item->setString("tag", "first");
    ASSERT_FALSE(context.save());
    context.waitForCloudSync();
    {
        std::optional<kit::sqlite::Error> e;
        auto store = kit::sqlite::Database::open((items.dir.path() / "M.sqlite").string(), e);
        ASSERT_TRUE(store);
        // Overwrites the stored cloud name of every Item row with a value the test expects no
        // server to accept.
        ASSERT_FALSE(store->exec("UPDATE \"Item\" SET _cloud_name = CAST(x'62ff00' AS TEXT)"));
    }
    for (const char* tag : {"second", "third"}) {
        item->setString("tag", tag);
        ASSERT_FALSE(context.save());
        context.waitForCloudSync();
    }
    auto records = items.cloudDb->records("M", "CD_Item");
    ASSERT_EQ(records.size(), 2u);  // the first copy, which the store no longer names, and the repaired one
    // Every record sent has a name the validity check accepts, including the copy sent under a
    // replacement name.
    for (const auto& r : records) EXPECT_TRUE(kit::isValidCloudName(r.recordID().recordName));
    // The replacement copy comes second in the double's order and carries the last tag saved.
    EXPECT_EQ(*records[1].value("CD_tag"), kit::RecordValue(std::string("third")));
}

TEST(CloudRecord, NamesAServerCanHoldAreShortUtf8WithoutNul) {
    // The length limit is 255 bytes: 255 passes, 256 fails, and an empty name fails too.
    const std::pair<std::string, bool> cases[] = {
        {"4A1F7C2E-0B6D-4E8A-9C3F-2D7B5E1A6F90", true},
        {"Fa\xC3\xA7" "ade \xE2\x82\xAC \xF0\x9F\x8E\xA8", true},
        {std::string(255, 'n'), true},
        {"", false},
        {std::string(256, 'n'), false},
        {std::string("a\0b", 3), false},
        {"caf\xE9", false},                  // Latin-1
        {"cut \xE2\x82", false},             // a sequence cut short
        {"\xC0\xAF", false},                 // an overlong slash
        {"\xED\xA0\x80", false},             // a lone surrogate
        {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
    };
    // A failing case prints its name, so the message shows which input disagreed.
    for (const auto& [name, valid] : cases) EXPECT_EQ(kit::isValidCloudName(name), valid) << name;
}

// Every value kind must survive an encode and decode round trip, and any malformed text must
// decode to nullopt rather than to a partial map.
TEST(CloudRecord, FieldsThatCannotBeReadDecodeToNothing) {
    kit::Record r("T", kit::RecordID{"n", {"Z"}});
    r.set("text", std::string("say \"hi\"\n"));
    r.set("int", std::int64_t{-7});
    r.set("real", 0.25);
    r.set("date", kit::CloudDate{1.7e9});
    // The explicit length of 2 keeps the leading NUL byte in the data.
    r.set("data", kit::CloudData{std::string("\0\xff", 2)});
    r.set("list", std::vector<std::string>{"a", ""});
    EXPECT_EQ(kit::decodeFields(kit::encodeFields(r.fields())), r.fields());
    // These inputs cover text that is not an object, a bare value, an empty or extra-keyed kind
    // object, a fractional or overflowing integer, an infinite double, an out-of-range or textual
    // date, bad or odd-length hex, a non-string list item, and an unknown kind.
    for (const char* text : {"not json", "[]", R"({"k": "bare"})", R"({"k": {}})", R"({"k": {"int": 1, "x": 2}})",
                             R"({"k": {"int": 1.5}})", R"({"k": {"int": 18446744073709551615}})",
                             R"({"k": {"double": 1e999}})", R"({"k": {"date": 1e300}})", R"({"k": {"date": "now"}})",
                             R"({"k": {"data": "<0g>"}})", R"({"k": {"data": "<0>"}})", R"({"k": {"list": [1]}})",
                             R"({"k": {"colour": "red"}})"})
        EXPECT_FALSE(kit::decodeFields(text)) << text;
    // An empty object decodes to an empty map, which is distinct from the nullopt returned for the
    // failures above.
    EXPECT_EQ(kit::decodeFields("{}"), (std::map<std::string, kit::RecordValue>{}));
}

} // namespace
