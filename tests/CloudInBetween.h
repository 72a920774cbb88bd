#pragma once
// A cloud database that hands everything to another; those made of it step into its record changes or fetches
// (tests and benchmarks that count, delay or end them).
#include "kit/store/CloudDatabase.h"

#include <memory>

namespace cloudtest {

class CloudInBetween : public kit::CloudDatabase {
public:
    explicit CloudInBetween(std::shared_ptr<kit::CloudDatabase> inner) : inner_(std::move(inner)) {}
    bool tracksChanges() const override { return inner_->tracksChanges(); }
    void fetchIdentity(std::function<void(std::optional<std::string>, std::optional<kit::StoreError>)> c) override {
        inner_->fetchIdentity(std::move(c));
    }
    void fetchAllRecordZones(
        std::function<void(std::optional<std::vector<kit::RecordZone>>, std::optional<kit::StoreError>)> c) override {
        inner_->fetchAllRecordZones(std::move(c));
    }
    void addOperation(std::shared_ptr<kit::DatabaseOperation> operation) override {
        if (auto modify = std::dynamic_pointer_cast<kit::ModifyRecordsOperation>(operation)) stepInto(*modify);
        if (auto fetch = std::dynamic_pointer_cast<kit::FetchRecordZoneChangesOperation>(operation)) stepInto(*fetch);
        inner_->addOperation(std::move(operation));
    }

protected:
    virtual void stepInto(kit::ModifyRecordsOperation&) {}
    virtual void stepInto(kit::FetchRecordZoneChangesOperation&) {}

private:
    std::shared_ptr<kit::CloudDatabase> inner_;
};

} // namespace cloudtest
