#pragma once
// The user's private cloud database: record zones, records, paged queries and zone deletion.
// Every answer arrives on a worker thread, never on the caller's; pages of one query come one after another.
// A record the database holds but cannot read comes with its name and type and no fields (and no change
// time); it stays on the server as it is.
#include "kit/store/CloudRecord.h"
#include "kit/store/MoveAside.h"
#include "kit/store/StoreError.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

namespace CloudErrorCode {
constexpr int internalError = 1;
constexpr int partialFailure = 2;
constexpr int networkUnavailable = 3;
constexpr int notAuthenticated = 9;  // the server refused the login
constexpr int unknownItem = 11;
constexpr int incompatibleVersion = 18;  // the server's tables are of a newer version
constexpr int changeTokenExpired = 21;   // the database went back in time and lacks the caller's last write
constexpr int badDatabase = 24;          // the server's tables are damaged
constexpr int zoneNotFound = 26;
} // namespace CloudErrorCode

StoreError cloudError(int code, std::string description, std::string userInfo = {});

// An unreachable server or a refused login: nothing goes out or comes in until it is mended or back.
inline bool isOutOfReach(const std::optional<StoreError>& error) {
    return error && (error->code == CloudErrorCode::networkUnavailable || error->code == CloudErrorCode::notAuthenticated);
}

struct Query {
    std::string recordType;  // every record of the type matches (the always-true predicate)
};

// Where the next page of a query starts.
struct QueryCursor {
    Query query;
    RecordZoneID zoneID;
    std::size_t offset = 0;  // where the back end resumes; its meaning is the back end's own
};

// A point in a zone's history on the server. `history` names the server database it belongs to: a
// database given a token of another starts from the beginning.
struct ServerChangeToken {
    std::int64_t change = 0;
    std::string history;
    // The mark that the last write at or below `change` left (ServerWrite; 0 when there is none): a database that
    // went back in time and took other writes under the same numbers holds another there. None in a token of an
    // earlier version, which is checked by its number and history alone.
    std::optional<std::int64_t> writeMark;
};

// A write that a database which tracks changes took: the first change number it was given, and the random mark
// it left under that number, which the database keeps for as long as it holds the write.
struct ServerWrite {
    std::int64_t change = 0;
    std::int64_t mark = 0;
    bool operator==(const ServerWrite&) const = default;
};

// As many records per page as the database chooses to give.
constexpr std::size_t QueryOperationMaximumResults = 0;

class DatabaseOperation {
public:
    virtual ~DatabaseOperation() = default;
};

class QueryOperation final : public DatabaseOperation {
public:
    explicit QueryOperation(Query query) : query(std::move(query)) {}
    explicit QueryOperation(QueryCursor cursor) : cursor(std::move(cursor)) {}

    std::optional<Query> query;
    std::optional<QueryCursor> cursor;
    std::size_t resultsLimit = QueryOperationMaximumResults;
    std::optional<RecordZoneID> zoneID;
    std::function<void(const Record&)> recordFetchedBlock;
    std::function<void(std::optional<QueryCursor>, std::optional<StoreError>)> queryCompletionBlock;
};

class ModifyRecordZonesOperation final : public DatabaseOperation {
public:
    ModifyRecordZonesOperation(std::vector<RecordZone> toSave, std::vector<RecordZoneID> toDelete)
        : recordZonesToSave(std::move(toSave)), recordZoneIDsToDelete(std::move(toDelete)) {}

    std::vector<RecordZone> recordZonesToSave;
    std::vector<RecordZoneID> recordZoneIDsToDelete;
    // Saved zones, deleted zone ids, error. A partial failure reports the error (code partialFailure).
    std::function<void(std::optional<std::vector<RecordZone>>, std::optional<std::vector<RecordZoneID>>,
                       std::optional<StoreError>)>
        modifyRecordZonesCompletionBlock;
};

class ModifyRecordsOperation final : public DatabaseOperation {
public:
    ModifyRecordsOperation(std::vector<Record> toSave, std::vector<RecordID> toDelete)
        : recordsToSave(std::move(toSave)), recordIDsToDelete(std::move(toDelete)) {}

