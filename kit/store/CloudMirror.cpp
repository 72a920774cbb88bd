#include "kit/store/CloudMirror.h"

#include "kit/base/Console.h"
#include "kit/runtime/DispatchQueue.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/ObjectStore.h"
#include "kit/store/Uuid.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <future>
#include <map>
#include <set>
#include <unordered_set>

namespace kit {
namespace {

// Records per upload: bounds the size of one request to the database.
constexpr std::size_t uploadBatch = 2000;

// The mirror's thread waits for the database's answers, which arrive on the cloud workers.
std::optional<StoreError> ensureZone(CloudDatabase& db, const RecordZoneID& zone) {
    auto op = std::make_shared<ModifyRecordZonesOperation>(std::vector<RecordZone>{{zone}}, std::vector<RecordZoneID>{});
    std::promise<std::optional<StoreError>> done;
    op->modifyRecordZonesCompletionBlock = [&](auto, auto, std::optional<StoreError> e) { done.set_value(e); };
    db.addOperation(op);
    return done.get_future().get();
}

// The database's own id; the mirror's thread waits for it.
std::optional<StoreError> fetchIdentity(CloudDatabase& db, std::string& identity) {
    std::promise<std::optional<StoreError>> done;
    db.fetchIdentity([&](std::optional<std::string> id, std::optional<StoreError> e) {
        identity = id.value_or("");
        done.set_value(e);
    });
    return done.get_future().get();
}

// A time of the cloud's in ms since 1970, as the store keeps times.
std::int64_t milliseconds(const CloudDate& date) { return std::llround(date.secondsSince1970 * 1000.0); }

// What the cloud holds now: changed records, deleted ones (with when the deletion was made, 0 when that is not
// known), and whether `changed` is all it holds. A record it lacks is no deletion: only the marks are.
struct CloudState {
    std::vector<Record> changed;
    std::map<std::string, std::int64_t> deleted;
    bool complete = true;
    bool wentBack = false;  // the database went back in time: what went to it or came from it may be lacking there
    std::optional<StoreError> error;
};

CloudState fetchAll(const std::shared_ptr<CloudDatabase>& db, const RecordZoneID& zone, const std::string& type) {
    CloudState out;
    std::promise<void> done;
    std::function<void(std::shared_ptr<QueryOperation>)> start = [&](std::shared_ptr<QueryOperation> op) {
        op->zoneID = zone;
        op->recordFetchedBlock = [&](const Record& r) { out.changed.push_back(r); };
        op->queryCompletionBlock = [&](std::optional<QueryCursor> cursor, std::optional<StoreError> e) {
            if (e) {
                out.error = e;
                done.set_value();
            } else if (cursor) {
                start(std::make_shared<QueryOperation>(*cursor));
            } else {
                done.set_value();
            }
        };
        db->addOperation(op);
    };
    start(std::make_shared<QueryOperation>(Query{type}));
    done.get_future().get();
    return out;
}

// Deletions come as marks here, so a record merely missing (a server that never had it) is not deleted. The
// changes are all the cloud holds when it listed its whole zone.
CloudState fetchChanges(CloudDatabase& db, const RecordZoneID& zone, std::optional<ServerChangeToken>& token,
                        const std::optional<ServerWrite>& lastWrite) {
    CloudState out;
    auto op = std::make_shared<FetchRecordZoneChangesOperation>(zone, token);
    op->previousWrite = lastWrite;
    std::promise<void> done;
    op->recordChangedBlock = [&](const Record& r) { out.changed.push_back(r); };
    op->recordWithIDWasDeletedBlock = [&](const RecordID& id, const std::string&, std::optional<CloudDate> at) {
        out.deleted[id.recordName] = at ? milliseconds(*at) : 0;
    };
    op->fetchRecordZoneChangesCompletionBlock = [&](std::optional<ServerChangeToken> next, std::optional<StoreError> e) {
        out.error = std::move(e);
        out.complete = op->wholeZoneListed;
        out.wentBack = op->wentBackInTime;
        // A failed fetch keeps the token: the next one asks again from the same point, not from the start.
        if (!out.error) token = next;
        done.set_value();
    };
    db.addOperation(op);
    done.get_future().get();
    return out;
}

Record toRecord(const EntityDescription& entity, const StoreRow& row, const std::string& name, const RecordZoneID& zone) {
    Record r(CloudMirror::recordType(entity.name), RecordID{name, zone});
    for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
        const auto key = "CD_" + entity.attributes[i].name;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>) r.set(key, std::int64_t{v ? 1 : 0});
                else if constexpr (!std::is_same_v<V, std::monostate>) r.set(key, v);
            },
            row.values[i]);
    }
    r.setModificationDate(CloudDate{static_cast<double>(row.changedAt) / 1000.0});
    return r;
}

