/*
 * Tests the object store: a PersistentContainer opens a SQLite file named after the model in a
 * data folder, and its view context holds inserts, edits and deletes as pending changes until
 * save, while fetches read only saved rows. The fixture reopens the container to check that data
 * survives, and setAsideStore() reports a file that was moved aside or copied instead of used.
 * Other tests open ObjectStore directly, or change the file with raw SQLite connections, to check
 * migration of older files, the bookkeeping for cloud sync (tombstones, change times, rows marked
 * for sending), and the detection of writes made by another program. FullDisk and ReadOnlyFolder
 * give real full and read-only folders; tests that need them skip when run without root.
 */
#include "kit/store/ManagedContext.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/ObjectStoreContainer.h"
#include "kit/store/Paths.h"
#include "kit/store/SqliteDatabase.h"
#include "kit/store/FullDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The only model the fixture uses; dropping its last attribute, colors, gives the older model in
// the migration test.
kit::ObjectModel model() {
    using T = kit::AttributeType;
    return {"Test",
            {{"Item",
              {{"tag", T::String, true},
               {"id", T::Int32, true},
               {"big", T::Int64},
               {"flag", T::Bool},
               {"power", T::Double},
               {"colors", T::StringArray}}}}};
}

// The container member is built by open() during construction, so it depends on dir being
// declared, and therefore constructed, before it.
struct StoreFixture : ::testing::Test {
    kit::TemporaryDataDir dir;
    std::unique_ptr<kit::PersistentContainer> container = open();

    std::unique_ptr<kit::PersistentContainer> open() {
        auto c = std::make_unique<kit::PersistentContainer>("Test", model(), dir.path().string());
        // Any load error fails the test at once, with the error's text.
        c->loadPersistentStores([](auto&, auto& error) { ASSERT_FALSE(error) << error->text(); });
        return c;
    }
    kit::ManagedContext& context() { return *container->viewContext(); }
    std::shared_ptr<kit::ManagedObject> insert(const std::string& tag, std::int64_t id) {
        auto o = context().insert("Item");
        o->setString("tag", tag);
        o->setInteger("id", id);
        return o;
    }
    std::vector<std::shared_ptr<kit::ManagedObject>> byTag(const std::string& tag) {
        kit::FetchRequest r("Item");
        // %@ binds the tag as text; the id fetches use %i with an int64 instead.
        r.predicate = kit::Predicate::format("tag = %@", tag);
        return context().fetch(r);
    }
};

TEST_F(StoreFixture, EveryAttributeTypeRoundTripsThroughAReopenedStore) {
    const std::vector<std::vector<std::string>> arrays = {
        {}, {""}, {"a,b", "\"quoted\"", "semi;colon"}, {"ünïcödé ✓", "日本", "line\nbreak"}, {std::string("nul\0byte", 8)}};
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        auto o = insert("t" + std::to_string(i), static_cast<std::int64_t>(i));
        // 5,000,000,000 is larger than an int32 can hold, so this shows Int64 columns keep all 64
        // bits.
        o->setInteger("big", 5'000'000'000LL);
        o->setBool("flag", i % 2 == 1);
        o->setDouble("power", 0.555);
        o->setStrings("colors", arrays[i]);
    }
    ASSERT_FALSE(context().save());
    // Assigning a new container destroys the old one, so the fetch below reads from a freshly
    // opened file.
    container = open();
    auto all = context().fetch(kit::FetchRequest("Item"));
    ASSERT_EQ(all.size(), arrays.size());
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        // The check pairs rows with arrays by index, so it relies on the fetch returning rows in
        // insert order.
        EXPECT_EQ(all[i]->strings("colors"), arrays[i]) << i;
        EXPECT_EQ(all[i]->integer("big"), 5'000'000'000LL);
        EXPECT_EQ(all[i]->boolean("flag"), i % 2 == 1);
        EXPECT_DOUBLE_EQ(all[i]->real("power"), 0.555);
    }
    EXPECT_EQ(context().insert("Item")->string("tag"), std::nullopt);  // absent until set
}