    std::vector<Record> recordsToSave;
    std::vector<RecordID> recordIDsToDelete;
    // The change a record to delete was fetched at (Record::changeTag): it is deleted only while it is still
    // that change, and a copy changed since stays and is not reported deleted. Databases without change
    // numbers have one writer and delete as asked.
    std::map<RecordID, std::int64_t> deleteOnlyAtChange;
    // When the deletion of a record was made: the record is deleted only while the copy held is no later than
    // that (its modification date; a copy without one counts as no later), as a deletion is ordered with edits.
    // Databases that keep deletions keep its time, also for a record they do not hold, so that no copy sent
    // afterwards that is no later is taken. A deletion without a time (or only at a change) is kept at the time
    // of the copy it deleted, when later.
    std::map<RecordID, CloudDate> deleteOnlyIfNotLaterThan;
    // The type of a record to delete, where the sender knows it: kept with the deletion of a record not held.
    std::map<RecordID, std::string> recordTypesToDelete;
    // A record to save whose change is older than the server's copy (its modification date), or to delete
    // whose deletion is, is not saved or deleted, nor reported so: the server's copy comes here instead, before
    // the completion. Databases with one writer save every record.
    std::function<void(const Record& serverRecord)> serverRecordChangedBlock;
    // A record to save that the server deleted at a later time than its change (or at the same time), on another
    // machine, is not saved, nor reported so: its id and the deletion's time come here instead, before the
    // completion. Every database keeps its deletions, the stand-in too.
    std::function<void(const RecordID& deletedRecord, CloudDate deletedAt)> serverRecordDeletedBlock;
    // The sender's last write here, as `write` gave it. A database that tracks changes and no longer holds it went
    // back in time (put back from a snapshot, or a copy that lagged took over), and lacks what the sender wrote
    // after it: it makes none of the changes, and the completion gets the error changeTokenExpired.
    std::optional<ServerWrite> previousWrite;
    // Set before the completion by a database that tracks changes, when it wrote: its last write of the operation.
    std::optional<ServerWrite> write;
    std::function<void(std::optional<std::vector<Record>>, std::optional<std::vector<RecordID>>,
                       std::optional<StoreError>)>
        modifyRecordsCompletionBlock;
};

// Every record of a zone changed or deleted after a token (every record and every deletion mark without one),
// then the token to use next time. A zone that does not exist has no changes. Only databases that track changes take it (CloudDatabase::tracksChanges).
class FetchRecordZoneChangesOperation final : public DatabaseOperation {
public:
    FetchRecordZoneChangesOperation(RecordZoneID zone, std::optional<ServerChangeToken> since)
        : zoneID(std::move(zone)), previousServerChangeToken(since) {}

    RecordZoneID zoneID;
    std::optional<ServerChangeToken> previousServerChangeToken;
    std::function<void(const Record&)> recordChangedBlock;
    // With the time the deletion was made, when it is known.
    std::function<void(const RecordID&, const std::string& recordType, std::optional<CloudDate> deletedAt)>
        recordWithIDWasDeletedBlock;
    std::function<void(std::optional<ServerChangeToken>, std::optional<StoreError>)> fetchRecordZoneChangesCompletionBlock;
    // The caller's last write here (ModifyRecordsOperation::write), to check that the database still holds it.
    std::optional<ServerWrite> previousWrite;
    // Set before the completion when the changes given are every record and deletion mark the zone holds: no
    // token was given, or one the database cannot go on from (of another history, or one that went back in
    // time). A record missing from such a list is not held there.
    bool wholeZoneListed = false;
    // Set with wholeZoneListed when the database went back in time (its files put back from a snapshot, or a copy
    // that lagged took over): the token, of its history, is past its last change or has another write's mark at
    // or below it; or the previous write is gone. What was read from it or written to it may be lacking there.
    bool wentBackInTime = false;
};

class CloudDatabase {
public:
    virtual ~CloudDatabase() = default;
    virtual bool tracksChanges() const { return false; }
    // The database's own id, made with it: another database (on another server, in another stand-in file, or
    // one dropped and made anew) has another, and so has one put back from a backup, which lacks what was sent
    // to it since. A database that tracks changes gives the same as the history of
    // its change tokens (ServerChangeToken::history). The id, or why it could not be had.
    virtual void fetchIdentity(std::function<void(std::optional<std::string>, std::optional<StoreError>)> completion) = 0;
    // Zones in creation order; the list may be empty. A database may also answer with neither list nor error.
    virtual void fetchAllRecordZones(
        std::function<void(std::optional<std::vector<RecordZone>>, std::optional<StoreError>)> completion) = 0;
    virtual void addOperation(std::shared_ptr<DatabaseOperation> operation) = 0;
};

// A container of the user's cloud data, compared by identifier; usable as a map key.
class CloudContainer {
public:
    CloudContainer(std::string identifier, std::shared_ptr<CloudDatabase> privateDatabase)
        : identifier_(std::move(identifier)), private_(std::move(privateDatabase)) {}

    const std::string& containerIdentifier() const { return identifier_; }
    const std::shared_ptr<CloudDatabase>& privateCloudDatabase() const { return private_; }

    // The app's container: its private database is on the configured server (CloudConfiguration), else the
    // local stand-in file "CloudDatabase.sqlite" in the data folder, unless another default was set (tests do).
    static CloudContainer defaultContainer();
    static void setDefaultContainer(std::optional<CloudContainer> container);
    // Where the local stand-in keeps the user's private database: that file in the data folder.
    static std::string standInPath();
    // Where the stand-in file was kept, and why, when it was set aside as the database opened; once.
    static std::optional<SetAsideFile> takeMovedAsideFile();
    static constexpr const char* defaultIdentifier = "tinctura.default";

    friend bool operator==(const CloudContainer& a, const CloudContainer& b) { return a.identifier_ == b.identifier_; }
    friend auto operator<=>(const CloudContainer& a, const CloudContainer& b) { return a.identifier_ <=> b.identifier_; }

private:
    std::string identifier_;
    std::shared_ptr<CloudDatabase> private_;
};

struct CloudContainerHash {
    std::size_t operator()(const CloudContainer& c) const { return std::hash<std::string>{}(c.containerIdentifier()); }
};

} // namespace kit
