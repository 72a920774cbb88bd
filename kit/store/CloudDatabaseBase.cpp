/*
 * Implements the CloudDatabase calls once over storage hooks (storedZones, storeRecord,
 * storedDeletion, beginChanges and endChanges, and the like) that a back end supplies. Each public
 * call captures shared_from_this and runs on a CloudWorkers thread, so the object must be owned by
 * a shared_ptr and stays alive until the work is done. Every hook runs under mutex_, and the
 * caller's blocks run only after it is released. Before each step, fault is asked with a call
 * kind, a name and a number, and an error it gives fails that step. Errors of single zones or
 * records are gathered into one partialFailure.
 */
#include "kit/store/CloudDatabaseBase.h"

#include "kit/store/CloudWorkers.h"

#include <algorithm>

namespace kit {

StoreError cloudError(int code, std::string description, std::string userInfo) {
    return StoreError{"CloudDatabase", code, std::move(description), std::move(userInfo)};
}

void CloudDatabaseBase::fetchAllRecordZones(
    std::function<void(std::optional<std::vector<RecordZone>>, std::optional<StoreError>)> completion) {
    auto self = shared_from_this();
    CloudWorkers::run([self, completion = std::move(completion)] {
        std::optional<std::vector<RecordZone>> zones;
        std::optional<StoreError> error;
        {
            std::lock_guard lock(self->mutex_);
            error = self->fault(Call::ZoneFetch, {}, 0);
            if (!error) zones = self->storedZones();
        }
        // The caller never gets both a list and an error.
        if (error) zones.reset();
        if (completion) completion(std::move(zones), std::move(error));
    });
}

void CloudDatabaseBase::fetchIdentity(
    std::function<void(std::optional<std::string>, std::optional<StoreError>)> completion) {
    auto self = shared_from_this();
    CloudWorkers::run([self, completion = std::move(completion)] {
        std::string identity;
        {
            std::lock_guard lock(self->mutex_);
            identity = self->storedIdentity();
        }
        // The error is always empty here, whatever storedIdentity gives.
        if (completion) completion(std::move(identity), std::nullopt);
    });
}

void CloudDatabaseBase::addOperation(std::shared_ptr<DatabaseOperation> operation) {
    auto self = shared_from_this();
    CloudWorkers::run([self, operation = std::move(operation)] {
        // An operation of any other type, FetchRecordZoneChangesOperation included, matches no
        // branch here and no completion runs.
        if (auto q = std::dynamic_pointer_cast<QueryOperation>(operation)) self->runQuery(q);
        else if (auto z = std::dynamic_pointer_cast<ModifyRecordZonesOperation>(operation)) self->runZones(z);
        else if (auto r = std::dynamic_pointer_cast<ModifyRecordsOperation>(operation)) self->runRecords(r);
    });
}

void CloudDatabaseBase::runQuery(const std::shared_ptr<QueryOperation>& op) {
    // A cursor resumes where the last page ended; otherwise the query starts at offset 0 in
    // "_defaultZone", with an empty record type when no query was given.
    QueryCursor at;
    if (op->cursor) {
        at = *op->cursor;
    } else {
        at.query = op->query.value_or(Query{});
        at.zoneID = op->zoneID.value_or(RecordZoneID{"_defaultZone"});
    }
    std::vector<Record> page;
    std::optional<QueryCursor> next;
    std::optional<StoreError> error;
    {
        std::lock_guard lock(mutex_);
        // A limit of 0 means the back end's page size; the floor of 1 keeps the division below
        // from being by zero. Example: offset 150 with a limit of 50 gives page 3.
        const std::size_t asked = op->resultsLimit == QueryOperationMaximumResults ? defaultPageSize() : op->resultsLimit;
        const std::size_t limit = std::max<std::size_t>(asked, 1);
        // The page's number, where the back end's cursor counts records (the test double's does).
        error = fault(Call::QueryPage, at.query.recordType, at.offset / limit);
        if (!error && !hasZone(at.zoneID))
            error = cloudError(CloudErrorCode::zoneNotFound, "Zone not found", "zone " + at.zoneID.zoneName);
        if (!error) {
            auto stored = storedRecords(at.zoneID, at.query.recordType, at.offset, limit);
            page = std::move(stored.records);
            // No next cursor means this was the last page.
            if (stored.next) next = QueryCursor{at.query, at.zoneID, *stored.next};
        }
    }
    // On an error no records are delivered; otherwise every record arrives before the completion.
    if (!error && op->recordFetchedBlock)
        for (const auto& r : page) op->recordFetchedBlock(r);
    if (op->queryCompletionBlock) {
        if (error) op->queryCompletionBlock(std::nullopt, std::move(error));
        else op->queryCompletionBlock(std::move(next), std::nullopt);
    }
}

// Each zone succeeds or fails alone: saves come first, then deletions, and the failures are joined
// into one error.
void CloudDatabaseBase::runZones(const std::shared_ptr<ModifyRecordZonesOperation>& op) {
    std::vector<RecordZone> saved;
    std::vector<RecordZoneID> deleted;
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        for (const auto& z : op->recordZonesToSave) {
            auto e = fault(Call::ZoneSave, z.zoneID.zoneName, 0);
            if (!e) e = storeZone(z);
            if (e) failures.push_back(z.zoneID.zoneName + ": " + e->description);
            else saved.push_back(z);
        }
        for (const auto& id : op->recordZoneIDsToDelete) {
            auto e = fault(Call::ZoneDelete, id.zoneName, 0);
            // Deleting a zone that does not exist is a failure, not a no-op.
            if (!e && !hasZone(id)) e = cloudError(CloudErrorCode::zoneNotFound, "Zone not found");
            if (!e) e = removeZone(id);
            if (e) failures.push_back(id.zoneName + ": " + e->description);
            else deleted.push_back(id);
        }
    }
    if (!op->modifyRecordZonesCompletionBlock) return;
    if (!failures.empty()) {
        std::string info;
        // Example: "a: Zone not found; b: x".
        for (const auto& f : failures) info += (info.empty() ? "" : "; ") + f;
        op->modifyRecordZonesCompletionBlock(std::move(saved), std::move(deleted),
                                             cloudError(CloudErrorCode::partialFailure,
                                                        "Some zones could not be changed", info));
        return;
    }
    op->modifyRecordZonesCompletionBlock(std::move(saved), std::move(deleted), std::nullopt);
}

