#pragma once
// The stand-in for the user's private cloud database: a SQLite file (beside the object store) holding
// the zones and records of one or more containers, each record with the time of its change, and a mark with its
// time for each record deleted. There is no network.
#include "kit/store/CloudDatabaseBase.h"

#include <atomic>
#include <functional>

namespace kit {

namespace sqlite {
class Database;
class Statement;
}

class LocalCloudDatabase final : public CloudDatabaseBase {
public:
    // Gives nothing (and the error) when the file cannot be opened.
    static std::shared_ptr<LocalCloudDatabase> open(const std::string& path, const std::string& containerIdentifier,
                                                    std::optional<StoreError>& error);
    LocalCloudDatabase(std::unique_ptr<sqlite::Database> db, std::string container, std::string identity);
    ~LocalCloudDatabase() override;

    // Records read from the file and decoded so far: what listings and fetches cost.
    std::size_t recordsRead() const { return recordsRead_; }

protected:
    std::optional<std::vector<RecordZone>> storedZones() override;
    std::string storedIdentity() override { return identity_; }
    bool hasZone(const RecordZoneID& zone) override;
    StoredPage storedRecords(const RecordZoneID& zone, const std::string& recordType, std::size_t from,
                             std::size_t limit) override;
    std::optional<StoreError> storeZone(const RecordZone& zone) override;
    std::optional<StoreError> removeZone(const RecordZoneID& zone) override;
    std::optional<StoreError> storeRecord(const Record& record) override;
    std::optional<StoreError> removeRecord(const RecordID& record) override;
    std::optional<Record> storedRecord(const RecordID& record) override;
    std::optional<CloudDate> storedDeletion(const RecordID& record) override;
    std::optional<StoreError> storeDeletion(const RecordID& record, const std::string& recordType, CloudDate at) override;
    std::optional<StoreError> removeDeletion(const RecordID& record) override;
    void beginChanges() override;
    std::optional<StoreError> endChanges() override;

private:
    // A record from columns name, fields, modified (from `first` on); one that cannot be read comes without fields
    // or time (CloudDatabase.h).
    Record readRecord(const sqlite::Statement& stmt, int first, const std::string& recordType, const RecordZoneID& zone);
    // The cached statement `sql` with ?1 to ?4 bound to the container and `record`'s owner, zone and name; none
    // when it cannot be made.
    sqlite::Statement* statementOnRecord(const char* sql, const RecordID& record);
    // Runs a cached statement with the record's key bound as ?1-?4 and `more` binding the rest.
    std::optional<StoreError> runOnRecord(const char* sql, const RecordID& record, const std::string& what,
                                          const std::function<void(sqlite::Statement&)>& more = {});
    std::optional<StoreError> failure(const std::string& what);
    std::unique_ptr<sqlite::Database> db_;
    std::string container_;
    std::string identity_;
    std::atomic<std::size_t> recordsRead_{0};
    bool inChanges_ = false;
};

// Fields as JSON with their kinds, so that every value comes back with its type. Decoding gives nothing for a
// text that is not such JSON or holds a value out of its kind's range (a date beyond the year 9999, say).
std::string encodeFields(const std::map<std::string, RecordValue>& fields);
std::optional<std::map<std::string, RecordValue>> decodeFields(const std::string& text);

} // namespace kit
