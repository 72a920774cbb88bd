// Saved colours follow the user across every change of cloud: from the local stand-in to a server that
// another machine shares, back to the stand-in and to the server again, with saves at each step. Nothing is
// lost, doubled or left unsent, every machine ends with every colour, and no colour deleted comes back.
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "CloudOtherMachine.h"
#include "CloudTestServer.h"

#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "colour/HexText.h"
#include "kit/store/ObjectStore.h"

#include <cstdio>
#include <set>

namespace {

std::multiset<std::string> colours(kit::ManagedContext& context) {
    std::multiset<std::string> out;
    for (const auto& c :
         app::fetchRecords<app::CustomColorCombination>(context, app::CustomColorCombination::fetchRequest()))
        out.insert(c.color1().value_or(""));
    return out;
}

// Everything the store holds has gone to the cloud in use: no record or deletion is still to send.
void expectNothingUnsent(kit::ManagedContext& context) {
    auto& store = *context.store();
    for (const auto& entity : store.model().entities) EXPECT_TRUE(store.rowsToExport(entity).empty()) << entity.name;
    EXPECT_TRUE(store.tombstonesToSend().empty());
}

struct CloudJourney : AppFixture {
    cloudtest::Database server;
    std::multiset<std::string> saved;  // every colour saved on either machine and not deleted

    void TearDown() override {
        if (appDelegate->hasPersistentContainer()) appDelegate->persistentContainer().viewContext()->waitForCloudSync();
        AppFixture::TearDown();
        unsetenv(kit::CloudConfiguration::environmentVariable);
    }
    kit::ManagedContext& context() { return *appDelegate->persistentContainer().viewContext(); }

    // The app starts again, with cloud storage on the server or, for "", on the stand-in; its first sync ends.
    void start(const std::string& cloud) {
        if (appDelegate->hasPersistentContainer()) context().waitForCloudSync();
        app::setDelegate(nullptr);
        appDelegate = launchWithCloud(cloud);
        settle(context());
    }
    // The app's sync on a return to the foreground.
    void syncHere() {
        appDelegate->willEnterForeground();
        settle(context());
    }
    static std::string colour(int step, int n) {
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02X%04X", step, n);
        return hex;
    }
    void saveHere(int step, int count) {
        for (int n = 0; n < count; ++n) {
            loop.advance(2);  // past the save throttle
            app::saveSingleColor(colour::colorFromHex(colour(step, n)));
            saved.insert(colour(step, n));
        }
        settle(context());
    }
    void saveThere(OtherMachine& other, int step, int count) {
        for (int n = 0; n < count; ++n) {
            auto c = app::CustomColorCombination::insert(other.context());
            c.setNumberOfColors(1);
            c.setTag("colorPicker");
            c.setColor1(colour(step, n));
            saved.insert(colour(step, n));
        }
        loop.advance(2);
        ASSERT_FALSE(other.context().save());
        settle(other.context());
    }
    void deleteThere(OtherMachine& other, const std::string& hex) {
        for (const auto& c :
             app::fetchRecords<app::CustomColorCombination>(other.context(), app::CustomColorCombination::fetchRequest()))
            if (c.color1() == hex) other.context().deleteObject(c.object());
        loop.advance(2);
        ASSERT_FALSE(other.context().save());
        settle(other.context());
        saved.erase(hex);
    }
    void syncThere(OtherMachine& other) {
        other.context().fetchCloudChangesInBackground();
        settle(other.context());
    }
    std::string onServer() const {
        return server.value("SELECT count(*) FROM tinctura_records WHERE type = 'CD_CustomColorCombination'");
    }
};

TEST_F(CloudJourney, SavedColoursFollowTheUserFromTheStandInToAServerAndBackAndAgain) {
    SKIP_WITHOUT_SERVER(server);
    start("");
    saveHere(1, 20);
    OtherMachine other(server.connectionString());
    saveThere(other, 2, 5);

    // Joining the server: the 20 go up, and the other machine's 5 come down.
    start(server.connectionString());
    syncHere();
    saveHere(3, 2);
    EXPECT_EQ(colours(context()), saved);
    EXPECT_EQ(onServer(), "27");
    expectNothingUnsent(context());
    syncThere(other);
    EXPECT_EQ(colours(other.context()), saved);

    // Leaving it: nothing here is deleted for the stand-in's lack of it, and the 3 saved there stay too.
    start("");
    saveHere(4, 3);
    // Meanwhile the other machine saves 2 and deletes one of the first colours.
    saveThere(other, 5, 2);
    deleteThere(other, colour(1, 0));
    start("");
    EXPECT_EQ(colours(context()).size(), 30u);
    expectNothingUnsent(context());

    // Back on the server: the 3 go up, the other machine's changes come down, and the deletion, later than
    // the colour it deleted, holds from the first sync here: the colour is not sent back.
    start(server.connectionString());
    EXPECT_EQ(colours(context()), saved);
    EXPECT_EQ(onServer(), std::to_string(saved.size()));
    expectNothingUnsent(context());
    saveHere(6, 1);
    syncThere(other);
    syncHere();
    syncThere(other);
    EXPECT_EQ(colours(context()), saved);
    EXPECT_EQ(colours(other.context()), saved);
    EXPECT_EQ(onServer(), std::to_string(saved.size()));
    expectNothingUnsent(context());
    expectNothingUnsent(other.context());

    // A deletion taken in here stays: back on the stand-in, which still holds the colour, it is not listed again.
    deleteThere(other, colour(4, 0));
    syncHere();
    EXPECT_EQ(colours(context()), saved);
    start("");
    EXPECT_EQ(colours(context()), saved);
    expectNothingUnsent(context());
}

} // namespace