TEST_F(StoreFixture, FetchesFilterByTextAndIntegerAndSeeSavesAtOnce) {
    insert("custom", 7);
    insert("liked", 7);
    insert("custom", 8);
    // Unsaved inserts are not returned by fetches, even from the same context.
    EXPECT_TRUE(byTag("custom").empty());  // not visible before save
    ASSERT_TRUE(context().hasChanges());
    ASSERT_FALSE(context().save());
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(byTag("custom").size(), 2u);
    kit::FetchRequest r("Item");
    // Two of the three rows have id 7, one of them tagged custom, so after deleting both one
    // custom row is left.
    r.predicate = kit::Predicate::format("id = %i", std::int64_t{7});
    auto seven = context().fetch(r);
    ASSERT_EQ(seven.size(), 2u);
    context().deleteObject(seven[0]);
    context().deleteObject(seven[1]);
    ASSERT_FALSE(context().save());
    EXPECT_TRUE(context().fetch(r).empty());
    EXPECT_EQ(byTag("custom").size(), 1u);
}

TEST_F(StoreFixture, RollbackForgetsInsertsEditsAndDeletions) {
    auto kept = insert("custom", 1);
    ASSERT_FALSE(context().save());
    insert("custom", 2);
    kept->setString("tag", "changed");
    context().deleteObject(kept);
    // Rollback undoes the edit and the delete of the saved object and drops the unsaved insert.
    context().rollback();
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(kept->string("tag"), "custom");
    EXPECT_FALSE(kept->isDeleted());
    EXPECT_EQ(byTag("custom").size(), 1u);
}

TEST_F(StoreFixture, BatchDeleteWorksInTheStoreAndForgetsLoadedRecords) {
    auto a = insert("custom", 1);
    insert("other", 2);
    ASSERT_FALSE(context().save());
    // The record's edit is still pending when the batch delete runs in the store.
    a->setString("tag", "edited");  // pending edit of a record the batch delete removes
    std::size_t count = 0;
    kit::BatchDeleteRequest request{kit::FetchRequest("Item")};
    request.fetchRequest.predicate = kit::Predicate::format("id = %i", std::int64_t{1});
    ASSERT_FALSE(context().execute(request, &count));
    EXPECT_EQ(count, 1u);
    // The batch delete marks the already loaded object as deleted, so the next save does not write
    // its edit back.
    EXPECT_TRUE(a->isDeleted());
    ASSERT_FALSE(context().save());  // does not write the deleted record back
    EXPECT_EQ(context().fetch(kit::FetchRequest("Item")).size(), 1u);
}

TEST_F(StoreFixture, AFullStoreFailsTheSaveWithoutLosingWhatWasSaved) {
    for (int i = 0; i < 3; ++i) insert("custom", i);
    ASSERT_FALSE(context().save());
    // A one-page cap leaves no room for 64 strings of 4,096 bytes (262,144 bytes), so the save
    // fails.
    context().store()->setMaximumPageCount(1);
    auto big = insert("custom", 99);
    big->setStrings("colors", std::vector<std::string>(64, std::string(4096, 'x')));
    auto error = context().save();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 13);  // SQLITE_FULL
    // A failed save leaves the changes pending; they stay until the rollback.
    EXPECT_TRUE(context().hasChanges());
    context().rollback();
    container = open();
    // Reopening shows the three rows saved before the cap were kept.
    EXPECT_EQ(byTag("custom").size(), 3u);
}

TEST_F(StoreFixture, AnUnreadableStoreIsMovedAsideAndANewOneStarted) {
    // The container is closed and its log files removed before the file is overwritten, so nothing
    // else can rebuild the store.
    container.reset();
    const auto file = dir.path() / "Test.sqlite";
    std::filesystem::remove(dir.path() / "Test.sqlite-wal");
    std::filesystem::remove(dir.path() / "Test.sqlite-shm");
    { std::ofstream(file, std::ios::trunc) << std::string(8192, 'G'); }
    container = open();
    // Opening does not fail: the unreadable file is moved aside whole, with the reason recorded,
    // and a new empty store takes its place.
    ASSERT_TRUE(container->setAsideStore());
    EXPECT_EQ(container->setAsideStore()->cause, kit::SetAsideCause::unreadable);
    std::ifstream kept(container->setAsideStore()->path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(8192, 'G'));
    insert("custom", 1);
    EXPECT_FALSE(context().save());
}