// The attribute's value from a field of the cloud; nothing when the field is of another kind or out of range.
std::optional<AttributeValue> attributeValue(AttributeType type, const RecordValue& field) {
    const auto* text = std::get_if<std::string>(&field);
    const auto* number = std::get_if<std::int64_t>(&field);
    const auto* real = std::get_if<double>(&field);
    const auto* list = std::get_if<std::vector<std::string>>(&field);
    switch (type) {
    case AttributeType::String:
        if (text) return *text;
        break;
    case AttributeType::Bool:
        if (number) return *number != 0;
        break;
    case AttributeType::Int32:
        if (number && *number >= INT32_MIN && *number <= INT32_MAX) return *number;
        break;
    case AttributeType::Int64:
        if (number) return *number;
        break;
    case AttributeType::Double:
        if (real && std::isfinite(*real)) return *real;
        if (number) return static_cast<double>(*number);
        break;
    case AttributeType::StringArray:
        if (list) return *list;
        break;
    }
    return std::nullopt;
}

// The row's values from a cloud record; nothing when the record cannot be read as one of the entity: a field
// of the wrong kind, or none of the entity's fields at all (as a record the database could not read comes).
std::optional<std::vector<AttributeValue>> fromRecord(const EntityDescription& entity, const Record& r) {
    std::vector<AttributeValue> values;
    bool anyField = false;
    for (const auto& a : entity.attributes) {
        AttributeValue value = defaultValue(a.type);
        if (const auto* field = r.value("CD_" + a.name)) {
            auto read = attributeValue(a.type, *field);
            if (!read) return std::nullopt;
            value = std::move(*read);
            anyField = true;
        }
        values.push_back(std::move(value));
    }
    if (!anyField) return std::nullopt;
    return values;
}

// The change token as the store keeps it: the change number, a blank, the history it belongs to, and a blank and
// the mark of the write at or below it where the token has one (not those of earlier versions).
std::string tokenText(const ServerChangeToken& token) {
    return std::to_string(token.change) + " " + token.history +
           (token.writeMark ? " " + std::to_string(*token.writeMark) : "");
}

std::optional<std::int64_t> integerFrom(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<ServerChangeToken> tokenFromText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto blank = text->find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const auto change = integerFrom(std::string_view(*text).substr(0, blank));
    if (!change) return std::nullopt;
    ServerChangeToken token{*change, text->substr(blank + 1), std::nullopt};
    if (const auto mark = token.history.find(' '); mark != std::string::npos) {
        token.writeMark = integerFrom(std::string_view(token.history).substr(mark + 1));
        if (!token.writeMark) return std::nullopt;
        token.history.resize(mark);
    }
    return token;
}

// This machine's last write to the cloud as the store keeps it: its change number, a blank, its mark.
std::string writeText(const ServerWrite& write) {
    return std::to_string(write.change) + " " + std::to_string(write.mark);
}

std::optional<ServerWrite> writeFromText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto blank = text->find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const auto change = integerFrom(std::string_view(*text).substr(0, blank));
    const auto mark = integerFrom(std::string_view(*text).substr(blank + 1));
    if (!change || !mark) return std::nullopt;
    return ServerWrite{*change, *mark};
}

// The names of records that are later copies of another in the cloud: of one type, with every field and
// the change time alike. A crash between the cloud's commit and the local mark left such copies (the same
// record sent again under a new name); the copy the cloud took first stays. A copy whose row here was
// changed since or deleted, or that cannot be read, is not alike and stays as it is.
std::set<std::string> laterCopies(const EntityDescription& entity, const std::vector<Record>& inCloudOrder,
                                  const std::map<std::string, StoreRow>& local, const std::set<std::string>& deletedHere) {
    std::set<std::pair<std::map<std::string, RecordValue>, std::optional<CloudDate>>> seen;
    std::set<std::string> later;
    for (const auto& record : inCloudOrder) {
        const auto& name = record.recordID().recordName;
        if (!isValidCloudName(name) || deletedHere.count(name) || !fromRecord(entity, record)) continue;
        if (const auto here = local.find(name); here != local.end() && here->second.changedAt != 0) continue;
        if (!seen.emplace(record.fields(), record.modificationDate()).second) later.insert(name);
    }
    return later;
}

