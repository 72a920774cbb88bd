/*
 * Keeps the records of an object model in an SQLite file and tracks what must go to, or came from,
 * a cloud database. Each entity is a table holding its attributes plus three bookkeeping columns:
 * the row's cloud name, a nonzero stamp while a local change is unsent, and the time of its last
 * change. Deletions of named rows are kept in _cloud_tombstones, and other sync state lives in the
 * key/value table _cloud_values. open() builds the store and createSchema() creates or migrates
 * tables and triggers; commit and applyImport write changes, rowsToExport and tombstonesToSend
 * feed a sender, and the mark methods record what went out. Every write runs in an IMMEDIATE
 * transaction that is rolled back when any step fails.
 */
#include "kit/store/ObjectStore.h"

#include "kit/base/Clock.h"
#include "kit/store/SqliteDatabase.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace kit {
namespace fs = std::filesystem;
namespace {

// Failures of opening for writing that leave the file itself readable.
bool cannotWrite(int code) {
    // open() retries read-only only for these codes, and only when the file already exists.
    return code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_IOERR ||
           code == SQLITE_FULL;
}

// NULL until the row gets a name from nameForCloud or markExported, or is inserted from the cloud
// with one.
constexpr const char* cloudNameColumn = "_cloud_name";
// Zero when nothing is unsent; otherwise the stamp of the latest unsent local change. New tables
// default it to 1, so a row written without it still counts as unsent.
constexpr const char* cloudDirtyColumn = "_cloud_dirty";
// Milliseconds of the row's last change, local or imported; 0 in rows that existed before the
// column did.
constexpr const char* lastChangeColumn = "_last_change";
// Set by the store's triggers when a program other than this version writes to it (see makeTriggers).
constexpr const char* changedElsewhereKey = "changed by another version";

// NOT NULL defaults let ALTER TABLE add a numeric or array column to existing rows as 0 or an
// empty blob. Strings stay nullable, so an absent string reads back as monostate.
const char* columnType(AttributeType type) {
    switch (type) {
    case AttributeType::String: return "TEXT";
    case AttributeType::Int32:
    case AttributeType::Int64:
    case AttributeType::Bool: return "INTEGER NOT NULL DEFAULT 0";
    case AttributeType::Double: return "REAL NOT NULL DEFAULT 0";
    case AttributeType::StringArray: return "BLOB NOT NULL DEFAULT x''";
    }
    // Reached only for a value outside the enum.
    return "TEXT";
}

// `lastChange` is the column, or "0" for a file only read that is older than it.
std::string columnList(const EntityDescription& entity, const std::string& lastChange) {
    // The order must match readRow: pk at 0, attributes at 1..n, then cloud name, dirty stamp and
    // last change at n+1..n+3.
    std::string out = "pk";
    for (const auto& a : entity.attributes) out += ", " + sqlite::quoted(a.name);
    return out + ", " + cloudNameColumn + ", " + cloudDirtyColumn + ", " + lastChange;
}

// The time of a local change to a row (?N the clock's time): after the row's last change, and after its
// unsent one, whatever the clock says.
std::string changeStamp(const std::string& now) {
    // For example, with now 1000, last change 1500 and dirty 0, the result is max(1000, 1501, 1) =
    // 1501. The stamp always rises and never equals the one an exporter read, so markExported
    // leaves the row dirty.
    return std::string("max(") + now + ", " + lastChangeColumn + " + 1, " + cloudDirtyColumn + " + 1)";
}

// Binds one attribute value by the type it holds. An empty value is bound according to the
// column's type, so it fits that column's NOT NULL rule.
void bindValue(sqlite::Statement& stmt, int index, const AttributeDescription& attribute, const AttributeValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                // Array columns get an empty blob and string columns get NULL; every numeric
                // column gets integer 0.
                if (attribute.type == AttributeType::StringArray) stmt.bindBlob(index, std::string());
                else if (attribute.type == AttributeType::String) stmt.bindNull(index);
                else stmt.bind(index, std::int64_t{0});
            } else if constexpr (std::is_same_v<V, std::string>) {
                stmt.bind(index, std::string_view(v));
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                stmt.bind(index, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                // Bools are stored as 0 or 1, and readValue turns any nonzero value back into
                // true.
                stmt.bind(index, std::int64_t{v ? 1 : 0});
            } else if constexpr (std::is_same_v<V, double>) {
                stmt.bind(index, v);
            } else {
                // The remaining alternative is the string vector, stored in the encodeStrings
                // format.
                stmt.bindBlob(index, encodeStrings(v));
            }
        },
        value);
}