TEST_F(StoreFixture, AStoreWithDamagedPagesIsMovedAsideLikeAnUnreadableOne) {
    // 23 rows of 8 strings of 400 bytes each make a file of more than 8 pages of 4,096 bytes, as
    // the size check below requires.
    for (int i = 0; i < 23; ++i) insert("custom", i)->setStrings("colors", std::vector<std::string>(8, std::string(400, 'c')));
    ASSERT_FALSE(context().save());
    container.reset();
    const auto file = dir.path() / "Test.sqlite";
    {
        // Fold the log into the file, then damage its last pages while the header stays whole.
        std::optional<kit::StoreError> error;
        // Opening and closing the store directly is what folds the log into the file (per the
        // comment above), so the damage lands in saved pages.
        auto store = kit::ObjectStore::open(file.string(), model(), {}, error);
        ASSERT_TRUE(store) << error->text();
    }
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 8u * 4096);
    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites 2 pages, starting 3 pages before the end, leaving the first page with the
        // header intact.
        damage.seekp(static_cast<std::streamoff>(size - 3 * 4096));
        damage << std::string(2 * 4096, '\x5a');
    }
    container = open();
    ASSERT_TRUE(container->setAsideStore());
    // The set-aside file has the damaged file's exact size, and the new store starts empty.
    EXPECT_EQ(std::filesystem::file_size(container->setAsideStore()->path), size);  // kept as it was
    EXPECT_TRUE(byTag("custom").empty());
    insert("custom", 1);
    EXPECT_FALSE(context().save());
    EXPECT_EQ(byTag("custom").size(), 1u);
}

// A store and its log that are hard links to a snapshot elsewhere (a backup made with links, taken while the
// app ran): the saved records are all there, read from copies of the folder's own, and the snapshot is never
// written. The names are kept aside as the links they were.
TEST_F(StoreFixture, AHardLinkedStoreAndLogAreReadFromCopiesAndNeverWritten) {
    for (int i = 0; i < 3; ++i) insert("custom", i);
    ASSERT_FALSE(context().save());
    const auto snapshot = dir.path() / "snapshot";
    std::filesystem::create_directories(snapshot);
    // The snapshot copies the file and its log only; the log's index is left behind.
    for (const char* suffix : {"", "-wal"})
        std::filesystem::copy_file(dir.path() / ("Test.sqlite" + std::string(suffix)),
                                   snapshot / ("Test.sqlite" + std::string(suffix)));
    // Unless the log has content, reading from it would not be tested.
    ASSERT_GT(std::filesystem::file_size(snapshot / "Test.sqlite-wal"), 0u);  // the saves are in the log only
    container.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dir.path() / ("Test.sqlite" + std::string(suffix)));
    // The folder's names are made second names of the snapshot files, so writing through them
    // would change the snapshot.
    for (const char* suffix : {"", "-wal"})
        std::filesystem::create_hard_link(snapshot / ("Test.sqlite" + std::string(suffix)),
                                          dir.path() / ("Test.sqlite" + std::string(suffix)));
    // Their sizes and digests.
    const auto contents = [&] {
        std::string all;
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(snapshot / ("Test.sqlite" + std::string(suffix)), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            // std::hash of the bytes stands as a digest, so any write to the snapshot changes the
            // string.
            all += std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>()(bytes)) + "; ";
        }
        return all;
    };
    const auto before = contents();

    container = open();
    ASSERT_TRUE(container->setAsideStore());
    // Hard-linked names are set aside as they were, and the store works on copies of them.
    EXPECT_EQ(container->setAsideStore()->cause, kit::SetAsideCause::hardLink);
    EXPECT_TRUE(container->setAsideStore()->copied);
    // The set-aside path still names the snapshot's file.
    EXPECT_TRUE(std::filesystem::equivalent(container->setAsideStore()->path, snapshot / "Test.sqlite"));
    EXPECT_EQ(byTag("custom").size(), 3u);
    insert("custom", 9);
    ASSERT_FALSE(context().save());
    container = open();
    // After reopening, the fourth record is there, nothing is set aside, and the store file has a
    // single name of its own.
    EXPECT_EQ(byTag("custom").size(), 4u);
    EXPECT_FALSE(container->setAsideStore());
    EXPECT_EQ(std::filesystem::hard_link_count(dir.path() / "Test.sqlite"), 1u);
    // The snapshot files, both store and log, are byte for byte as before.
    EXPECT_EQ(contents(), before);
}