// Deletes the records in the cloud, each only while it is still the change it was fetched at; the names of
// those deleted go to `deleted`. Each deletion goes with its time: that in `deletedAt` (by name), else the time of
// the copy, so that no copy no later than it is taken afterwards. `lastWrite`, this machine's last write, is checked
// and becomes this one. The mirror's thread waits for the answer.
std::optional<StoreError> deleteRecords(CloudDatabase& db, const std::vector<Record>& records,
                                        const std::map<std::string, std::int64_t>& deletedAt,
                                        std::set<std::string>& deleted, std::optional<ServerWrite>& lastWrite) {
    auto op = std::make_shared<ModifyRecordsOperation>(std::vector<Record>{}, std::vector<RecordID>{});
    op->previousWrite = lastWrite;
    for (const auto& r : records) {
        const auto& id = op->recordIDsToDelete.emplace_back(r.recordID());
        if (r.changeTag()) op->deleteOnlyAtChange.emplace(id, *r.changeTag());
        const auto at = deletedAt.find(id.recordName);
        if (at != deletedAt.end()) op->deleteOnlyIfNotLaterThan.emplace(id, CloudDate{double(at->second) / 1000.0});
        else if (r.modificationDate()) op->deleteOnlyIfNotLaterThan.emplace(id, *r.modificationDate());
        op->recordTypesToDelete.emplace(id, r.recordType());
    }
    std::promise<std::optional<StoreError>> done;
    op->modifyRecordsCompletionBlock = [&](auto, std::optional<std::vector<RecordID>> d, std::optional<StoreError> e) {
        if (d)
            for (const auto& id : *d) deleted.insert(id.recordName);
        if (op->write) lastWrite = op->write;
        done.set_value(e);
    };
    db.addOperation(op);
    return done.get_future().get();
}

// When the cloud copy's change was made, in ms since 1970 as the store keeps it; 0 when the copy has no time.
std::int64_t changeTime(const Record& record) { return milliseconds(record.modificationDate().value_or(CloudDate{})); }

// Changes here that the server refused for a later copy of its own that cannot be read: that copy stays there,
// left out here as other unreadable records are; the changes lost to it are not sent again.
struct LostToUnreadable {
    std::vector<std::string> names;
    std::vector<Tombstone> deletions;  // forgotten, as a later copy taken in forgets one
    std::vector<ExportMark> rows;      // marked sent: the copy here stays as it was, as one taken in before it broke
};

// Takes in the server's copies of sent rows and deletions that it refused as older changes: its copy is the
// later one. A copy taken in under the name of a deletion forgets the deletion in the same transaction. Sent
// rows the server refused for a later deletion of theirs (by name, with its time) are deleted here, unless they
// changed again since; the deletion is kept here as one the server has.
std::optional<StoreError> takeServerChanges(
    ObjectStore& store, const std::vector<std::pair<const EntityDescription*, StoreRow>>& sent,
    const std::vector<Tombstone>& deletions, const std::vector<Record>& copies,
    const std::map<std::string, std::int64_t>& deletedThere, CloudSyncResult& result,
    LostToUnreadable& lost) {
    // The rows and deletions stay unsent until the copy is in: a crash before sends them again, and they are
    // refused again.
    if (copies.empty() && deletedThere.empty()) return std::nullopt;
    std::vector<RowChange> changes;
    std::map<std::string, const std::pair<const EntityDescription*, StoreRow>*> byName;
    for (const auto& row : sent) {
        byName.emplace(*row.second.cloudName, &row);
        if (const auto gone = deletedThere.find(*row.second.cloudName); gone != deletedThere.end())
            changes.push_back({RowChange::Kind::Delete, row.first, row.second.pk, {}, row.second.cloudName,
                               row.second.changedAt, gone->second});
    }
    std::map<std::string, std::pair<const EntityDescription*, const Tombstone*>> deleted;
    for (const auto& t : deletions)
        if (const auto* entity = store.model().entity(t.entity)) deleted.emplace(t.cloudName, std::pair{entity, &t});
    for (const auto& copy : copies) {
        const auto& name = copy.recordID().recordName;
        const auto it = byName.find(name);
        const auto gone = deleted.find(name);
        const auto* entity = it != byName.end() ? it->second->first : gone != deleted.end() ? gone->second.first : nullptr;
        if (!entity) continue;
        auto values = fromRecord(*entity, copy);
        if (!values) {
            lost.names.push_back(name);
            if (it == byName.end()) lost.deletions.push_back(*gone->second.second);
            else lost.rows.push_back({entity, it->second->second.pk, name, it->second->second.changedAt});
            continue;
        }
        if (it == byName.end()) {
            changes.push_back({RowChange::Kind::Insert, entity, 0, std::move(*values), name, 0, changeTime(copy)});
            continue;
        }
        const auto& row = it->second->second;
        changes.push_back({RowChange::Kind::Update, entity, row.pk, std::move(*values), name, row.changedAt,
                           changeTime(copy)});
    }
    if (changes.empty()) return std::nullopt;
    if (auto e = store.applyImport(changes)) return e;
    result.imported = true;
    return std::nullopt;
}

