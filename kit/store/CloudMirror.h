#pragma once
// Keeps an object store mirrored in a cloud database: each saved record of entity E is the cloud record of
// type "CD_E" whose fields are "CD_" + attribute. Local changes go out after each save; the cloud's
// changes come in only when asked (the view context's query-generation pin), so what screens see stays put.
//
// All of the mirror's work runs on a thread of its own over a store connection of its own, so a slow or
// missing server never holds the main thread. Changes that could not go out stay marked in the local store
// and go with the next sync. When the same record changed on two machines, the later change wins: a change
// the server refuses as older than its copy is not marked sent, and the server's copy is taken in at once.
// A deletion is such a change: it goes with its time, and a later copy, refused or fetched, replaces it. A
// change refused for a later copy that cannot be read is not sent again: the copy is left out as other
// unreadable records are, and the copy here stays as it was (a deletion is forgotten).
// Deletions the cloud took are kept, and so are those taken in from it (a copy here deleted there, or refused
// for a later deletion there), each with its time: they win over older copies sent to a cloud again, and go to
// every cloud this store turns to next. A record the cloud lacks is never taken as deleted: only a deletion the
// cloud keeps (a mark with its time) deletes a record here, as only deletions someone made may travel on. Where
// the cloud lists all it holds (the stand-in; a server asked from the start) and lacks a record sent to it (its
// file lost its last writes, say), the record goes to it again.
// Where the cloud's history was read up to is kept in the store, so that a start asks only for what changed, and
// where this machine last wrote to it.
// Each record's cloud name is kept before it first goes out, so that it is never sent under two names.
// The store keeps which cloud database its records were sent to (by the database's own id): another one (the
// stand-in after a server, another server, a database made anew or put back from a backup) lacks what went to
// the first, so nothing here is deleted for its lack there, and every record and deletion goes to it again, at
// the time of its last change, so that whichever machine reaches it first, the later change stays: a record the
// server refuses for a later deletion of its own (made on another machine meanwhile) is deleted here. An earlier
// version knows nothing of that note: a store it wrote to since is treated as one whose marks are for another
// database, and everything the database holds is asked for again, so that what it deleted here for its own
// cloud's lack comes back. A database that went back in time and kept its id (its files put back from a snapshot,
// a copy that lagged taking over) is met as another one too, once it says so: the token read up to, or this
// machine's last write, is one it no longer holds.
#include "kit/store/CloudDatabase.h"
#include "kit/store/ObjectModel.h"
#include "kit/store/StoreError.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace kit {

class DispatchQueue;
class ObjectStore;

struct CloudSyncResult {
    std::optional<StoreError> error;
    bool imported = false;     // records of the store changed
    std::size_t received = 0;  // records (and deletions) the cloud sent
    std::size_t skipped = 0;  // cloud records newly found unreadable: left out here, left alone on the server
};

class CloudMirror {
public:
    CloudMirror(std::shared_ptr<ObjectStore> store, CloudContainer container, std::string zoneName);
    ~CloudMirror();

    // Both wait for the mirror's thread to do the work.
    std::optional<StoreError> exportChanges();
    std::optional<StoreError> importChanges();

    // Sends the local changes, and with `import` takes in the cloud's, without waiting. Requests made while
    // one is queued join it. `done` runs on the main queue.
    void syncInBackground(bool import, std::function<void(const CloudSyncResult&)> done = {});
    // Blocks until every sync asked for so far has run. For tests.
    void waitUntilIdle();

    const RecordZoneID& zoneID() const { return zone_; }
    static std::string recordType(const std::string& entityName) { return "CD_" + entityName; }

private:
    // On the mirror's thread.
    ObjectStore* store(std::optional<StoreError>& error);
    std::optional<StoreError> exportWith(ObjectStore& store, CloudSyncResult& result);
    std::optional<StoreError> importWith(ObjectStore& store, CloudSyncResult& result);
    // Counts a cloud record that cannot be read, once per run of the mirror: left out here, left alone there.
    void leaveOut(const std::string& name, CloudSyncResult& result);
    std::string tokenKey() const;
    std::string cloudKey() const;
    std::string writeKey() const;
    // Keeps where this machine last wrote to the cloud, to be checked at the next write or fetch.
    std::optional<StoreError> keepWrite(ObjectStore& store, const std::optional<ServerWrite>& write);
    // Whether the store's sent marks are for another database than `identity`, or for one not known.
    bool marksAreForAnother(ObjectStore& store, const std::string& identity);
    // The store's records and deletions are to go to the database `identity`, all of them again.
    std::optional<StoreError> sendEverythingTo(ObjectStore& store, const std::string& identity);
    void runRequested();

    std::string path_;
    ObjectModel model_;
    CloudContainer container_;
    RecordZoneID zone_;
    std::unique_ptr<ObjectStore> store_;
    std::optional<ServerChangeToken> token_;
    std::optional<ServerWrite> lastWrite_;  // where this machine last wrote to the cloud the sent marks are for
    std::optional<std::string> cloud_;  // the id of the database the sent marks are for, once met in this run
    bool zoneMade_ = false;
    std::set<std::string> unreadable_;  // names of the cloud records left out, each counted once

    std::mutex requestMutex_;
    bool queued_ = false;
    bool importRequested_ = false;
    std::vector<std::function<void(const CloudSyncResult&)>> waiting_;

    std::shared_ptr<DispatchQueue> queue_;  // last: it finishes its work before the rest goes
};

} // namespace kit