// A new store starts where something else stood at the store's name: a log beside it goes with what was set
// aside, not into the new store.
TEST_F(StoreFixture, WhatStandsAtTheStoresNameIsSetAsideWithItsLog) {
    container.reset();
    const auto file = dir.path() / "Test.sqlite";
    std::filesystem::remove(file);
    // A folder stands at the store's name, with a 5-byte log file beside it.
    std::filesystem::create_directory(file);
    { std::ofstream(file.string() + "-wal") << "a log"; }
    container = open();
    ASSERT_TRUE(container->setAsideStore());
    const auto kept = container->setAsideStore()->path;
    EXPECT_EQ(container->setAsideStore()->cause, kit::SetAsideCause::folder);
    EXPECT_TRUE(std::filesystem::is_directory(kept));
    // The log was moved along with the folder, so the 5 bytes are beside the set-aside path and
    // did not go into the new store.
    EXPECT_EQ(std::filesystem::file_size(kept + "-wal"), 5u);
    insert("custom", 1);
    EXPECT_FALSE(context().save());
}

TEST_F(StoreFixture, AStoreThatCannotBeWrittenBesideIsOpenedForReadingOnly) {
    for (int i = 0; i < 3; ++i) insert("custom", i);
    ASSERT_FALSE(context().save());
    container.reset();
    // In a folder that can only be read, the log and its index cannot be made.
    const auto file = dir.path() / "Test.sqlite";
    // Without these files and with the folder read-only, the log and its index cannot be created.
    std::filesystem::remove(dir.path() / "Test.sqlite-wal");
    std::filesystem::remove(dir.path() / "Test.sqlite-shm");
    kit::testing::ReadOnlyFolder readOnly(dir.path());
    // Without root the folder is made read-only through its permissions; as root a mount is
    // needed, and the test skips when it fails.
    if (!readOnly.made()) GTEST_SKIP() << "making a folder read-only for root needs a mount";
    container = open();
    // A store that can be read is not set aside: it is opened for reading, and its three rows are
    // visible.
    EXPECT_FALSE(container->setAsideStore());
    ASSERT_TRUE(context().store());
    EXPECT_TRUE(context().store()->isReadOnly());
    EXPECT_EQ(byTag("custom").size(), 3u);
    insert("custom", 9);
    // save() returns an error here, since the store cannot be written, and the file is left in
    // place.
    EXPECT_TRUE(context().save());
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The last changes only in the log, as a crash leaves them, in a folder where the log's index cannot be made: the
// store is not shown as it stood before them. Once the folder can be written, every change is there.
TEST_F(StoreFixture, AStoreWhoseLastChangesAreInALogItCannotUseIsNotShownOlder) {
    insert("custom", 1);
    ASSERT_FALSE(context().save());
    // Reopening folds the first change into the store file, so only changes 2 and 3 remain in the
    // log.
    container = open();  // the first change is in the store file itself now
    insert("custom", 2);
    insert("custom", 3);
    ASSERT_FALSE(context().save());
    const auto crashed = dir.path() / "crashed";
    std::filesystem::create_directory(crashed);
    // Copied while the container is still open, so the log still holds the last two changes.
    for (const char* name : {"Test.sqlite", "Test.sqlite-wal"})
        std::filesystem::copy_file(dir.path() / name, crashed / name);
    // A log of more than its 32-byte header holds at least part of a change.
    ASSERT_GT(std::filesystem::file_size(crashed / "Test.sqlite-wal"), 32u);
    container.reset();
    {
        kit::testing::ReadOnlyFolder readOnly(crashed);
        if (!readOnly.made()) GTEST_SKIP() << "making a folder read-only for root needs a mount";
        kit::PersistentContainer c("Test", model(), crashed.string());
        std::optional<kit::StoreError> error;
        c.loadPersistentStores([&](auto&, auto& e) { error = e; });
        // The load fails rather than show the file without the changes in its log, and the view
        // context gets no store.
        ASSERT_TRUE(error);
        const auto log = (crashed / "Test.sqlite-wal").string();
        EXPECT_NE(error->description.find("the changes in " + log + " cannot be read"), std::string::npos)
            << error->text();
        EXPECT_FALSE(c.viewContext()->store());
    }
    // Once the read-only scope ends the folder can be written again, and all three rows are read.
    kit::PersistentContainer c("Test", model(), crashed.string());
    c.loadPersistentStores([](auto&, auto& error) { ASSERT_FALSE(error) << error->text(); });
    EXPECT_EQ(c.viewContext()->fetch(kit::FetchRequest("Item")).size(), 3u);
}

TEST(ContextWithoutStore, FetchesReportTheMissingStoreRatherThanFindNothing) {
    kit::ManagedContext context(std::make_shared<kit::ObjectModel>(model()), nullptr, nullptr);
    std::optional<kit::StoreError> error;
    // A context with no store returns an empty result with an error, so a missing store is not
    // mistaken for no matches.
    EXPECT_TRUE(context.fetch(kit::FetchRequest("Item"), error).empty());
    EXPECT_TRUE(error);
}

TEST(ObjectStoreMigration, AddsColumnsOfNewAttributesWhenAllowed) {
    kit::TemporaryDataDir dir;
    auto path = (dir.path() / "m.sqlite").string();
    auto older = model();
    older.entities[0].attributes.pop_back();
    std::optional<kit::StoreError> error;
    ASSERT_TRUE(kit::ObjectStore::open(path, older, {}, error));
    // The options' first field decides whether missing columns may be added: with false, opening
    // with the newer model fails; with true, it succeeds.
    EXPECT_FALSE(kit::ObjectStore::open(path, model(), {false, {}}, error));
    error.reset();
    EXPECT_TRUE(kit::ObjectStore::open(path, model(), {true, {}}, error));
}

} // namespace