void tellWentBack() {
    warn("The cloud database went back in time (its files put back, or a copy that lagged took over): every record "
         "and deletion goes to it again");
}

void tellLeftOut(const CloudSyncResult& result) {
    if (result.skipped) warn("Cloud records left out, as they cannot be read: " + std::to_string(result.skipped));
}

} // namespace

CloudMirror::CloudMirror(std::shared_ptr<ObjectStore> store, CloudContainer container, std::string zoneName)
    : path_(store->path()), model_(store->model()), container_(std::move(container)), zone_{std::move(zoneName)},
      queue_(CloudWorkers::serialQueue("cloud mirror")) {}

CloudMirror::~CloudMirror() { queue_.reset(); }

ObjectStore* CloudMirror::store(std::optional<StoreError>& error) {
    if (!store_) {
        store_ = ObjectStore::open(path_, model_, {}, error);
        // A start asks only for what changed since the last one took in the cloud's changes, unless another
        // version wrote to the store since: what it deleted here may still be in the cloud, and is asked for again.
        if (store_ && !store_->changedByAnotherVersion()) {
            token_ = tokenFromText(store_->cloudValue(tokenKey()));
            lastWrite_ = writeFromText(store_->cloudValue(writeKey()));
        }
    }
    return store_.get();
}

std::string CloudMirror::tokenKey() const { return "changeToken " + zone_.zoneName; }

std::string CloudMirror::cloudKey() const { return "sentTo " + zone_.zoneName; }

std::string CloudMirror::writeKey() const { return "lastWrite " + zone_.zoneName; }

std::optional<StoreError> CloudMirror::keepWrite(ObjectStore& store, const std::optional<ServerWrite>& write) {
    if (!write) return std::nullopt;
    if (auto e = store.setCloudValue(writeKey(), writeText(*write))) return e;
    lastWrite_ = write;
    return std::nullopt;
}

bool CloudMirror::marksAreForAnother(ObjectStore& store, const std::string& identity) {
    // A store of an earlier version did not keep where its records went, and one written by an earlier version
    // since may hold marks for another database under the note of this one.
    return identity.empty() || store.changedByAnotherVersion() || store.cloudValue(cloudKey()) != identity;
}

std::optional<StoreError> CloudMirror::sendEverythingTo(ObjectStore& store, const std::string& identity) {
    // Marked in one transaction with the note of the database, and the token and last write forgotten: the next
    // fetch asks for everything, so that what the database holds and this store lacks comes in.
    if (auto e = store.markAllForResend({{cloudKey(), identity.empty() ? std::nullopt : std::optional(identity)},
                                         {tokenKey(), std::nullopt},
                                         {writeKey(), std::nullopt}}))
        return e;
    token_.reset();
    lastWrite_.reset();
    cloud_ = identity;
    return std::nullopt;
}

void CloudMirror::leaveOut(const std::string& name, CloudSyncResult& result) {
    if (unreadable_.insert(name).second) ++result.skipped;
}

std::optional<StoreError> CloudMirror::exportChanges() {
    std::optional<StoreError> error;
    queue_->sync([&] {
        CloudSyncResult result;
        if (auto* s = store(error)) error = exportWith(*s, result);
        tellLeftOut(result);
    });
    return error;
}

std::optional<StoreError> CloudMirror::importChanges() {
    std::optional<StoreError> error;
    queue_->sync([&] {
        CloudSyncResult result;
        if (auto* s = store(error)) error = importWith(*s, result);
        tellLeftOut(result);
    });
    return error;
}

