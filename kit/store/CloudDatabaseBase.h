#pragma once
// The operations of a cloud database over a record storage: answers on the worker threads, queries
// paged through cursors, each page read on its own. Back ends supply the storage; a back end may also inject
// faults per call.
//
// Deletions are kept as marks with their times, as a server keeps them: a record saved again that is no later
// than its deletion is refused and the sender told of the deletion, so that a copy a machine still holds never
// undoes a deletion made through this database, and a record this database merely lacks (lost with its file's
// last writes, say) can be sent again without bringing back anything deleted.
#include "kit/store/CloudDatabase.h"

#include <mutex>

namespace kit {

class CloudDatabaseBase : public CloudDatabase, public std::enable_shared_from_this<CloudDatabaseBase> {
public:
    void fetchAllRecordZones(
        std::function<void(std::optional<std::vector<RecordZone>>, std::optional<StoreError>)> completion) override;
    void fetchIdentity(std::function<void(std::optional<std::string>, std::optional<StoreError>)> completion) override;
    void addOperation(std::shared_ptr<DatabaseOperation> operation) override;

protected:
    enum class Call { ZoneFetch, QueryPage, ZoneSave, ZoneDelete, RecordSave, RecordDelete };

    // One page of a type's records in a zone, in an order that records added meanwhile do not disturb.
    struct StoredPage {
        std::vector<Record> records;
        std::optional<std::size_t> next;  // where the page after this one starts, when there is one
    };

    // Storage, called with mutex_ held. storedZones gives nothing for a database that answers with no list.
    virtual std::optional<std::vector<RecordZone>> storedZones() = 0;
    virtual std::string storedIdentity() = 0;
    virtual bool hasZone(const RecordZoneID& zone) = 0;
    // At most `limit` records from `from` (0: the first; else a page's `next`), reading no more than those.
    virtual StoredPage storedRecords(const RecordZoneID& zone, const std::string& recordType, std::size_t from,
                                     std::size_t limit) = 0;
    virtual std::optional<Record> storedRecord(const RecordID& record) = 0;
    virtual std::optional<StoreError> storeZone(const RecordZone& zone) = 0;
    // The zone's records go with it, each leaving a deletion mark at its time.
    virtual std::optional<StoreError> removeZone(const RecordZoneID& zone) = 0;
    virtual std::optional<StoreError> storeRecord(const Record& record) = 0;
    virtual std::optional<StoreError> removeRecord(const RecordID& record) = 0;
    // When the record was deleted, if a mark of it is kept (0: at no known time).
    virtual std::optional<CloudDate> storedDeletion(const RecordID& record) = 0;
    // Keeps a mark that the record was deleted at `at`, or the mark already there when it is later.
    virtual std::optional<StoreError> storeDeletion(const RecordID& record, const std::string& recordType, CloudDate at) = 0;
    virtual std::optional<StoreError> removeDeletion(const RecordID& record) = 0;
    // Around the record changes of one operation, so that they are written together; an error of the end
    // means none was written.
    virtual void beginChanges() {}
    virtual std::optional<StoreError> endChanges() { return std::nullopt; }
    virtual std::size_t defaultPageSize() const { return 200; }
    // A fault to report instead of doing the call. subject: record type, zone or record name; page: 0-based.
    virtual std::optional<StoreError> fault(Call, const std::string& subject, std::size_t page) {
        (void)subject, (void)page;
        return std::nullopt;
    }

    std::mutex mutex_;

private:
    void runQuery(const std::shared_ptr<QueryOperation>& op);
    void runZones(const std::shared_ptr<ModifyRecordZonesOperation>& op);
    void runRecords(const std::shared_ptr<ModifyRecordsOperation>& op);
};

} // namespace kit