// A file of the version before change times were kept after a send: it opens, for reading only as well,
// an unsent row and an unsent deletion keep what they had; a sent row goes out again as older than any
// change, as it did then.
TEST(ObjectStoreMigration, AFileFromBeforeChangeTimesWereKeptOpensAndKeepsUnsentTimes) {
    kit::TemporaryDataDir dir;
    const auto path = (dir.path() / "old.sqlite").string();
    const kit::ObjectModel tags{"Old", {{"Item", {{"tag", kit::AttributeType::String}}}}};
    constexpr std::int64_t unsentAt = 1'700'000'000'000;
    {
        std::optional<kit::sqlite::Error> e;
        auto db = kit::sqlite::Database::open(path, e);
        ASSERT_TRUE(db);
        // Builds the older layout by hand: a dirty column holding 0 for a sent row and a time for
        // an unsent one, tombstones without time or sent columns, and a table of cloud values.
        for (const auto* sql :
             {"PRAGMA journal_mode=WAL", "CREATE TABLE _cloud_tombstones (entity TEXT NOT NULL, name TEXT NOT NULL)",
              "CREATE TABLE _cloud_values (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
              "CREATE TABLE \"Item\" (pk INTEGER PRIMARY KEY, \"tag\" TEXT, _cloud_name TEXT, _cloud_dirty INTEGER "
              "NOT NULL DEFAULT 1)",
              "INSERT INTO \"Item\" VALUES (1, 'sent', 'n1', 0), (2, 'unsent', 'n2', 1700000000000)",
              "INSERT INTO _cloud_tombstones VALUES ('Item', 'n3')"})
            ASSERT_FALSE(db->exec(sql)) << sql;
    }
    const auto rows = [&](kit::ObjectStore& store) {
        std::optional<kit::StoreError> error;
        auto out = store.fetch(store.model().entities[0], std::nullopt, error);
        EXPECT_FALSE(error);
        return out;
    };
    std::optional<kit::StoreError> error;
    std::filesystem::remove(path + "-shm");
    // A folder at the index's name means nothing can be written beside the file, so the store
    // opens for reading only and still reads both rows.
    std::filesystem::create_directory(path + "-shm");  // nothing can be written beside it
    {
        auto readOnly = kit::ObjectStore::open(path, tags, {}, error);
        ASSERT_TRUE(readOnly) << error->text();
        EXPECT_TRUE(readOnly->isReadOnly());
        EXPECT_EQ(rows(*readOnly).size(), 2u);
    }
    std::filesystem::remove(path + "-shm");
    auto store = kit::ObjectStore::open(path, tags, {}, error);
    ASSERT_TRUE(store) << error->text();
    ASSERT_FALSE(store->isReadOnly());
    auto before = rows(*store);
    ASSERT_EQ(before.size(), 2u);
    // The sent row has no pending change time, while the unsent one keeps the time its dirty
    // column held.
    EXPECT_EQ(before[0].lastChange, 0);
    EXPECT_EQ(before[1].lastChange, unsentAt);
    // Its deletion is still to send, at a time not known.
    const auto deletions = store->tombstones();
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_FALSE(deletions[0].sent);
    // A tombstone from the old layout is unsent, with deletedAt 0 for a time not known.
    EXPECT_EQ(deletions[0].deletedAt, 0);
    // Found by name, through the index the file was given, and marked sent.
    {
        std::optional<kit::sqlite::Error> e;
        auto db = kit::sqlite::Database::open(path, e);
        ASSERT_TRUE(db);
        auto plan = db->prepare("EXPLAIN QUERY PLAN SELECT 1 FROM _cloud_tombstones WHERE entity = 'Item' AND name = 'n3'", e);
        ASSERT_FALSE(e);
        std::string steps;
        while (plan.step()) steps += plan.text(3) + "; ";
        EXPECT_NE(steps.find("INDEX _cloud_tombstones_by_name (entity=? AND name=?)"), std::string::npos) << steps;
    }
    // Of the two names, only n3 belongs to a deletion; n1 is a live row.
    const auto named = store->tombstonesNamed(store->model().entities[0], {"n3", "n1"});
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].cloudName, "n3");
    ASSERT_FALSE(store->markTombstonesSent(named));
    EXPECT_TRUE(store->tombstonesToSend().empty());
    ASSERT_FALSE(store->markAllForResend());
    auto after = rows(*store);
    // markAllForResend gives the sent row change time 1, older than any real change, and the
    // unsent row keeps its own time.
    EXPECT_EQ(after[0].changedAt, 1);
    EXPECT_EQ(after[1].changedAt, unsentAt);

    // Sent from now on, a row keeps the time of its change and goes out again at it.
    std::vector<kit::RowChange> edit{
        {kit::RowChange::Kind::Update, &store->model().entities[0], 1, {std::string("edited")}, std::nullopt}};
    // Committing an edit stamps the row with a new change time, later than the old one, and
    // records it as its last change too.
    ASSERT_FALSE(store->commit(edit));
    const auto edited = rows(*store)[0];
    EXPECT_GT(edited.changedAt, unsentAt);
    EXPECT_EQ(edited.lastChange, edited.changedAt);
    // Marking the row exported at its current change time clears the pending time to 0.
    ASSERT_FALSE(store->markExported({{&store->model().entities[0], 1, "n1", edited.changedAt}}));
    EXPECT_EQ(rows(*store)[0].changedAt, 0);
    ASSERT_FALSE(store->markAllForResend());
    // From then on a resend goes out at the row's recorded change time, not at 1.
    EXPECT_EQ(rows(*store)[0].changedAt, edited.changedAt);
}