// The inverse of bindValue for one column. Int32 is read as a full 64-bit integer.
AttributeValue readValue(const sqlite::Statement& stmt, int column, AttributeType type) {
    switch (type) {
    case AttributeType::String:
        // A NULL string column comes back as monostate, not as an empty string.
        if (stmt.isNull(column)) return std::monostate{};
        return stmt.text(column);
    case AttributeType::Int32:
    case AttributeType::Int64: return stmt.integer(column);
    case AttributeType::Bool: return stmt.integer(column) != 0;
    case AttributeType::Double: return stmt.real(column);
    // A blob that does not decode reads as an empty array rather than as an error.
    case AttributeType::StringArray: return decodeStrings(stmt.blob(column)).value_or(std::vector<std::string>{});
    }
    return std::monostate{};
}

// Reads the columns in columnList's order. changedAt receives the dirty stamp, which apply and
// markExported later compare against.
StoreRow readRow(const sqlite::Statement& stmt, const EntityDescription& entity) {
    StoreRow row;
    row.pk = stmt.integer(0);
    int column = 1;
    for (const auto& a : entity.attributes) row.values.push_back(readValue(stmt, column++, a.type));
    // A NULL cloud name leaves row.cloudName unset.
    if (!stmt.isNull(column)) row.cloudName = stmt.text(column);
    row.changedAt = stmt.integer(column + 1);
    // Holds 0 when lastChange_ is the literal "0".
    row.lastChange = stmt.integer(column + 2);
    return row;
}

} // namespace

// Each string is written as an 8-byte little-endian length followed by its bytes. For example,
// {"ab"} becomes 10 bytes: 02 and seven zero bytes, then 'a' 'b'. An empty vector gives an empty
// string, which matches the column default.
std::string encodeStrings(const std::vector<std::string>& strings) {
    std::string out;
    for (const auto& s : strings) {
        std::uint64_t n = s.size();
        for (int i = 0; i < 8; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
        out += s;
    }
    return out;
}

// Returns nullopt when fewer than 8 bytes remain for a length, or when a length runs past the end.
// Empty input gives an empty vector.
std::optional<std::vector<std::string>> decodeStrings(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) return std::nullopt;
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i) n |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 8;
        // Comparing against the remaining size keeps at + n from overflowing for a huge n.
        if (n > bytes.size() - at) return std::nullopt;
        out.emplace_back(bytes, at, n);
        at += n;
    }
    return out;
}

// lastChange_ starts as the real column; createSchema may switch it to "0" for an old file opened
// only for reading.
ObjectStore::ObjectStore(std::string path, ObjectModel model, std::unique_ptr<sqlite::Database> db,
                         std::shared_ptr<const Clock> clock)
    : path_(std::move(path)), model_(std::move(model)), db_(std::move(db)), lastChange_(lastChangeColumn),
      clock_(std::move(clock)) {}

std::int64_t ObjectStore::nowMilliseconds() const {
    // Uses the injected clock when there is one. The wall time is scaled by 1000 and rounded, so
    // 12.3456 becomes 12346.
    return std::llround((clock_ ? *clock_ : Clock::current()).wallTime() * 1000.0);
}

ObjectStore::~ObjectStore() = default;

bool ObjectStore::isReadOnly() const { return db_->isReadOnly(); }

// True only for errors built by this class whose SQLite code is SQLITE_FULL.
bool isDiskFull(const StoreError& error) { return error.domain == "ObjectStore" && error.code == SQLITE_FULL; }

// Reads the connection's last error. The fail lambdas therefore call it before ROLLBACK, which
// would replace that error.
StoreError ObjectStore::error(const std::string& what) const {
    auto e = db_->lastError();
    return StoreError{"ObjectStore", e.code, what + ": " + e.message, "file " + path_};
}

std::unique_ptr<ObjectStore> ObjectStore::open(const std::string& path, const ObjectModel& model, Options options,
                                               std::optional<StoreError>& error) {
    // Turns an opened connection into a ready store: integrity check, triggers off, then schema.
    // Any failure sets error and returns null.
    auto opened = [&](std::unique_ptr<sqlite::Database> db,
                      std::optional<sqlite::Error>& dbError) -> std::unique_ptr<ObjectStore> {
        // The integrity check runs only when a connection exists; otherwise dbError holds the
        // reason open gave.
        if (db) dbError = db->checkIntegrity();
        if (!db || dbError) {
            error = StoreError{"ObjectStore", dbError->code, "The store could not be opened: " + dbError->message,
                               "file " + path};
            return nullptr;
        }
        // The store's triggers tell the writes of other programs; this version's own leave them off.
        db->setSchemaTriggersRun(false);
        std::unique_ptr<ObjectStore> store(new ObjectStore(path, model, std::move(db), options.clock));
        if (auto e = store->createSchema(options)) {
            error = e;
            return nullptr;
        }
        // Clears an error left by the first, writable attempt when the read-only retry succeeds.
        error.reset();
        return store;
    };
    std::optional<sqlite::Error> dbError;
    auto store = opened(sqlite::Database::open(path, dbError), dbError);
    // What was saved can still be shown when nothing can be written beside it (a read-only or full
    // folder): open it for reading, and saves report that they cannot be made.
    if (!store && error && cannotWrite(error->code) && fs::exists(path)) {
        std::optional<sqlite::Error> readOnlyError;
        // Copied because the second call to opened() overwrites error.
        std::optional<StoreError> writableError = error;
        store = opened(sqlite::Database::openReadOnly(path, readOnlyError), readOnlyError);
        if (store) {
            // Records that the store is read-only because the disk was full.
            store->readOnlyForAFullDisk_ = isDiskFull(*writableError);
        } else {
            // Told as opening it failed, and why it could not be read either.
            writableError->description +=
                "; for reading: " + (readOnlyError ? readOnlyError->message : error->description);
            error = writableError;
        }
    }
    return store;
}

