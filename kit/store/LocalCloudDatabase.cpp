/*
 * Keeps the zones, records and deletion marks of one container in a SQLite file, with each
 * record's fields stored as JSON tagged by kind through encodeFields and decodeFields. open checks
 * the file's integrity, creates or migrates the tables and gives the file a lasting identity
 * before the object is built. Every query runs through a cached statement that is bound, stepped
 * and then reset, so that the next call can bind it again. beginChanges and endChanges wrap a
 * batch of the store and remove calls in one transaction, which inChanges_ tracks between the two
 * calls.
 */
#include "kit/store/LocalCloudDatabase.h"

#include "kit/store/SqliteDatabase.h"
#include "kit/store/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

namespace kit {

using nlohmann::json;

namespace {
// "<0aff>" back to its bytes; nothing when the text is not of that form.
std::optional<std::string> fromHex(const std::string& text) {
    // The brackets add two characters, so an even total size means an even count of hex digits:
    // "<0aff>" (size 6) passes, while "<0af>" (size 5) is refused. "<>" passes and gives no bytes.
    if (text.size() < 2 || text.front() != '<' || text.back() != '>' || text.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    // Steps through the digits two at a time between the brackets; the bound i + 1 < size stops
    // before the closing '>'.
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For example, "ff" gives 15 * 16 + 15 = 255, stored as one char.
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

// One field as encodeFields writes it: {"kind": value}; nothing when it is not of that form.
std::optional<RecordValue> decodeValue(const json& v) {
    // The object must have exactly one key, which names the value's kind.
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    const std::string kind = v.begin().key();
    const auto& x = v.begin().value();
    // A value whose JSON type does not match its kind falls through to nullopt, which makes
    // decodeFields refuse the whole text.
    if (kind == "string" && x.is_string()) return x.get<std::string>();
    // An integer beyond 64 bits or a fraction is no integer of ours.
    if (kind == "int" && x.is_number_integer() &&
        !(x.is_number_unsigned() && x.get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
        return x.get<std::int64_t>();
    // Any JSON number is accepted as a double, including an integer one. A non-finite value is
    // refused.
    if (kind == "double" && x.is_number() && std::isfinite(x.get<double>())) return x.get<double>();
    // The date must also pass isValidCloudDate, so an out-of-range time makes the whole text
    // undecodable.
    if (kind == "date" && x.is_number() && isValidCloudDate(x.get<double>())) return CloudDate{x.get<double>()};
    if (kind == "data" && x.is_string()) {
        // The bytes must be in fromHex's bracketed form; any other string fails the field.
        if (auto bytes = fromHex(x.get<std::string>())) return CloudData{std::move(*bytes)};
        return std::nullopt;
    }
    if (kind == "list" && x.is_array()) {
        std::vector<std::string> items;
        for (const auto& item : x) {
            // One item that is not a string fails the whole list.
            if (!item.is_string()) return std::nullopt;
            items.push_back(item.get<std::string>());
        }
        return items;
    }
    // An unknown kind is refused rather than skipped.
    return std::nullopt;
}
bool hasModifiedColumn(sqlite::Database& db) {
    std::optional<sqlite::Error> e;
    auto stmt = db.prepare("SELECT 1 FROM pragma_table_info('records') WHERE name = 'modified'", e);
    return !e && stmt.step();
}

} // namespace

std::string encodeFields(const std::map<std::string, RecordValue>& fields) {
    json out = json::object();
    for (const auto& [key, value] : fields) {
        json v;
        // Each value becomes a one-key object naming its kind, which decodeValue reverses. Any
        // alternative not matched by the earlier branches is written under "list".
        std::visit(
            [&](const auto& x) {
                using V = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<V, std::string>) v = {{"string", x}};
                else if constexpr (std::is_same_v<V, std::int64_t>) v = {{"int", x}};
                else if constexpr (std::is_same_v<V, double>) v = {{"double", x}};
                else if constexpr (std::is_same_v<V, CloudDate>) v = {{"date", x.secondsSince1970}};
                else if constexpr (std::is_same_v<V, CloudData>) v = {{"data", description(x)}};
                else v = {{"list", x}};
            },
            value);
        out[key] = v;
    }
    // Compact output. With the replace handler, invalid UTF-8 in a string is written as U+FFFD
    // instead of throwing, so such a string does not come back byte for byte.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::map<std::string, RecordValue>> decodeFields(const std::string& text) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // nothing is returned.
    auto j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    std::map<std::string, RecordValue> out;
    for (auto& [key, v] : j.items()) {
        auto value = decodeValue(v);
        // One undecodable field fails the whole map.
        if (!value) return std::nullopt;
        out[key] = std::move(*value);
    }
    return out;
}

std::shared_ptr<LocalCloudDatabase> LocalCloudDatabase::open(const std::string& path,
                                                             const std::string& containerIdentifier,
                                                             std::optional<StoreError>& error) {
    std::optional<sqlite::Error> e;
    auto db = sqlite::Database::open(path, e);
    if (!db) {
        error = cloudError(CloudErrorCode::internalError, "The cloud database could not be opened: " + e->message,
                           "file " + path);
        return nullptr;
    }
    // A file whose later pages are damaged opens without complaint: look before trusting it.
    {
        std::optional<sqlite::Error> checkError;
        auto check = db->prepare("PRAGMA quick_check", checkError);
        // The verdict is the prepare error's message, else the first row's text, else empty. Empty
        // differs from "ok", so a check that gives no row also refuses the file.
        std::string verdict = checkError ? checkError->message : check.step() ? check.text(0) : "";
        // An error raised while stepping replaces whatever the verdict was.
        if (!checkError && check.error()) verdict = check.error()->message;
        if (verdict != "ok") {
            error = cloudError(CloudErrorCode::internalError, "The cloud database is damaged: " + verdict, "file " + path);
            return nullptr;
        }
    }
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    // The UNIQUE keys make storeZone's INSERT OR IGNORE a no-op on a repeat and give storeRecord's
    // upsert its conflict target. The type index serves storedRecords. With AUTOINCREMENT, seq
    // values are never reused, so a record deleted and saved again sorts after every older row.
    if (auto ce = db->exec("CREATE TABLE IF NOT EXISTS zones (seq INTEGER PRIMARY KEY AUTOINCREMENT, container TEXT "
                           "NOT NULL, owner TEXT NOT NULL, zone TEXT NOT NULL, UNIQUE (container, owner, zone));"
                           "CREATE TABLE IF NOT EXISTS records (seq INTEGER PRIMARY KEY AUTOINCREMENT, container TEXT "
                           "NOT NULL, owner TEXT NOT NULL, zone TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL, "
                           "fields TEXT NOT NULL, modified REAL, UNIQUE (container, owner, zone, name));"
                           "CREATE INDEX IF NOT EXISTS records_by_type ON records (container, owner, zone, type);"
                           "CREATE TABLE IF NOT EXISTS identity (id TEXT NOT NULL)")) {
        error = cloudError(CloudErrorCode::internalError, "The cloud database could not be prepared: " + ce->message,
                           "file " + path);
        return nullptr;
    }
    // Files of earlier versions kept no change times: their records' are not known (NULL).
    if (!hasModifiedColumn(*db)) {
        if (auto ce = db->exec("ALTER TABLE records ADD COLUMN modified REAL")) {
            error = cloudError(CloudErrorCode::internalError, "The cloud database could not be migrated: " + ce->message,
                               "file " + path);
            return nullptr;
        }
    }
    // Earlier files kept no deletions, and earlier versions leave the table alone. A file that can only be read
    // opens without it, as it did before: its writes fail as they did.
    db->exec("CREATE TABLE IF NOT EXISTS deletions (container TEXT NOT NULL, owner TEXT NOT NULL, zone TEXT NOT NULL, "
             "name TEXT NOT NULL, type TEXT NOT NULL, deleted REAL NOT NULL, PRIMARY KEY (container, owner, zone, name))");
    // Made with the file (or on its first opening by this version), so that a file made anew is told apart.
    std::optional<sqlite::Error> idError;
    // Inserts only into an empty table, so the first id written survives every later open.
    auto add = db->prepare("INSERT INTO identity (id) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM identity)", idError);
    if (!idError) {
        add.bind(1, std::string_view(makeUuidString()));
        // The insert's result is not checked here; the read below fails open when no id ended up
        // stored.
        add.step();
    }
    auto read = db->prepare("SELECT id FROM identity", idError);
    if (idError || !read.step()) {
        error = cloudError(CloudErrorCode::internalError, "The cloud database could not be prepared", "file " + path);
        return nullptr;
    }
    // The stored id, not the freshly made one, becomes identity_.
    return std::make_shared<LocalCloudDatabase>(std::move(db), containerIdentifier, read.text(0));
}

LocalCloudDatabase::LocalCloudDatabase(std::unique_ptr<sqlite::Database> db, std::string container,
                                       std::string identity)
    : db_(std::move(db)), container_(std::move(container)), identity_(std::move(identity)) {}

LocalCloudDatabase::~LocalCloudDatabase() = default;

// Reads the connection's last error, so it must run before any other statement; removeZone and
// endChanges call it before ROLLBACK for this reason.
std::optional<StoreError> LocalCloudDatabase::failure(const std::string& what) {
    auto e = db_->lastError();
    return cloudError(CloudErrorCode::internalError, what + ": " + e.message);
}

std::optional<std::vector<RecordZone>> LocalCloudDatabase::storedZones() {
    std::optional<sqlite::Error> e;
    // A statement that cannot be prepared yields an empty list here rather than nothing.
    auto* stmt = db_->cached("SELECT owner, zone FROM zones WHERE container = ?1 ORDER BY seq", e);
    std::vector<RecordZone> out;
    if (!stmt) return out;
    stmt->bind(1, std::string_view(container_));
    while (stmt->step()) out.push_back({RecordZoneID{stmt->text(1), stmt->text(0)}});
    // Resetting makes the cached statement ready to be bound again on the next call.
    stmt->reset();
    return out;
}

bool LocalCloudDatabase::hasZone(const RecordZoneID& zone) {
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached("SELECT 1 FROM zones WHERE container = ?1 AND owner = ?2 AND zone = ?3", e);
    if (!stmt) return false;
    stmt->bind(1, std::string_view(container_));
    stmt->bind(2, std::string_view(zone.ownerName));
    stmt->bind(3, std::string_view(zone.zoneName));
    // step is true exactly when a matching row exists.
    bool found = stmt->step();
    stmt->reset();
    return found;
}

Record LocalCloudDatabase::readRecord(const sqlite::Statement& stmt, int first, const std::string& recordType,
                                      const RecordZoneID& zone) {
    // Counted for every row read, whether its fields decode or not.
    ++recordsRead_;
    Record r(recordType, RecordID{stmt.text(first), zone});
    // When the fields do not decode, the record keeps only its type and ID, and a stored time is
    // dropped too.
    if (auto fields = decodeFields(stmt.text(first + 1))) {
        for (auto& [k, v] : *fields) r.set(k, std::move(v));
        // A NULL time (a row from before the migration) or an invalid one leaves the record
        // without a modification date.
        if (!stmt.isNull(first + 2) && isValidCloudDate(stmt.real(first + 2)))
            r.setModificationDate(CloudDate{stmt.real(first + 2)});
    }
    return r;
}

CloudDatabaseBase::StoredPage LocalCloudDatabase::storedRecords(const RecordZoneID& zone, const std::string& recordType,
                                                                std::size_t from, std::size_t limit) {
    // Paged by the row's sequence number, which a record keeps when it is saved again: only the page is read and
    // decoded, and a record deleted between pages moves no other one out of the listing.
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached("SELECT seq, name, fields, modified FROM records WHERE container = ?1 AND owner = ?2 AND "
                             "zone = ?3 AND type = ?4 AND seq > ?5 ORDER BY seq LIMIT ?6",
                             e);
    StoredPage out;
    if (!stmt) return out;
    stmt->bind(1, std::string_view(container_));
    stmt->bind(2, std::string_view(zone.ownerName));
    stmt->bind(3, std::string_view(zone.zoneName));
    stmt->bind(4, std::string_view(recordType));
    // Clamped so the cast cannot wrap to a negative number. A `from` of 0 starts at the first row,
    // since seq begins at 1.
    stmt->bind(5, static_cast<std::int64_t>(std::min<std::size_t>(from, INT64_MAX)));
    // One more than the page, to know whether another follows.
    stmt->bind(6, static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX - 1) + 1));
    std::int64_t last = 0;
    while (stmt->step()) {
        // With limit 2 and rows at seq 5, 7 and 9, the query asks for 3 rows. 5 and 7 are kept
        // (last = 7); at 9 the page is full, so next = 7, and the following call with from = 7
        // starts at 9. When no extra row comes back, next is left as it was.
        if (out.records.size() == limit) {
            out.next = static_cast<std::size_t>(last);
            break;
        }
        last = stmt->integer(0);
        out.records.push_back(readRecord(*stmt, 1, recordType, zone));
    }
    // Reached after the early break as well, so a partly read statement is never left open.
    stmt->reset();
    return out;
}

std::optional<Record> LocalCloudDatabase::storedRecord(const RecordID& record) {
    auto* stmt = statementOnRecord("SELECT name, fields, modified, type FROM records WHERE container = ?1 AND owner = ?2 "
                                   "AND zone = ?3 AND name = ?4",
                                   record);
    if (!stmt) return std::nullopt;
    std::optional<Record> out;
    // The type comes from column 3 because readRecord takes it as an argument.
    if (stmt->step()) out = readRecord(*stmt, 0, stmt->text(3), record.zoneID);
    stmt->reset();
    return out;
}

std::optional<StoreError> LocalCloudDatabase::storeZone(const RecordZone& zone) {
    std::optional<sqlite::Error> e;
    // Saving an existing zone again succeeds, changes nothing and keeps its seq, and so its place
    // in storedZones.
    auto* stmt = db_->cached("INSERT OR IGNORE INTO zones (container, owner, zone) VALUES (?1, ?2, ?3)", e);
    if (!stmt) return failure("The zone could not be saved");
    stmt->bind(1, std::string_view(container_));
    stmt->bind(2, std::string_view(zone.zoneID.ownerName));
    stmt->bind(3, std::string_view(zone.zoneID.zoneName));
    stmt->step();
    // The error is taken before reset, and only then is failure() called for the message.
    bool failed = stmt->error().has_value();
    stmt->reset();
    if (failed) return failure("The zone could not be saved");
    return std::nullopt;
}

std::optional<StoreError> LocalCloudDatabase::removeZone(const RecordZoneID& zone) {
    // BEGIN IMMEDIATE takes the write lock up front, so the marks and both deletes land together
    // or not at all. Called while beginChanges' transaction is open, this BEGIN fails and so does
    // the removal.
    if (db_->exec("BEGIN IMMEDIATE")) return failure("The zone could not be deleted");
    // Each record leaves a mark at its time, so that a machine that still holds it hears it was deleted.
    for (const char* sql : {"INSERT INTO deletions (container, owner, zone, name, type, deleted) SELECT container, owner, "
                            "zone, name, type, coalesce(modified, 0) FROM records WHERE container = ?1 AND owner = ?2 "
                            "AND zone = ?3 ON CONFLICT (container, owner, zone, name) DO UPDATE SET type = "
                            "excluded.type, deleted = max(deleted, excluded.deleted)",
                            "DELETE FROM records WHERE container = ?1 AND owner = ?2 AND zone = ?3",
                            "DELETE FROM zones WHERE container = ?1 AND owner = ?2 AND zone = ?3"}) {
        std::optional<sqlite::Error> e;
        auto* stmt = db_->cached(sql, e);
        bool failed = !stmt;
        if (stmt) {
            stmt->bind(1, std::string_view(container_));
            stmt->bind(2, std::string_view(zone.ownerName));
            stmt->bind(3, std::string_view(zone.zoneName));
            stmt->step();
            failed = stmt->error().has_value();
            stmt->reset();
        }
        if (failed) {
            // The failing statement's error is read before ROLLBACK replaces it.
            auto err = failure("The zone could not be deleted");
            db_->exec("ROLLBACK");
            return err;
        }
    }
    if (db_->exec("COMMIT")) {
        auto err = failure("The zone could not be deleted");
        db_->exec("ROLLBACK");
        return err;
    }
    return std::nullopt;
}

std::optional<StoreError> LocalCloudDatabase::storeRecord(const Record& record) {
    std::optional<sqlite::Error> e;
    // On a conflict the row is updated in place, so it keeps its seq and its place in
    // storedRecords' paging; only type, fields and modified change.
    auto* stmt = db_->cached("INSERT INTO records (container, owner, zone, name, type, fields, modified) VALUES (?1, ?2, "
                             "?3, ?4, ?5, ?6, ?7) ON CONFLICT (container, owner, zone, name) DO UPDATE SET type = "
                             "excluded.type, fields = excluded.fields, modified = excluded.modified",
                             e);
    if (!stmt) return failure("The record could not be saved");
    const auto& id = record.recordID();
    stmt->bind(1, std::string_view(container_));
    stmt->bind(2, std::string_view(id.zoneID.ownerName));
    stmt->bind(3, std::string_view(id.zoneID.zoneName));
    stmt->bind(4, std::string_view(id.recordName));
    stmt->bind(5, std::string_view(record.recordType()));
    stmt->bind(6, encodeFields(record.fields()));
    // With no modification date the column is NULL, which readRecord reads back as no date.
    if (record.modificationDate()) stmt->bind(7, record.modificationDate()->secondsSince1970);
    else stmt->bindNull(7);
    stmt->step();
    bool failed = stmt->error().has_value();
    stmt->reset();
    if (failed) return failure("The record could not be saved");
    return std::nullopt;
}

// Binds only the key; the caller steps the statement and must reset it.
sqlite::Statement* LocalCloudDatabase::statementOnRecord(const char* sql, const RecordID& record) {
    std::optional<sqlite::Error> e;
    auto* stmt = db_->cached(sql, e);
    if (!stmt) return nullptr;
    stmt->bind(1, std::string_view(container_));
    stmt->bind(2, std::string_view(record.zoneID.ownerName));
    stmt->bind(3, std::string_view(record.zoneID.zoneName));
    stmt->bind(4, std::string_view(record.recordName));
    return stmt;
}

std::optional<StoreError> LocalCloudDatabase::runOnRecord(const char* sql, const RecordID& record,
                                                         const std::string& what,
                                                         const std::function<void(sqlite::Statement&)>& more) {
    auto* stmt = statementOnRecord(sql, record);
    if (!stmt) return failure(what);
    // `more` binds the parameters from ?5 on before the statement runs.
    if (more) more(*stmt);
    stmt->step();
    bool failed = stmt->error().has_value();
    stmt->reset();
    if (failed) return failure(what);
    return std::nullopt;
}

std::optional<StoreError> LocalCloudDatabase::removeRecord(const RecordID& record) {
    // Leaves no deletion mark. Deleting a record that is absent still succeeds, since a DELETE
    // that matches no rows is not an error.
    return runOnRecord("DELETE FROM records WHERE container = ?1 AND owner = ?2 AND zone = ?3 AND name = ?4", record,
                       "The record could not be deleted");
}

std::optional<CloudDate> LocalCloudDatabase::storedDeletion(const RecordID& record) {
    auto* stmt = statementOnRecord(
        "SELECT deleted FROM deletions WHERE container = ?1 AND owner = ?2 AND zone = ?3 AND name = ?4", record);
    if (!stmt) return std::nullopt;
    std::optional<CloudDate> out;
    // An invalid stored time is read as 0, so the mark still reports a deletion.
    if (stmt->step()) out = CloudDate{isValidCloudDate(stmt->real(0)) ? stmt->real(0) : 0};
    stmt->reset();
    return out;
}

std::optional<StoreError> LocalCloudDatabase::storeDeletion(const RecordID& record, const std::string& recordType,
                                                           CloudDate at) {
    // max keeps the later time: with a stored 200 and a new 150, the mark stays at 200, while the
    // type is always overwritten.
    return runOnRecord("INSERT INTO deletions (container, owner, zone, name, type, deleted) VALUES (?1, ?2, ?3, ?4, ?5, "
                       "?6) ON CONFLICT (container, owner, zone, name) DO UPDATE SET type = excluded.type, deleted = "
                       "max(deleted, excluded.deleted)",
                       record, "The record could not be deleted", [&](sqlite::Statement& stmt) {
                           stmt.bind(5, std::string_view(recordType));
                           stmt.bind(6, at.secondsSince1970);
                       });
}

std::optional<StoreError> LocalCloudDatabase::removeDeletion(const RecordID& record) {
    return runOnRecord("DELETE FROM deletions WHERE container = ?1 AND owner = ?2 AND zone = ?3 AND name = ?4", record,
                       "The record could not be saved");
}

// inChanges_ is true only when BEGIN succeeded, since exec gives an error only on failure.
void LocalCloudDatabase::beginChanges() { inChanges_ = !db_->exec("BEGIN IMMEDIATE"); }

std::optional<StoreError> LocalCloudDatabase::endChanges() {
    // Without a transaction (it could not begin) each change was written on its own.
    if (!inChanges_) return std::nullopt;
    inChanges_ = false;
    // A successful COMMIT returns nothing. On failure, ROLLBACK discards every change in the
    // batch.
    if (!db_->exec("COMMIT")) return std::nullopt;
    auto err = failure("The changes could not be written");
    db_->exec("ROLLBACK");
    return err;
}

} // namespace kit