// A deletion taken in from the cloud is kept as one the cloud has, at its time, or at the time of the copy it
// deleted when that is later or the deletion's is not known; one that finds the row changed since deletes nothing
// and keeps nothing.
TEST(ObjectStoreDeletions, ADeletionTakenFromTheCloudIsKeptAsSentAtItsTime) {
    kit::TemporaryDataDir dir;
    const kit::ObjectModel tags{"Tags", {{"Item", {{"tag", kit::AttributeType::String}}}}};
    const auto& item = tags.entities[0];
    std::optional<kit::StoreError> error;
    auto store = kit::ObjectStore::open((dir.path() / "store.sqlite").string(), tags, {}, error);
    ASSERT_TRUE(store) << error->text();
    struct Case {
        const char* name;
        std::int64_t deletedAt;
        bool changedHereSince;
        std::optional<std::int64_t> kept;
    };
    const Case cases[] = {
        {"later than the copy", 7000, false, 7000},
        {"of no known time", 0, false, 5000},
        {"older than the copy", 3000, false, 5000},
        {"the row changed here since", 7000, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own name as the cloud name, so tombstones from earlier cases do not
        // match; 5000 is the time of the copy taken in.
        std::vector<kit::RowChange> taken{{kit::RowChange::Kind::Insert, &item, 0, {std::string(c.name)}, c.name, 0, 5000}};
        ASSERT_FALSE(store->applyImport(taken));
        if (c.changedHereSince) {
            std::vector<kit::RowChange> edit{{kit::RowChange::Kind::Update, &item, taken[0].pk, {std::string("edited")}, std::nullopt}};
            ASSERT_FALSE(store->commit(edit));
        }
        std::vector<kit::RowChange> deleted{{kit::RowChange::Kind::Delete, &item, taken[0].pk, {}, c.name, 0, c.deletedAt}};
        ASSERT_FALSE(store->applyImport(deleted));
        // The row is gone only when no local edit came after it was taken in.
        EXPECT_EQ(store->row(item, taken[0].pk).has_value(), c.changedHereSince);
        const auto kept = store->tombstonesNamed(item, {c.name});
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(kept[0].deletedAt, *c.kept);
            EXPECT_TRUE(kept[0].sent);
        }
    }
}