void CloudMirror::syncInBackground(bool import, std::function<void(const CloudSyncResult&)> done) {
    {
        std::lock_guard lock(requestMutex_);
        importRequested_ = importRequested_ || import;
        if (done) waiting_.push_back(std::move(done));
        if (queued_) return;
        queued_ = true;
    }
    queue_->async([this] { runRequested(); });
}

void CloudMirror::waitUntilIdle() { queue_->waitUntilIdle(); }

void CloudMirror::runRequested() {
    bool import = false;
    std::vector<std::function<void(const CloudSyncResult&)>> waiting;
    {
        std::lock_guard lock(requestMutex_);
        import = importRequested_;
        importRequested_ = false;
        waiting.swap(waiting_);
        queued_ = false;
    }
    CloudSyncResult result;
    if (auto* s = store(result.error)) {
        result.error = exportWith(*s, result);
        // Without the server there is nothing to take in either; with it, an export's partial failure
        // does not keep the other machines' changes out.
        if (import && !isOutOfReach(result.error)) {
            auto imported = importWith(*s, result);
            if (imported) result.error = imported;
        }
    }
    tellLeftOut(result);
    if (waiting.empty()) return;
    DispatchQueue::main().async([waiting = std::move(waiting), result] {
        for (const auto& done : waiting) done(result);
    });
}

std::optional<StoreError> CloudMirror::exportWith(ObjectStore& store, CloudSyncResult& result) {
    auto db = container_.privateCloudDatabase();
    // Before a record is marked sent to this database, the store's marks are made to be for it.
    if (!cloud_) {
        std::string identity;
        if (auto e = fetchIdentity(*db, identity)) return e;
        if (marksAreForAnother(store, identity)) {
            if (auto e = sendEverythingTo(store, identity)) return e;
        } else {
            cloud_ = identity;
        }
    }
    // Each record's name is kept here before it first goes out, so that a crash after the server took it
    // but before it was marked sent here sends it again under the same name: an update, never a second copy.
    // A name no server would take (a damaged store) is replaced the same way.
    std::vector<ExportMark> names;
    for (const auto& entity : store.model().entities)
        for (const auto& row : store.rowsToExport(entity))
            if (!row.cloudName || !isValidCloudName(*row.cloudName))
                names.push_back({&entity, row.pk, makeUuidString(), 0});
    if (auto e = store.nameForCloud(names)) return e;
    std::vector<Record> toSave;
    std::vector<std::pair<const EntityDescription*, StoreRow>> saveRows;
    for (const auto& entity : store.model().entities)
        for (auto& row : store.rowsToExport(entity)) {
            if (!row.cloudName || !isValidCloudName(*row.cloudName)) continue;  // saved after the names were given
            toSave.push_back(toRecord(entity, row, *row.cloudName, zone_));
            saveRows.emplace_back(&entity, std::move(row));
        }
    const auto tombstones = store.tombstonesToSend();
    if (toSave.empty() && tombstones.empty()) return std::nullopt;
    // Made once per run; a zone deleted meanwhile (privacy screen, another machine) is made again below.
    const bool zoneWasMade = zoneMade_;
    if (!zoneMade_) {
        if (auto e = ensureZone(*db, zone_)) return e;
        zoneMade_ = true;
    }

    // A deletion goes with its time, so that the server keeps a copy changed later (on another machine).
    std::vector<RecordID> toDelete;
    std::map<RecordID, CloudDate> deletedAt;
    std::map<RecordID, std::string> types;
    for (const auto& t : tombstones) {
        toDelete.push_back(RecordID{t.cloudName, zone_});
        if (t.deletedAt != 0) deletedAt.emplace(toDelete.back(), CloudDate{static_cast<double>(t.deletedAt) / 1000.0});
        types.emplace(toDelete.back(), recordType(t.entity));
    }
    std::optional<StoreError> error;
    std::unordered_set<std::string> deleted;
    std::vector<Record> laterOnServer;
    std::map<std::string, std::int64_t> deletedThere;
    for (std::size_t from = 0; from < std::max<std::size_t>(toSave.size(), 1) && !error; from += uploadBatch) {
        const std::size_t to = std::min(toSave.size(), from + uploadBatch);
        std::vector<Record> batch(toSave.begin() + static_cast<std::ptrdiff_t>(from),
                                  toSave.begin() + static_cast<std::ptrdiff_t>(to));
        // The deletions go with the first batch.
        auto op = std::make_shared<ModifyRecordsOperation>(std::move(batch),
                                                           from == 0 ? std::move(toDelete) : std::vector<RecordID>{});
        if (from == 0) {
            op->deleteOnlyIfNotLaterThan = std::move(deletedAt);
            op->recordTypesToDelete = std::move(types);
        }
        op->serverRecordChangedBlock = [&](const Record& copy) { laterOnServer.push_back(copy); };
        op->serverRecordDeletedBlock = [&](const RecordID& id, CloudDate at) {
            deletedThere[id.recordName] = milliseconds(at);
        };
        op->previousWrite = lastWrite_;
        std::promise<void> done;
        op->modifyRecordsCompletionBlock = [&](auto s, auto d, std::optional<StoreError> e) {
            // The write is kept before anything is marked sent: a database that lost it is found out at the next
            // sync. Nothing is marked sent where it could not be kept; it goes again.
            if (auto kept = keepWrite(store, op->write)) {
                error = std::move(kept);
                done.set_value();
                return;
            }
            // Marked only now: a row changed again meanwhile stays marked for the next sync.
            std::set<std::string> saved;
            if (s)
                for (const auto& r : *s) saved.insert(r.recordID().recordName);
            std::vector<ExportMark> marks;
            for (std::size_t i = from; i < to; ++i)
                if (saved.count(toSave[i].recordID().recordName))
                    marks.push_back({saveRows[i].first, saveRows[i].second.pk, toSave[i].recordID().recordName,
                                     saveRows[i].second.changedAt});
            if (auto marked = store.markExported(marks); marked && !e) e = marked;
            if (d)
                for (const auto& id : *d) deleted.insert(id.recordName);
            error = std::move(e);
            done.set_value();
        };
        db->addOperation(op);
        done.get_future().get();
    }
    if (error && error->code == CloudErrorCode::changeTokenExpired) {
        tellWentBack();
        if (auto e = sendEverythingTo(store, cloud_.value_or(""))) return e;
        return exportWith(store, result);
    }
    if (error && error->code == CloudErrorCode::partialFailure && error->userInfo.find("Zone not found") != std::string::npos) {
        zoneMade_ = false;
        if (zoneWasMade) return exportWith(store, result);
    }
    // A record already gone from the cloud needs no deletion either. The deletion is kept, for a cloud
    // database made anew and against an older copy coming back.
    std::vector<Tombstone> sent;
    for (const auto& t : tombstones)
        if (deleted.count(t.cloudName)) sent.push_back(t);
    if (auto e = store.markTombstonesSent(sent); e && !error) error = e;
    LostToUnreadable lost;
    if (auto e = takeServerChanges(store, saveRows, tombstones, laterOnServer, deletedThere, result, lost); e && !error)
        error = e;
    if (auto e = store.forgetTombstones(lost.deletions); e && !error) error = e;
    if (auto e = store.markExported(lost.rows); e && !error) error = e;
    for (const auto& name : lost.names) leaveOut(name, result);
    return error;
}

