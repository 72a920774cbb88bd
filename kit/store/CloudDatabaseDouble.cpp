/*
 * In-memory storage behind the cloud database base class: zones kept in a vector in creation
 * order, each zone's records in a vector in order of first save, and one deletion mark per record
 * holding its latest time. The setup and inspection methods take mutex_ themselves, while the
 * storage overrides take no lock, as the base calls them with mutex_ already held. Every storage
 * call first passes through fault, which counts it by kind and may report an injected error
 * instead.
 */
#include "kit/store/CloudDatabaseDouble.h"

#include <algorithm>
#include <cstdint>

namespace kit {

void CloudDatabaseDouble::addZone(const std::string& zoneName) {
    std::lock_guard lock(mutex_);
    storeZone(RecordZone{RecordZoneID{zoneName}});
}

void CloudDatabaseDouble::addRecord(const Record& record) {
    std::lock_guard lock(mutex_);
    storeZone(RecordZone{record.recordID().zoneID});
    storeRecord(record);
}

std::vector<RecordZoneID> CloudDatabaseDouble::zoneIDs() {
    std::lock_guard lock(mutex_);
    return zones_;
}

std::vector<Record> CloudDatabaseDouble::records(const std::string& zoneName, const std::string& recordType) {
    std::lock_guard lock(mutex_);
    // A limit of SIZE_MAX never fills the page, so every record of the type comes back and next
    // stays empty.
    return storedRecords(RecordZoneID{zoneName}, recordType, 0, SIZE_MAX).records;
}

void CloudDatabaseDouble::setPageSize(std::size_t records) {
    std::lock_guard lock(mutex_);
    // A size of 0 becomes 1, so a query always moves forward by at least one record per page.
    pageSize_ = std::max<std::size_t>(1, records);
}

void CloudDatabaseDouble::setZoneListAnswer(ZoneListAnswer answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

void CloudDatabaseDouble::injectFault(Call call, StoreError error, std::string subject, std::optional<std::size_t> page) {
    std::lock_guard lock(mutex_);
    faults_.push_back({call, std::move(error), std::move(subject), page});
}

void CloudDatabaseDouble::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::size_t CloudDatabaseDouble::callCount(Call call) {
    std::lock_guard lock(mutex_);
    return calls_[call];
}

// The call is counted even when no fault matches. Faults are checked in injection order and the
// first match wins; an empty subject or an absent page matches any.
std::optional<StoreError> CloudDatabaseDouble::fault(Call call, const std::string& subject, std::size_t page) {
    ++calls_[call];
    for (const auto& f : faults_)
        if (f.call == call && (f.subject.empty() || f.subject == subject) && (!f.page || *f.page == page))
            return f.error;
    return std::nullopt;
}

std::optional<std::vector<RecordZone>> CloudDatabaseDouble::storedZones() {
    // Empty answers with an empty list even when zones are stored; only Absent gives no list.
    if (answer_ == ZoneListAnswer::Absent) return std::nullopt;
    std::vector<RecordZone> out;
    if (answer_ == ZoneListAnswer::Stored)
        for (const auto& z : zones_) out.push_back({z});
    return out;
}

bool CloudDatabaseDouble::hasZone(const RecordZoneID& zone) {
    return std::find(zones_.begin(), zones_.end(), zone) != zones_.end();
}

CloudDatabaseBase::StoredPage CloudDatabaseDouble::storedRecords(const RecordZoneID& zone, const std::string& recordType,
                                                                 std::size_t from, std::size_t limit) {
    // The cursor counts the records of the type before the page, so that faults can be injected by page.
    StoredPage out;
    auto it = records_.find(zone);
    if (it == records_.end()) return out;
    std::size_t seen = 0;
    for (const auto& r : it->second) {
        if (r.recordType() != recordType) continue;
        // seen counts only records of the type, so from is a position among them. Example: 5
        // matching, from 2, limit 2: the first two are skipped, the 3rd and 4th are taken, and the
        // 5th finds the page full, setting next to 4.
        if (seen++ < from) continue;
        if (out.records.size() == limit) {
            out.next = from + limit;
            break;
        }
        out.records.push_back(r);
    }
    return out;
}

std::optional<StoreError> CloudDatabaseDouble::storeZone(const RecordZone& zone) {
    if (!hasZone(zone.zoneID)) zones_.push_back(zone.zoneID);
    return std::nullopt;
}

std::optional<StoreError> CloudDatabaseDouble::removeZone(const RecordZoneID& zone) {
    // records_[zone] creates an empty list for an unknown zone, which the erase below removes
    // again. A record with no modification date leaves its mark at the zero date.
    for (const auto& r : records_[zone])
        storeDeletion(r.recordID(), r.recordType(), r.modificationDate().value_or(CloudDate{}));
    std::erase(zones_, zone);
    records_.erase(zone);
    return std::nullopt;
}

std::optional<StoreError> CloudDatabaseDouble::storeRecord(const Record& record) {
    auto& list = records_[record.recordID().zoneID];
    for (auto& r : list)
        if (r.recordID() == record.recordID()) {
            // Replaced in place, so a saved-again record keeps its position in page order.
            r = record;
            return std::nullopt;
        }
    list.push_back(record);
    return std::nullopt;
}

std::optional<Record> CloudDatabaseDouble::storedRecord(const RecordID& record) {
    for (const auto& r : records_[record.zoneID])
        if (r.recordID() == record) return r;
    return std::nullopt;
}

std::optional<StoreError> CloudDatabaseDouble::removeRecord(const RecordID& record) {
    auto it = records_.find(record.zoneID);
    if (it == records_.end()) return cloudError(CloudErrorCode::unknownItem, "Record not found");
    auto before = it->second.size();
    std::erase_if(it->second, [&](const Record& r) { return r.recordID() == record; });
    // unknownItem covers both a zone with no record list and a list holding no record with this
    // id.
    if (before == it->second.size()) return cloudError(CloudErrorCode::unknownItem, "Record not found");
    return std::nullopt;
}

std::optional<CloudDate> CloudDatabaseDouble::storedDeletion(const RecordID& record) {
    const auto it = deletions_.find(record);
    if (it == deletions_.end()) return std::nullopt;
    return it->second;
}

std::optional<StoreError> CloudDatabaseDouble::storeDeletion(const RecordID& record, const std::string&, CloudDate at) {
    // A new entry starts at the default CloudDate, and std::max keeps an existing mark when it is
    // later than at.
    auto& kept = deletions_[record];
    kept = std::max(kept, at);
    return std::nullopt;
}

std::optional<StoreError> CloudDatabaseDouble::removeDeletion(const RecordID& record) {
    deletions_.erase(record);
    return std::nullopt;
}

} // namespace kit