void CloudDatabaseBase::runRecords(const std::shared_ptr<ModifyRecordsOperation>& op) {
    std::vector<Record> saved, laterHere;
    std::vector<RecordID> deleted;
    std::vector<std::pair<RecordID, CloudDate>> deletedLater;
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        // Every change below sits inside this bracket: endChanges failing undoes them all.
        beginChanges();
        for (const auto& r : op->recordsToSave) {
            const auto& id = r.recordID();
            auto e = fault(Call::RecordSave, id.recordName, 0);
            if (!e && !hasZone(id.zoneID)) e = cloudError(CloudErrorCode::zoneNotFound, "Zone not found");
            // A copy no later than the record's deletion does not bring it back: the sender hears of the deletion.
            // A deletion of no known time keeps nothing out.
            if (!e)
                if (const auto gone = storedDeletion(id);
                    gone && gone->secondsSince1970 > 0 && *gone >= r.modificationDate().value_or(CloudDate{})) {
                    // Example: deleted at 100, a copy dated 90 or 100 (or undated, as 0) is not
                    // saved and is reported deleted; one dated 101 is saved.
                    deletedLater.emplace_back(id, *gone);
                    continue;
                }
            if (!e) e = storeRecord(r);
            // The mark goes once the record is saved, so it no longer keeps later copies out.
            if (!e) e = removeDeletion(id);
            if (e) failures.push_back(id.recordName + ": " + e->description);
            else saved.push_back(r);
        }
        for (const auto& id : op->recordIDsToDelete) {
            auto e = fault(Call::RecordDelete, id.recordName, 0);
            const auto at = op->deleteOnlyIfNotLaterThan.find(id);
            const bool timed = at != op->deleteOnlyIfNotLaterThan.end();
            std::optional<Record> copy;
            if (!e) copy = storedRecord(id);
            // An undated copy never compares later, so it is deleted. Example: a deletion at 100
            // with a copy dated 120 keeps the copy, which goes back to the sender through
            // serverRecordChangedBlock.
            if (!e && timed && copy && copy->modificationDate() > at->second) {
                laterHere.push_back(std::move(*copy));
                continue;
            }
            if (!e) e = removeRecord(id);
            // Kept at the deletion's time, or the copy's when that is later; that of a record not held too, so
            // that no copy of it no later than the deletion is taken afterwards.
            if (!e) {
                // Example: an untimed deletion of a copy dated 120 is kept at 120; a deletion
                // timed 100 of a copy dated 90 is kept at 100.
                CloudDate when = timed ? at->second : CloudDate{};
                if (copy && copy->modificationDate() > when) when = *copy->modificationDate();
                std::string type;
                if (copy) type = copy->recordType();
                else if (const auto t = op->recordTypesToDelete.find(id); t != op->recordTypesToDelete.end()) type = t->second;
                // With no copy and no known time nothing is stored, yet the record is still
                // reported deleted.
                if (copy || when.secondsSince1970 > 0) e = storeDeletion(id, type, when);
            }
            if (e) failures.push_back(id.recordName + ": " + e->description);
            else deleted.push_back(id);
        }
        // Conflicts too become failures and are cleared, so no changed or deleted block fires for
        // work that was rolled back.
        if (auto e = endChanges()) {
            // Nothing was written: every change failed.
            for (const auto& r : saved) failures.push_back(r.recordID().recordName + ": " + e->description);
            for (const auto& id : deleted) failures.push_back(id.recordName + ": " + e->description);
            for (const auto& r : laterHere) failures.push_back(r.recordID().recordName + ": " + e->description);
            for (const auto& [id, _] : deletedLater) failures.push_back(id.recordName + ": " + e->description);
            saved.clear();
            deleted.clear();
            laterHere.clear();
            deletedLater.clear();
        }
    }
    // These blocks run outside the lock and before the completion.
    if (op->serverRecordChangedBlock)
        for (const auto& r : laterHere) op->serverRecordChangedBlock(r);
    if (op->serverRecordDeletedBlock)
        for (const auto& [id, when] : deletedLater) op->serverRecordDeletedBlock(id, when);
    if (!op->modifyRecordsCompletionBlock) return;
    std::optional<StoreError> error;
    if (!failures.empty()) {
        std::string info;
        for (const auto& f : failures) info += (info.empty() ? "" : "; ") + f;
        error = cloudError(CloudErrorCode::partialFailure, "Some records could not be changed", info);
    }
    // Saved and deleted records come with a partialFailure too, so the caller learns which changes
    // went through.
    op->modifyRecordsCompletionBlock(std::move(saved), std::move(deleted), std::move(error));
}

} // namespace kit