// What another program (an earlier version) writes to the store is told, for every kind of write it makes: it runs
// the store's triggers, which this version's connections leave off. It stays told until the sent marks are all
// undone. This version's own writes, of every kind, are not told; a file it opens for the first time is.
TEST(ObjectStoreWrittenElsewhere, EveryWriteOfAnotherProgramIsToldAndNoneOfThisVersions) {
    kit::TemporaryDataDir dir;
    const auto path = (dir.path() / "store.sqlite").string();
    const kit::ObjectModel tags{"Tags", {{"Item", {{"tag", kit::AttributeType::String}}}}};
    const auto& item = tags.entities[0];
    std::optional<kit::StoreError> error;
    auto store = kit::ObjectStore::open(path, tags, {}, error);
    ASSERT_TRUE(store) << error->text();
    // A file opened for the first time counts as changed elsewhere until markAllForResend clears
    // it.
    EXPECT_TRUE(store->changedByAnotherVersion()) << "first opened";
    ASSERT_FALSE(store->markAllForResend());
    EXPECT_FALSE(store->changedByAnotherVersion());

    // A sent row and a sent deletion, and a change of every kind this version makes on the way.
    const auto prepare = [&] {
        // prepare goes through every kind of write this version makes: commits, naming, marking
        // exported, deletions, marking tombstones sent, imports, a cloud value and sendAgain.
        std::vector<kit::RowChange> saved{{kit::RowChange::Kind::Insert, &item, 0, {std::string("a")}, std::nullopt},
                                          {kit::RowChange::Kind::Insert, &item, 0, {std::string("b")}, std::nullopt}};
        ASSERT_FALSE(store->commit(saved));
        std::vector<kit::ExportMark> names;
        for (const auto& row : saved) names.push_back({&item, row.pk, "n" + std::to_string(row.pk), 0});
        ASSERT_FALSE(store->nameForCloud(names));
        std::vector<kit::ExportMark> sent;
        for (const auto& row : store->rowsToExport(item))
            if (row.cloudName) sent.push_back({&item, row.pk, *row.cloudName, row.changedAt});
        ASSERT_FALSE(store->markExported(sent));
        std::vector<kit::RowChange> changes{
            {kit::RowChange::Kind::Update, &item, saved[0].pk, {std::string("a, edited")}, std::nullopt},
            {kit::RowChange::Kind::Delete, &item, saved[1].pk, {}, std::nullopt}};
        ASSERT_FALSE(store->commit(changes));
        ASSERT_FALSE(store->markTombstonesSent(store->tombstones()));
        std::vector<kit::RowChange> fromCloud(2);
        fromCloud[0] = {kit::RowChange::Kind::Insert, &item, 0, {std::string("c")}, "c" + std::to_string(saved[1].pk), 0, 5};
        // The imported update is based on the row's current change time, so it is applied, at time
        // 6, rather than skipped as stale.
        fromCloud[1] = {kit::RowChange::Kind::Update, &item, saved[0].pk, {std::string("a, there")}, std::nullopt,
                        store->row(item, saved[0].pk)->changedAt, 6};
        ASSERT_FALSE(store->applyImport(fromCloud));
        ASSERT_FALSE(store->setCloudValue("note", "kept"));
        const auto name = store->row(item, saved[0].pk)->cloudName.value_or("");
        ASSERT_FALSE(store->sendAgain({{&item, saved[0].pk, name, 0}}));
    };
    // Each write changes the store's rows or its tombstones in a way this version's own code also
    // does.
    const char* const writes[] = {
        "INSERT INTO \"Item\" (tag) VALUES ('saved there')",
        "UPDATE \"Item\" SET _cloud_dirty = 0",
        "DELETE FROM \"Item\" WHERE _cloud_name IS NOT NULL",
        "INSERT INTO _cloud_tombstones (entity, name, deleted_at, sent) VALUES ('Item', 'gone there', 1, 1)",
        "UPDATE _cloud_tombstones SET sent = 1",
        "DELETE FROM _cloud_tombstones",
    };
    for (const char* write : writes) {
        SCOPED_TRACE(write);
        prepare();
        std::size_t count = 0;
        // The batch delete is one more kind of write this version makes, done before reopening.
        ASSERT_FALSE(store->batchDelete(item, kit::Predicate{"tag", std::string("c")}, count));
        // A new store replaces the old one, so the check starts from a fresh open after only this
        // version's writes.
        store = kit::ObjectStore::open(path, tags, {}, error);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->changedByAnotherVersion()) << "after this version's writes";
        {
            std::optional<kit::sqlite::Error> e;
            // A raw connection without the store's setup runs the store's triggers, so its write
            // is recorded.
            auto other = kit::sqlite::Database::open(path, e);
            ASSERT_TRUE(other);
            ASSERT_FALSE(other->exec(write));
        }
        EXPECT_TRUE(store->changedByAnotherVersion());
        // Redoing every sent mark is what clears the record; rows added by earlier iterations stay
        // in the file.
        ASSERT_FALSE(store->markAllForResend());
        EXPECT_FALSE(store->changedByAnotherVersion());
    }
}