std::optional<StoreError> CloudMirror::importWith(ObjectStore& store, CloudSyncResult& result) {
    auto db = container_.privateCloudDatabase();
    std::map<std::string, CloudState> byType;
    std::optional<ServerChangeToken> next = token_;
    // The database the changes come from: its token names it. Another than the one the sent marks are for (met
    // here first, or dropped and made anew meanwhile) lacks what went to the other: its lack of a record says
    // nothing, and everything goes to it again.
    std::string identity = cloud_.value_or("");
    bool wholeZone = !db->tracksChanges();
    // A database that went back in time, whatever its id says, lacks what went to it since: as another one.
    bool wentBack = false;
    if (db->tracksChanges()) {
        auto state = fetchChanges(*db, zone_, next, lastWrite_);
        if (state.error) return state.error;
        wentBack = state.wentBack;
        if (next && !next->history.empty()) identity = next->history;
        result.received = state.changed.size() + state.deleted.size();
        wholeZone = state.complete;
        for (const auto& entity : store.model().entities) {
            auto& typed = byType[recordType(entity.name)];
            typed.complete = state.complete;
            typed.deleted = state.deleted;
        }
        for (auto& r : state.changed)
            if (byType.count(r.recordType())) byType[r.recordType()].changed.push_back(std::move(r));
    }
    if (identity.empty())
        if (auto e = fetchIdentity(*db, identity)) return e;
    const bool sameDatabase = identity == cloud_ || !marksAreForAnother(store, identity);
    if (wentBack && sameDatabase) tellWentBack();
    const bool another = wentBack || !sameDatabase;
    if (!db->tracksChanges()) {
        for (const auto& entity : store.model().entities) {
            auto state = fetchAll(db, zone_, recordType(entity.name));
            // No zone: a new or replaced database file, whose emptiness says nothing about deletions.
            if (state.error && state.error->code == CloudErrorCode::zoneNotFound) state = CloudState{{}, {}, false, false, {}};
            if (state.error) return state.error;
            result.received += state.changed.size();
            byType[recordType(entity.name)] = std::move(state);
        }
    }
    // Neither what another database lacks nor what was deleted there deletes a record here that went to the
    // other: it goes there again, and a machine whose deletion is later than it deletes it again.
    if (another)
        for (auto& [type, state] : byType) {
            state.complete = false;
            state.deleted.clear();
        }

    // The app is closing: what came is asked for again at the next start, as nothing was taken in.
    const auto closing = [] {
        return CloudWorkers::isShutDown()
                   ? std::optional(cloudError(CloudErrorCode::networkUnavailable, "Cloud storage is not reachable",
                                              "the app is closing"))
                   : std::nullopt;
    };
    std::vector<RowChange> changes;
    std::vector<RowChange> times;  // rows that learn the time of the values they hold
    // Sent rows to send again: their copy here is later than the cloud's, or the cloud, listing all it holds,
    // lacks them.
    std::vector<ExportMark> later;
    std::vector<Record> doubles, deletedAgain;
    std::map<std::string, std::int64_t> deletedAgainAt;  // the time of the deletion kept here
    std::map<std::string, RowChange> doublesHere;  // deleted here once the cloud deleted them
    for (const auto& entity : store.model().entities) {
        const auto& cloud = byType[recordType(entity.name)];
        // The deletions of the records the cloud sent, found by name: to send, or taken by the cloud (at their time).
        std::vector<std::string> names;
        for (const auto& record : cloud.changed) names.push_back(record.recordID().recordName);
        std::set<std::string> deletedAtAll;
        std::map<std::string, std::int64_t> deletedHere, deletedBefore;
        for (const auto& t : store.tombstonesNamed(entity, names)) {
            deletedAtAll.insert(t.cloudName);
            if (!t.sent) deletedHere.emplace(t.cloudName, t.deletedAt);
            else if (t.deletedAt != 0) deletedBefore.emplace(t.cloudName, t.deletedAt);
        }
        std::map<std::string, StoreRow> local;
        for (auto& row : store.exportedRows(entity)) local.emplace(*row.cloudName, std::move(row));
        // Doubles are looked for where the cloud gave all it holds, in the order it took them (a fetch without a
        // token, or with one of another history, lists the whole zone).
        const auto copies = wholeZone ? laterCopies(entity, cloud.changed, local, deletedAtAll) : std::set<std::string>{};
        for (const auto& record : cloud.changed) {
            if (auto e = closing()) return e;
            const auto& name = record.recordID().recordName;
            // A double goes below.
            if (copies.count(name)) {
                doubles.push_back(record);
                continue;
            }
            auto read = fromRecord(entity, record);
            // Deleted here: the deletion goes with the next export, unless the cloud's copy is a later change,
            // which replaces it. The time of a deletion by an earlier version is not known: it stands.
            if (const auto here = deletedHere.find(name); here != deletedHere.end()) {
                if (read && isValidCloudName(name) && here->second != 0 && changeTime(record) > here->second &&
                    !local.count(name))
                    changes.push_back({RowChange::Kind::Insert, &entity, 0, std::move(*read), name, 0, changeTime(record)});
                continue;
            }
            if (!read || !isValidCloudName(name)) {
                // Left out here and left alone there; a copy taken in before it broke stays as it was.
                leaveOut(name, result);
                local.erase(name);
                continue;
            }
            unreadable_.erase(name);
            auto values = std::move(*read);
            const auto cloudTime = changeTime(record);
            // A copy no later than a deletion the cloud took from here came back (sent again to a database made
            // anew by a machine that had not heard of the deletion): it goes again. A later one is taken in.
            if (const auto gone = deletedBefore.find(name); gone != deletedBefore.end() && cloudTime <= gone->second) {
                deletedAgain.push_back(record);
                deletedAgainAt.emplace(name, gone->second);
                continue;
            }
            auto it = local.find(name);
            if (it == local.end()) {
                changes.push_back({RowChange::Kind::Insert, &entity, 0, std::move(values), name, 0, cloudTime});
                continue;
            }
            const auto& row = it->second;
            // Of two copies that differ the later change wins: a local change not yet sent stands unless the
            // cloud's copy is later, and a sent one that is later than the cloud's (a database made anew got
            // an older copy first) goes out again. A cloud copy without a time is taken, as before times.
            if (row.changedAt != 0) {
                if (cloudTime > row.changedAt)
                    changes.push_back({RowChange::Kind::Update, &entity, row.pk, std::move(values), name, row.changedAt,
                                       cloudTime});
            } else if (row.values != values) {
                if (record.modificationDate() && row.lastChange > cloudTime)
                    later.push_back({&entity, row.pk, name, 0});
                else
                    changes.push_back({RowChange::Kind::Update, &entity, row.pk, std::move(values), name, 0, cloudTime});
            } else if (row.lastChange == 0 && record.modificationDate()) {
                // Sent by a version that kept no time: the cloud's is the time of these values, so that a
                // database made anew does not take an older copy over them.
                times.push_back({RowChange::Kind::Update, &entity, row.pk, std::move(values), name, 0, cloudTime});
            }
            local.erase(it);
        }
        for (auto& [name, row] : local) {
            if (row.changedAt != 0) continue;
            if (copies.count(name)) doublesHere.emplace(name, RowChange{RowChange::Kind::Delete, &entity, row.pk, {}, name});
            else if (const auto gone = cloud.deleted.find(name); gone != cloud.deleted.end())
                changes.push_back({RowChange::Kind::Delete, &entity, row.pk, {}, name, 0, gone->second});
            // Sent, and lacking there all the same (its file lost its last writes, say): nobody deleted it, as a
            // deletion leaves a mark. It goes again at the time of its last change; had it been deleted there,
            // the cloud refuses it for the deletion, with its time, and it is deleted here then.
            else if (cloud.complete)
                later.push_back({&entity, row.pk, name, 0});
        }
    }
    if (auto e = closing()) return e;
    // Gone from the cloud first: the deletion marks take the doubles off the other machines too.
    // A double changed since it was fetched is no double any more: it stays, and comes again with the next sync;
    // so does a copy deleted again.
    if (!doubles.empty() || !deletedAgain.empty()) {
        std::set<std::string> deleted;
        const auto doubleCount = doubles.size();
        doubles.insert(doubles.end(), deletedAgain.begin(), deletedAgain.end());
        // To another database, with no check of the last write, which did its part: it is forgotten below.
        auto write = another ? std::nullopt : lastWrite_;
        const auto e = deleteRecords(*db, doubles, deletedAgainAt, deleted, write);
        if (auto kept = !another && write != lastWrite_ ? keepWrite(store, write) : std::nullopt) return kept;
        // It went back in time since the fetch: the fetch again finds it out.
        if (e && e->code == CloudErrorCode::changeTokenExpired) return importWith(store, result);
        if (e) return e;
        std::size_t folded = 0;
        for (std::size_t i = 0; i < doubleCount; ++i) folded += deleted.count(doubles[i].recordID().recordName);
        for (const auto& name : deleted)
            if (auto here = doublesHere.find(name); here != doublesHere.end()) changes.push_back(here->second);
        if (folded) warn("Doubled cloud records folded into one: " + std::to_string(folded));
    }
    const bool taken = !changes.empty();
    changes.insert(changes.end(), std::make_move_iterator(times.begin()), std::make_move_iterator(times.end()));
    if (!changes.empty()) {
        if (auto e = store.applyImport(changes)) return e;  // not taken in: the next import asks again
        if (taken) result.imported = true;
    }
    if (auto e = store.sendAgain(later)) return e;
    if (another) {
        if (auto e = sendEverythingTo(store, identity)) return e;
    } else {
        cloud_ = identity;
    }
    // Kept only once what it covers is in the store: a crash before this asks again, and nothing is missed.
    if (next && (!token_ || tokenText(*next) != tokenText(*token_))) {
        if (auto e = store.setCloudValue(tokenKey(), tokenText(*next))) return e;
        token_ = next;
    }
    if (another || !later.empty()) return exportWith(store, result);
    return std::nullopt;
}

} // namespace kit