std::optional<StoreError> ObjectStore::createSchema(Options options) {
    // WAL keeps readers off the writer's way; NORMAL syncs at checkpoints, still safe against crashes.
    if (db_->isReadOnly()) {  // readable but not writable: fetches work, saves report
        for (const auto& entity : model_.entities)
            if (!hasColumn(entity.name, lastChangeColumn)) lastChange_ = "0";
        return std::nullopt;
    }
    db_->exec("PRAGMA journal_mode=WAL");
    db_->exec("PRAGMA synchronous=NORMAL");
    // IMMEDIATE takes the write lock up front, so all the schema steps below commit or roll back
    // as one.
    if (db_->exec("BEGIN IMMEDIATE")) return error("The store could not be prepared");
    // Builds the error before ROLLBACK so it carries the failing step's message.
    auto fail = [&](const std::string& what) {
        auto e = error(what);
        db_->exec("ROLLBACK");
        return e;
    };
    if (db_->exec("CREATE TABLE IF NOT EXISTS _cloud_tombstones (entity TEXT NOT NULL, name TEXT NOT NULL, "
                  "deleted_at INTEGER NOT NULL DEFAULT 0, sent INTEGER NOT NULL DEFAULT 0)"))
        return fail("The store could not be prepared");
    // Files of earlier versions forgot a deletion once it was sent; the time of those they hold is not known.
    if (!hasColumn("_cloud_tombstones", "sent") &&
        (db_->exec("ALTER TABLE _cloud_tombstones ADD COLUMN deleted_at INTEGER NOT NULL DEFAULT 0") ||
         db_->exec("ALTER TABLE _cloud_tombstones ADD COLUMN sent INTEGER NOT NULL DEFAULT 0")))
        return fail("The store could not be migrated");
    // Found by name at every record taken in and every deletion marked sent: without an index each is a scan.
    if (db_->exec("CREATE INDEX IF NOT EXISTS _cloud_tombstones_by_name ON _cloud_tombstones (entity, name)"))
        return fail("The store could not be migrated");
    // Holds sync state by key, including the flag set by the triggers.
    if (db_->exec("CREATE TABLE IF NOT EXISTS _cloud_values (key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
        return fail("The store could not be prepared");
    for (const auto& entity : model_.entities) {
        const auto table = sqlite::quoted(entity.name);
        // pk INTEGER PRIMARY KEY is the rowid, which lastInsertRowId returns after an insert.
        std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (pk INTEGER PRIMARY KEY";
        for (const auto& a : entity.attributes) sql += ", " + sqlite::quoted(a.name) + " " + columnType(a.type);
        sql += std::string(", ") + cloudNameColumn + " TEXT, " + cloudDirtyColumn + " INTEGER NOT NULL DEFAULT 1, " +
               lastChangeColumn + " INTEGER NOT NULL DEFAULT 0)";
        if (db_->exec(sql)) return fail("The table " + entity.name + " could not be created");

        // Files of earlier versions kept no change time once a row was sent; an unsent row's is its mark.
        if (!hasColumn(entity.name, lastChangeColumn) &&
            (db_->exec("ALTER TABLE " + table + " ADD COLUMN " + lastChangeColumn + " INTEGER NOT NULL DEFAULT 0") ||
             db_->exec("UPDATE " + table + " SET " + lastChangeColumn + " = " + cloudDirtyColumn)))
            return fail("The store could not be migrated");
        // Attributes missing from the table are added only when migrateAutomatically is set;
        // otherwise the whole setup rolls back. Columns the model no longer has are left in place.
        for (const auto& a : entity.attributes) {
            if (hasColumn(entity.name, a.name)) continue;
            if (!options.migrateAutomatically)
                return fail("The store does not match the model (" + entity.name + "." + a.name + ")");
            if (db_->exec("ALTER TABLE " + table + " ADD COLUMN " + sqlite::quoted(a.name) + " " + columnType(a.type)))
                return fail("The store could not be migrated");
        }
        // Each index is named entity_attribute, and IF NOT EXISTS makes reopening harmless.
        for (const auto& a : entity.attributes)
            if (a.indexed &&
                db_->exec("CREATE INDEX IF NOT EXISTS " + sqlite::quoted(entity.name + "_" + a.name) + " ON " + table +
                          " (" + sqlite::quoted(a.name) + ")"))
                return fail("The index " + a.name + " could not be created");
    }
    std::optional<StoreError> triggerError;
    // makeTriggers returns true only when it created a trigger just now. The flag is then set at
    // once, so a file new to these triggers reports changedByAnotherVersion().
    if (makeTriggers(triggerError) && !writeCloudValue(changedElsewhereKey, "1"))
        return fail("The store could not be prepared");
    // Covers a failed trigger lookup or creation, where makeTriggers returned false with
    // triggerError set.
    if (triggerError) return fail("The store could not be prepared");
    if (db_->exec("COMMIT")) return fail("The store could not be prepared");
    return std::nullopt;
}

// An earlier version, or any other program, runs the file's triggers, which this version's connections leave off:
// its writes may mark records sent to a cloud database that no value of the mirror's names, take records in from
// one, or delete records its cloud lacked. Each write of the kind it makes (a row or a deletion added, changed or
// taken away) sets the value that changedByAnotherVersion() reads. A file this version opens for the first time
// is said so at once, as what was done to it before cannot be known.
bool ObjectStore::makeTriggers(std::optional<StoreError>& failure) {
    std::vector<std::string> tables{"_cloud_tombstones"};
    for (const auto& entity : model_.entities) tables.push_back(entity.name);
    bool made = false;
    std::optional<sqlite::Error> e;
    // One cached lookup is reused for every trigger name, so it is reset after each step.
    auto* known = db_->cached("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?1", e);
    if (!known) {
        failure = error("The store could not be prepared");
        return false;
    }
    for (const auto& table : tables)
        for (const std::string event : {"insert", "update", "delete"}) {
            const auto name = "_cloud_changed_" + table + "_" + event;
            known->bind(1, std::string_view(name));
            const bool there = known->step();
            known->reset();
            if (there) continue;
            if (db_->exec("CREATE TRIGGER " + sqlite::quoted(name) + " AFTER " + event + " ON " + sqlite::quoted(table) +
                          " BEGIN INSERT OR REPLACE INTO _cloud_values (key, value) VALUES ('" + changedElsewhereKey +
                          "', '1'); END")) {
                failure = error("The store could not be prepared");
                return false;
            }
            made = true;
        }
    return made;
}

bool ObjectStore::hasColumn(const std::string& table, const std::string& column) {
    std::optional<sqlite::Error> e;
    auto info = db_->prepare("PRAGMA table_info(" + sqlite::quoted(table) + ")", e);
    while (info.step())
        if (info.text(1) == column) return true;
    return false;
}

// Returns all rows of the entity, ordered by pk, optionally filtered by equality on one attribute.
// An unknown attribute is reported as SQLITE_ERROR before any SQL runs.
std::vector<StoreRow> ObjectStore::fetch(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                                         std::optional<StoreError>& err) {
    std::string sql = "SELECT " + columnList(entity, lastChange_) + " FROM " + sqlite::quoted(entity.name);
    int predicateIndex = -1;
    if (predicate) {
        predicateIndex = entity.attributeIndex(predicate->attribute);
        if (predicateIndex < 0) {
            err = StoreError{"ObjectStore", SQLITE_ERROR,
                             "No attribute " + predicate->attribute + " in " + entity.name, "file " + path_};
            return {};
        }
        sql += " WHERE " + sqlite::quoted(predicate->attribute) + " = ?1";
    }
    sql += " ORDER BY pk";
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached(sql, e);
    if (!stmt) {
        err = error("Fetch failed");
        return {};
    }
    // The predicate value is bound with the same rules as a stored value, so it compares in the
    // column's own form.
    if (predicate) bindValue(*stmt, 1, entity.attributes[predicateIndex], predicate->value);
    std::vector<StoreRow> rows;
    while (stmt->step()) rows.push_back(readRow(*stmt, entity));
    // Rows read before a failure are still returned, alongside err.
    if (stmt->error()) err = error("Fetch failed");
    // Reset so the cached statement can be reused by the next fetch with the same SQL.
    stmt->reset();
    return rows;
}

// Returns nullopt for an unknown pk and also when the statement cannot be prepared.
std::optional<StoreRow> ObjectStore::row(const EntityDescription& entity, std::int64_t pk) {
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached("SELECT " + columnList(entity, lastChange_) + " FROM " + sqlite::quoted(entity.name) + " WHERE pk = ?1",
                             e);
    if (!stmt) return std::nullopt;
    stmt->bind(1, pk);
    std::optional<StoreRow> out;
    if (stmt->step()) out = readRow(*stmt, entity);
    stmt->reset();
    return out;
}

std::optional<StoreError> ObjectStore::commit(std::vector<RowChange>& changes) { return apply(changes, false); }

std::optional<StoreError> ObjectStore::applyImport(std::vector<RowChange>& changes) { return apply(changes, true); }

// Local changes stamp rows dirty with the clock. Imported changes clear the dirty stamp and take
// their time from the cloud record, and they apply only to rows whose dirty stamp still equals
// c.changedAt, the value read when the import was planned, so a local edit made meanwhile wins.
// Placeholders are ?1..?n for attributes, then ?n+1 to ?n+3 for name or stamp, pk and last change.
std::optional<StoreError> ObjectStore::apply(std::vector<RowChange>& changes, bool fromCloud) {
    if (db_->exec("BEGIN IMMEDIATE")) return error("The changes could not be saved");
    auto fail = [&](const std::string& what) {
        auto e = error(what);
        db_->exec("ROLLBACK");
        // The rollback undid every insert of the batch, including those that succeeded, so their
        // pks are reset to 0.
        for (auto& c : changes)
            if (c.kind == RowChange::Kind::Insert) c.pk = 0;
        return e;
    };
    // A single time for the whole batch.
    const std::int64_t now = nowMilliseconds();
    for (auto& c : changes) {
        const auto& entity = *c.entity;
        const auto table = sqlite::quoted(entity.name);
        std::optional<sqlite::Error> e;
        const int n = static_cast<int>(entity.attributes.size());
        if (c.kind == RowChange::Kind::Insert) {
            std::string sql = "INSERT INTO " + table + " (";
            std::string params;
            for (int i = 0; i < n; ++i) {
                sql += sqlite::quoted(entity.attributes[i].name) + ", ";
                params.append("?").append(std::to_string(i + 1)).append(", ");
            }
            sql += std::string(cloudNameColumn) + ", " + cloudDirtyColumn + ", " + lastChangeColumn + ") VALUES (" +
                   params + "?" + std::to_string(n + 1) + ", ?" + std::to_string(n + 2) + ", ?" +
                   std::to_string(n + 3) + ")";
            auto* stmt = db_->cached(sql, e);
            if (!stmt) return fail("The changes could not be saved");
            for (int i = 0; i < n; ++i) bindValue(*stmt, i + 1, entity.attributes[i], c.values[i]);
            if (c.cloudName) stmt->bind(n + 1, std::string_view(*c.cloudName));
            else stmt->bindNull(n + 1);
            // An imported row starts with nothing to send; a local one is dirty with its own time.
            stmt->bind(n + 2, fromCloud ? std::int64_t{0} : now);
            stmt->bind(n + 3, fromCloud ? c.lastChange : now);
            stmt->step();
            bool failed = stmt->error().has_value();
            stmt->reset();
            if (failed) return fail("The changes could not be saved");
            c.pk = db_->lastInsertRowId();
            // A record taken in under a name drops any deletion kept for that name, so the
            // deletion is not sent again.
            if (fromCloud && c.cloudName) {
                auto* forget = db_->cached("DELETE FROM _cloud_tombstones WHERE entity = ?1 AND name = ?2", e);
                if (!forget) return fail("The changes could not be saved");
                forget->bind(1, std::string_view(entity.name));
                forget->bind(2, std::string_view(*c.cloudName));
                forget->step();
                failed = forget->error().has_value();
                forget->reset();
                if (failed) return fail("The changes could not be saved");
            }
        } else if (c.kind == RowChange::Kind::Update) {
            std::string sql = "UPDATE " + table + " SET ";
            for (int i = 0; i < n; ++i) sql += sqlite::quoted(entity.attributes[i].name) + " = ?" + std::to_string(i + 1) + ", ";
            const std::string dirtyColumn = cloudDirtyColumn, stamp = "?" + std::to_string(n + 1);
            const std::string changed = std::string(lastChangeColumn) + " = ";
            // A local change's time is its mark (the right side reads the row as it was).
            sql += fromCloud ? changed + "?" + std::to_string(n + 3) + ", " + dirtyColumn + " = 0 WHERE " +
                                   dirtyColumn + " = " + stamp + " AND"
                             : changed + changeStamp(stamp) + ", " + dirtyColumn + " = " + changeStamp(stamp) + " WHERE";
            sql += " pk = ?" + std::to_string(n + 2);
            auto* stmt = db_->cached(sql, e);
            if (!stmt) return fail("The changes could not be saved");
            for (int i = 0; i < n; ++i) bindValue(*stmt, i + 1, entity.attributes[i], c.values[i]);
            // For an import this is the dirty stamp the row must still have; for a local change it
            // is the clock time fed to changeStamp.
            stmt->bind(n + 1, fromCloud ? c.changedAt : now);
            stmt->bind(n + 2, c.pk);
            if (fromCloud) stmt->bind(n + 3, c.lastChange);
            stmt->step();
            bool failed = stmt->error().has_value();
            stmt->reset();
            if (failed) return fail("The changes could not be saved");
        } else {
            // A deletion taken from the cloud is kept too, as one the cloud has, at its time (not known: the time of
            // the copy it deleted), so that any cloud this store turns to next gets it.
            const std::string name = cloudNameColumn, dirty = cloudDirtyColumn;
            // The tombstone is written before the row is removed because it reads the row's name.
            // Rows without a name get none, since the cloud never had them. Local deletions keep
            // sent at its default of 0.
            auto* tomb = db_->cached(
                fromCloud ? "INSERT INTO _cloud_tombstones (entity, name, deleted_at, sent) SELECT ?1, " + name +
                                ", max(?3, " + lastChangeColumn + "), 1 FROM " + table + " WHERE pk = ?2 AND " + dirty +
                                " = ?4 AND " + name + " IS NOT NULL"
                          : "INSERT INTO _cloud_tombstones (entity, name, deleted_at) SELECT ?1, " + name + ", " +
                                changeStamp("?3") + " FROM " + table + " WHERE pk = ?2 AND " + name + " IS NOT NULL",
                e);
            if (!tomb) return fail("The changes could not be saved");
            tomb->bind(1, std::string_view(entity.name));
            tomb->bind(2, c.pk);
            tomb->bind(3, fromCloud ? c.lastChange : now);
            // The same stamp check as for updates: a row changed locally since the import was
            // planned leaves neither a tombstone nor a deletion.
            if (fromCloud) tomb->bind(4, c.changedAt);
            tomb->step();
            bool failed = tomb->error().has_value();
            tomb->reset();
            if (failed) return fail("The changes could not be saved");
            auto* stmt = db_->cached("DELETE FROM " + table + " WHERE pk = ?1" +
                                         (fromCloud ? " AND " + std::string(cloudDirtyColumn) + " = ?2" : ""),
                                     e);
            if (!stmt) return fail("The changes could not be saved");
            stmt->bind(1, c.pk);
            if (fromCloud) stmt->bind(2, c.changedAt);
            stmt->step();
            failed = stmt->error().has_value();
            stmt->reset();
            if (failed) return fail("The changes could not be saved");
        }
    }
    if (db_->exec("COMMIT")) return fail("The changes could not be saved");
    return std::nullopt;
}

// Tombstones all matching named rows, then deletes them, in one transaction. count is the number
// of rows the DELETE removed.
std::optional<StoreError> ObjectStore::batchDelete(const EntityDescription& entity,
                                                   const std::optional<Predicate>& predicate, std::size_t& count) {
    count = 0;
    const auto table = sqlite::quoted(entity.name);
    // "WHERE 1" lets the tombstone query append " AND" whether or not there is a predicate.
    std::string where = " WHERE 1";
    int index = -1;
    if (predicate) {
        index = entity.attributeIndex(predicate->attribute);
        if (index < 0)
            return StoreError{"ObjectStore", SQLITE_ERROR, "No attribute " + predicate->attribute + " in " + entity.name,
                              "file " + path_};
        where = " WHERE " + sqlite::quoted(predicate->attribute) + " = ?2";
    }
    if (db_->exec("BEGIN IMMEDIATE")) return error("The records could not be deleted");
    auto fail = [&] {
        auto e = error("The records could not be deleted");
        db_->exec("ROLLBACK");
        return e;
    };
    std::optional<sqlite::Error> e;
    // Placeholders: ?1 is the entity, ?2 the predicate value and ?3 the time. The DELETE below
    // numbers its predicate ?1.
    auto tomb = db_->prepare("INSERT INTO _cloud_tombstones (entity, name, deleted_at) SELECT ?1, " +
                                 std::string(cloudNameColumn) + ", " + changeStamp("?3") + " FROM " + table + where +
                                 " AND " + cloudNameColumn + " IS NOT NULL",
                             e);
    if (e) return fail();
    tomb.bind(1, std::string_view(entity.name));
    tomb.bind(3, nowMilliseconds());
    if (predicate) bindValue(tomb, 2, entity.attributes[index], predicate->value);
    tomb.step();
    if (tomb.error()) return fail();
    auto del = db_->prepare("DELETE FROM " + table + (predicate ? " WHERE " + sqlite::quoted(predicate->attribute) + " = ?1" : ""), e);
    if (e) return fail();
    if (predicate) bindValue(del, 1, entity.attributes[index], predicate->value);
    del.step();
    if (del.error()) return fail();
    // changes() reports the rows removed by the DELETE just run. If reading it fails, count stays
    // 0.
    auto changed = db_->prepare("SELECT changes()", e);
    if (changed.step()) count = static_cast<std::size_t>(changed.integer(0));
    if (db_->exec("COMMIT")) return fail();
    return std::nullopt;
}

// condition is spliced into the SQL as written. A prepare failure gives an empty list, not an
// error.
std::vector<StoreRow> ObjectStore::rowsWhere(const EntityDescription& entity, const std::string& condition) {
    std::optional<sqlite::Error> e;
    auto stmt = db_->prepare("SELECT " + columnList(entity, lastChange_) + " FROM " + sqlite::quoted(entity.name) + " WHERE " +
                                 condition + " ORDER BY pk",
                             e);
    std::vector<StoreRow> rows;
    if (e) return rows;
    while (stmt.step()) rows.push_back(readRow(stmt, entity));
    return rows;
}

std::vector<StoreRow> ObjectStore::rowsToExport(const EntityDescription& entity) {
    // Rows whose local change has not yet been exported.
    return rowsWhere(entity, std::string(cloudDirtyColumn) + " <> 0");
}

std::vector<StoreRow> ObjectStore::exportedRows(const EntityDescription& entity) {
    // Rows the cloud knows by name, whether or not they are dirty.
    return rowsWhere(entity, std::string(cloudNameColumn) + " IS NOT NULL");
}

// bind sets the condition's parameters after prepare. Rows come back in insertion order.
std::vector<Tombstone> ObjectStore::tombstonesWhere(const std::string& condition,
                                                    const std::function<void(sqlite::Statement&)>& bind) {
    std::optional<sqlite::Error> e;
    auto stmt = db_->prepare("SELECT entity, name, deleted_at, sent FROM _cloud_tombstones WHERE " + condition +
                                 " ORDER BY rowid",
                             e);
    std::vector<Tombstone> out;
    if (e) return out;  // a store only read, from before deletions were kept
    bind(stmt);
    while (stmt.step()) out.push_back({stmt.text(0), stmt.text(1), stmt.integer(2), stmt.integer(3) != 0});
    return out;
}

std::vector<Tombstone> ObjectStore::tombstones() {
    return tombstonesWhere("1", [](sqlite::Statement&) {});
}

std::vector<Tombstone> ObjectStore::tombstonesToSend() {
    return tombstonesWhere("sent = 0", [](sqlite::Statement&) {});
}

std::vector<Tombstone> ObjectStore::tombstonesNamed(const EntityDescription& entity,
                                                    const std::vector<std::string>& names) {
    if (names.empty()) return {};
    // All names go in one JSON array that json_each expands. The replace handler makes invalid
    // UTF-8 replaced rather than thrown.
    const auto list = nlohmann::json(names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return tombstonesWhere("entity = ?1 AND name IN (SELECT value FROM json_each(?2))", [&](sqlite::Statement& stmt) {
        stmt.bind(1, std::string_view(entity.name));
        stmt.bind(2, std::string_view(list));
    });
}

// Sets each row's cloud name and clears its dirty stamp only when it still equals m.changedAt. For
// example, a row exported at 1501 and edited to 1502 before marking stays 1502 and goes out again.
std::optional<StoreError> ObjectStore::markExported(const std::vector<ExportMark>& marks) {
    const std::string dirty = cloudDirtyColumn;
    return updateMarked(marks,
                        std::string(cloudNameColumn) + " = ?1, " + dirty + " = CASE WHEN " + dirty + " = ?3 THEN 0 ELSE " +
                            dirty + " END",
                        true, "The export could not be recorded");
}

// Records names only; the dirty stamps are left as they are.
std::optional<StoreError> ObjectStore::nameForCloud(const std::vector<ExportMark>& names) {
    return updateMarked(names, std::string(cloudNameColumn) + " = ?1", false, "The cloud names could not be kept");
}

// Applies the same SET to each mark's row in one transaction: ?1 is the name, ?2 the pk, and ?3
// the changedAt, bound only when bindsChange is set. An empty list returns without opening a
// transaction.
std::optional<StoreError> ObjectStore::updateMarked(const std::vector<ExportMark>& marks, const std::string& assignments,
                                                    bool bindsChange, const std::string& what) {
    if (marks.empty()) return std::nullopt;
    if (db_->exec("BEGIN IMMEDIATE")) return error(what);
    for (const auto& m : marks) {
        std::optional<sqlite::Error> e;
        auto* stmt = db_->cached("UPDATE " + sqlite::quoted(m.entity->name) + " SET " + assignments + " WHERE pk = ?2", e);
        bool failed = !stmt;
        if (stmt) {
            stmt->bind(1, std::string_view(m.name));
            stmt->bind(2, m.pk);
            if (bindsChange) stmt->bind(3, m.changedAt);
            stmt->step();
            failed = stmt->error().has_value();
            stmt->reset();
        }
        if (failed) {
            auto err = error(what);
            db_->exec("ROLLBACK");
            return err;
        }
    }
    if (db_->exec("COMMIT")) {
        auto err = error(what);
        db_->exec("ROLLBACK");
        return err;
    }
    return std::nullopt;
}

// A clean row becomes dirty with its last-change time, or at least 1, so rowsToExport picks it up
// again. Rows already dirty keep their stamp.
std::optional<StoreError> ObjectStore::sendAgain(const std::vector<ExportMark>& rows) {
    const std::string dirty = cloudDirtyColumn;
    return updateMarked(rows,
                        std::string(cloudNameColumn) + " = ?1, " + dirty + " = CASE WHEN " + dirty + " = 0 THEN max(" +
                            lastChangeColumn + ", 1) ELSE " + dirty + " END",
                        false, "The records could not be marked to go out again");
}

// Re-queues every tombstone and every named clean row, clears the changed-elsewhere flag and
// writes cloudValues, all in one transaction. A value of nullopt deletes its key.
std::optional<StoreError> ObjectStore::markAllForResend(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& cloudValues) {
    if (db_->exec("BEGIN IMMEDIATE")) return error("The records could not be marked to go out again");
    // At the time of the row's last change, so that of two copies the later change stays on the server.
    // A row whose time was not kept (sent by an earlier version) goes as 1 ms after 1970: older than any
    // change a machine made, so the server keeps any copy it has.
    std::vector<std::string> statements{"UPDATE _cloud_tombstones SET sent = 0"};
    for (const auto& entity : model_.entities)
        statements.push_back("UPDATE " + sqlite::quoted(entity.name) + " SET " + cloudDirtyColumn + " = max(" +
                             lastChangeColumn + ", 1) WHERE " + cloudDirtyColumn + " = 0 AND " + cloudNameColumn +
                             " IS NOT NULL");
    bool failed = false;
    // Once one step fails, the rest are skipped by short-circuiting.
    for (const auto& sql : statements) failed = failed || db_->exec(sql);
    failed = failed || !writeCloudValue(changedElsewhereKey, std::nullopt);
    for (const auto& [key, value] : cloudValues) failed = failed || !writeCloudValue(key, value);
    if (failed) {
        auto err = error("The records could not be marked to go out again");
        db_->exec("ROLLBACK");
        return err;
    }
    if (db_->exec("COMMIT")) {
        auto err = error("The records could not be marked to go out again");
        db_->exec("ROLLBACK");
        return err;
    }
    return std::nullopt;
}

std::optional<StoreError> ObjectStore::markTombstonesSent(const std::vector<Tombstone>& tombstones) {
    return changeTombstones(tombstones, "UPDATE _cloud_tombstones SET sent = 1", "The deletions could not be marked sent");
}

std::optional<StoreError> ObjectStore::forgetTombstones(const std::vector<Tombstone>& tombstones) {
    return changeTombstones(tombstones, "DELETE FROM _cloud_tombstones", "The deletions could not be forgotten");
}

// Groups tombstones by entity in a std::map, then runs the statement once per entity with that
// entity's names. An empty list returns without a transaction.
std::optional<StoreError> ObjectStore::changeTombstones(const std::vector<Tombstone>& tombstones,
                                                        const std::string& statement, const std::string& what) {
    // One statement per entity, the names handed over as one JSON array: one pass over the table's index.
    std::map<std::string, nlohmann::json> names;
    for (const auto& t : tombstones) names[t.entity].push_back(t.cloudName);
    if (names.empty()) return std::nullopt;
    if (db_->exec("BEGIN IMMEDIATE")) return error(what);
    std::optional<sqlite::Error> e;
    auto stmt = db_->prepare(statement + " WHERE entity = ?1 AND name IN (SELECT value FROM json_each(?2))", e);
    for (const auto& [entity, list] : names) {
        // A prepare failure stops the loop before any step, and the rollback below runs.
        if (e) break;
        stmt.bind(1, std::string_view(entity));
        stmt.bind(2, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        stmt.step();
        e = stmt.error();
        stmt.reset();
    }
    if (e || db_->exec("COMMIT")) {
        auto err = error(what);
        db_->exec("ROLLBACK");
        return err;
    }
    return std::nullopt;
}

// An absent key and a failed prepare both return nullopt.
std::optional<std::string> ObjectStore::cloudValue(const std::string& key) {
    std::optional<sqlite::Error> e;
    auto stmt = db_->prepare("SELECT value FROM _cloud_values WHERE key = ?1", e);
    if (e) return std::nullopt;  // a store only read, from before the table
    stmt.bind(1, std::string_view(key));
    if (!stmt.step()) return std::nullopt;
    return stmt.text(0);
}

std::optional<StoreError> ObjectStore::setCloudValue(const std::string& key, const std::optional<std::string>& value) {
    if (!writeCloudValue(key, value)) return error("The cloud state could not be kept");
    return std::nullopt;
}

// Writes or deletes one key without a transaction of its own, so calls from createSchema and
// markAllForResend join theirs. nullopt deletes the key.
bool ObjectStore::writeCloudValue(const std::string& key, const std::optional<std::string>& value) {
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached(value ? "INSERT OR REPLACE INTO _cloud_values (key, value) VALUES (?1, ?2)"
                                   : "DELETE FROM _cloud_values WHERE key = ?1",
                             e);
    if (!stmt) return false;
    stmt->bind(1, std::string_view(key));
    if (value) stmt->bind(2, std::string_view(*value));
    stmt->step();
    const bool failed = stmt->error().has_value();
    stmt->reset();
    return !failed;
}

// The key is set by the triggers and createSchema, and cleared here only by markAllForResend.
bool ObjectStore::changedByAnotherVersion() { return cloudValue(changedElsewhereKey).has_value(); }

void ObjectStore::setMaximumPageCount(std::int64_t pages) {
    // SQLite reports writes that would grow the file past this many pages as SQLITE_FULL, which
    // isDiskFull recognizes.
    db_->exec("PRAGMA max_page_count = " + std::to_string(pages));
}

} // namespace kit
