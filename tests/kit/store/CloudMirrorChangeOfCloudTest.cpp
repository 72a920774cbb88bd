// A store mirrored to one cloud database, then to another, whatever their kinds (the local stand-in, a server,
// another of either): the store knows which database its sent records went to, so nothing here is deleted for
// the other's lack of it and everything goes there; a start on the same database sends nothing again.
#include "CloudMachines.h"

#include <gtest/gtest.h>

namespace {

using namespace cloudtest;

enum class Cloud { standIn, otherStandIn, server, otherServer };

struct Step {
    Cloud cloud;
    bool fetch;  // a sync, else only a send, as a save makes
};

struct Journey {
    const char* name;
    std::vector<Step> steps;
    // Before the last step the store forgets where its records went, as a store of an earlier version.
    bool earlierVersionBeforeTheLast = false;
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

// A cloud database that counts the records sent to it.
class Counting final : public CloudInBetween {
public:
    using CloudInBetween::CloudInBetween;
    std::size_t sent = 0;

private:
    void stepInto(kit::ModifyRecordsOperation& modify) override { sent += modify.recordsToSave.size(); }
};

struct ChangeOfCloud : ::testing::TestWithParam<Journey> {};

TEST_P(ChangeOfCloud, LosesNothingHereAndSendsEverythingThere) {
    const auto& journey = GetParam();
    cloudtest::Database server, otherServer;
    Folder folder;
    auto open = [&](Cloud cloud) -> std::shared_ptr<kit::CloudDatabase> {
        switch (cloud) {
        case Cloud::server: return openServer(server);
        case Cloud::otherServer: return openServer(otherServer);
        default: {
            std::optional<kit::StoreError> error;
            return kit::LocalCloudDatabase::open(
                (folder.path / (cloud == Cloud::standIn ? "stand-in.sqlite" : "other-stand-in.sqlite")).string(), "c",
                error);
        }
        }
    };
    for (const auto& step : journey.steps)
        if ((step.cloud == Cloud::server || step.cloud == Cloud::otherServer) && !server.available())
            GTEST_SKIP() << "no test database server (TINCTURA_TEST_PG)";

    Machine here(folder.path / "here", nullptr);
    std::multiset<std::string> saved;
    for (std::size_t i = 0; i < journey.steps.size(); ++i) {
        const auto& step = journey.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (journey.earlierVersionBeforeTheLast && i + 1 == journey.steps.size()) {
            ASSERT_FALSE(here.store->setCloudValue("sentTo M", std::nullopt));
        }
        auto cloud = open(step.cloud);
        here.connect(cloud);  // a start on this cloud
        const auto tags = numbered("step" + std::to_string(i) + "-", 2);
        here.save(tags);
        saved.insert(tags.begin(), tags.end());
        ASSERT_FALSE(step.fetch ? here.sync() : here.mirror->exportChanges());
        EXPECT_EQ(here.tags(), saved);
        if (!step.fetch) continue;
        EXPECT_EQ(cloudTags(*cloud), saved);
        EXPECT_TRUE(here.store->rowsToExport(item()).empty());
        // The next start on the same cloud has nothing to send again.
        auto counting = std::make_shared<Counting>(cloud);
        here.connect(counting);
        ASSERT_FALSE(here.sync());
        EXPECT_EQ(counting->sent, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, ChangeOfCloud,
    ::testing::Values(
        Journey{"FromTheStandInToAServer", {{Cloud::standIn, true}, {Cloud::server, true}}},
        Journey{"FromAServerToTheStandIn", {{Cloud::server, true}, {Cloud::standIn, true}}},
        Journey{"FromAServerToAnotherAndBack", {{Cloud::server, true}, {Cloud::otherServer, true}, {Cloud::server, true}}},
        Journey{"FromTheStandInToAnotherAndBack",
                {{Cloud::standIn, true}, {Cloud::otherStandIn, true}, {Cloud::standIn, true}}},
        // Saved on the server and sent there without a fetch, then back on the stand-in, which lacks them.
        Journey{"SentOnlyToAServerThenBackOnTheStandIn",
                {{Cloud::standIn, true}, {Cloud::server, false}, {Cloud::standIn, true}}},
        // An earlier version kept no note of where its records went.
        Journey{"AStoreOfAnEarlierVersionMeetsTheStandIn", {{Cloud::server, true}, {Cloud::standIn, true}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