TEST(StoreOnAFullDisk, SavesAndOpeningTellTheDiskIsFullAndLoseNothing) {
    kit::TemporaryDataDir dir;
    // A 512k tmpfs; without the rights to mount it, mounted() is false and the test skips.
    kit::testing::FullDisk disk(dir.path() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    auto open = [&] {
        auto c = std::make_unique<kit::PersistentContainer>("Test", model(), disk.folder().string());
        c->loadPersistentStores([](auto&, auto& error) { ASSERT_FALSE(error) << error->text(); });
        return c;
    };
    auto c = open();
    c->viewContext()->insert("Item")->setString("tag", "kept");
    ASSERT_FALSE(c->viewContext()->save());
    disk.fill();
    // 64 strings of 4,096 bytes cannot fit once the disk is full, so the save fails with an error
    // the store reports as a full disk.
    c->viewContext()->insert("Item")->setStrings("colors", std::vector<std::string>(64, std::string(4096, 'x')));
    auto error = c->viewContext()->save();
    ASSERT_TRUE(error);
    EXPECT_TRUE(kit::isDiskFull(*error)) << error->text();
    c->viewContext()->rollback();
    // After a rollback and freeing the filler, the same context saves again.
    disk.makeRoom();
    c->viewContext()->insert("Item")->setString("tag", "later");
    EXPECT_FALSE(c->viewContext()->save());
    c.reset();

    // A store started on a full disk can only be read, and knows why.
    for (const char* f : {"Test.sqlite", "Test.sqlite-wal", "Test.sqlite-shm"}) std::filesystem::remove(disk.folder() / f);
    disk.fill();
    c = open();
    ASSERT_TRUE(c->viewContext()->store());
    EXPECT_TRUE(c->viewContext()->store()->isReadOnly());
    EXPECT_TRUE(c->viewContext()->store()->isReadOnlyForAFullDisk());
}
