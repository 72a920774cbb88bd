/*
 * Tests for the privacy screen, run in a headless host with a cloud database double set as the
 * default container for each test. The export path reads the cloud records and gives the share
 * sheet one pretty-printed JSON object. Each key of that object names a record type, and each
 * value is that type's records as a JSON text held in a string. An empty export or a failed query
 * gives a toast and no sheet. Deletion asks first. It removes the cloud zone and then the device's
 * store, and a failure at either step is logged and reported instead of "Done!".
 */
#include "app/settings/ScreensFixture.h"

#include "LayoutCheck.h"

#include "app/CloudWait.h"
#include "app/privacy/GDPRVC.h"
#include "app/privacy/PrivacyExport.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "app/ui/Strings.h"
#include "app/ui/Toast.h"
#include "kit/base/Console.h"
#include "kit/host/KeyCommands.h"
#include "kit/store/CloudDatabaseDouble.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/Paths.h"
#include "kit/store/SqliteDatabase.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using app::GDPRVC;
using Call = kit::CloudDatabaseDouble::Call;

struct PrivacyScreen : ScreensFixture {
    // A fresh double for each test; the records and zones added here are all the screen can find
    // in the cloud.
    std::shared_ptr<kit::CloudDatabaseDouble> cloud = kit::CloudDatabaseDouble::make();

    void SetUp() override {
        ScreensFixture::SetUp();
        // Set after the base SetUp and cleared only after the base TearDown, so the default
        // container points at this test's double for the whole life of the screens.
        kit::CloudContainer::setDefaultContainer(kit::CloudContainer{"test.container", cloud});
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        kit::CloudContainer::setDefaultContainer(std::nullopt);
    }
    std::shared_ptr<GDPRVC> open(const kit::DeviceProfile& device = kit::DeviceProfile::phone()) {
        return presentScene<GDPRVC>(app::scene::privacyScreen, device);
    }
    // Lets the cloud workers and the screen run until `done` holds.
    template <class Pred>
    void runUntil(Pred done) {
        // Each step settles the host, which lets the cloud workers' callbacks and the screen's
        // animations run before `done` is asked again.
        runStepsUntil(done, [this] { host->settle(); });
    }
    void cloudRecord(const std::string& type, const std::string& name, const std::string& tag) {
        // Every record goes into "mirror.zone". Adding a record also makes its zone exist: the
        // deletion tests count one zone after a single cloudRecord.
        kit::Record r(type, kit::RecordID{name, kit::RecordZoneID{"mirror.zone"}});
        r.set("CD_tag", tag);
        cloud->addRecord(r);
    }
    std::size_t localCombinations() {
        return appDelegate->persistentContainer().viewContext()->fetch(app::CustomColorCombination::fetchRequest()).size();
    }
    // Saved combinations, colours, mixes and light sets alike.
    std::size_t localItems() {
        std::size_t n = 0;
        for (const auto* entity : {app::CustomColorCombination::entityName, app::LargeCombination::entityName,
                                   app::MixedColor::entityName})
            n += appDelegate->persistentContainer().viewContext()->fetch(kit::FetchRequest(entity)).size();
        return n;
    }
    // The deletion asks first: the destructive answer goes ahead.
    void deleteAndConfirm(const std::shared_ptr<GDPRVC>& screen) {
        host->tap(screen->deleteButton());
        host->settle();
        // The settle before this lets the question appear. ASSERT_TRUE fails the test when no
        // alert offers a "Yes" button.
        ASSERT_TRUE(host->answerAlert(app::Strings::text("Yes")));
    }
    void saveLocalCombination() {
        colour::ColorCombination c;
        c.numberOfColors = 1;
        c.color1 = kit::Color::rgba(1, 0.25, 0.3137254902);
        app::saveCustomCombination(c);
        // Lets the save finish. The reset then clears what the save recorded in Alerts, so later
        // toast checks see only the screen's own messages.
        loop.advance(2);
        app::Alerts::shared().resetRecord();
    }
};

TEST_F(PrivacyScreen, ExportHandsTheJsonTextToTheShareSheet) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    // The quotes in this tag check that escaping survives the string nested in a string.
    cloudRecord("CD_CustomColorCombination", "r2", "liked \"best\"");
    auto screen = open();
    screenshot("privacy-phone");
    host->tap(screen->exportButton());
    runUntil([&] { return !kit::ActivitySheet::sharedTexts().empty(); });
    EXPECT_TRUE(std::dynamic_pointer_cast<kit::ActivitySheet>(screen->presentedViewController()));
    EXPECT_EQ(haptics(), 0u);

    const auto text = kit::ActivitySheet::sharedTexts().front();
    // The outer object is keyed "default_" + record type + ".json".
    auto outer = nlohmann::json::parse(text);
    ASSERT_TRUE(outer.contains("default_CD_CustomColorCombination.json"));
    // The pieces are JSON texts held as strings.
    auto combos = nlohmann::json::parse(outer["default_CD_CustomColorCombination.json"].get<std::string>());
    // Both records come back, and in the order they were added, since combos[1] is the second.
    ASSERT_EQ(combos.size(), 2u);
    EXPECT_EQ(combos[1]["CD_tag"], "liked \"best\"");
    // A newline followed by a two-space indent and a key quote only appears in indented output.
    EXPECT_NE(text.find("\n  \""), std::string::npos);  // pretty-printed
}

TEST_F(PrivacyScreen, SaveToFileWritesUnderTheDataFolderAndSaysWhere) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    auto screen = open();
    host->tap(screen->exportButton());
    runUntil([&] { return !kit::ActivitySheet::sharedTexts().empty(); });
    auto sheet = std::dynamic_pointer_cast<kit::ActivitySheet>(screen->presentedViewController());
    ASSERT_TRUE(sheet);
    // As on a desktop without a file chooser.
    kit::ActivitySheet::setSavePathChooser(kit::ActivitySheet::fallbackSavePath);
    sheet->triggerAction("Save to File…");
    kit::ActivitySheet::setSavePathChooser(nullptr);
    const auto file = kit::Paths::dataDirOverride() / "Documents" / "tinctura-export.txt";
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    // The file holds exactly the text that was offered to the share sheet.
    EXPECT_EQ(content.str(), kit::ActivitySheet::sharedTexts().front());
    EXPECT_EQ(toast(), "Saved to " + file.string());
}

// Every text the screen shows, joined.
std::string shownText(const kit::View& view) {
    // A hidden view hides its whole subtree. Only labels add text, each followed by a newline, in
    // depth-first order.
    if (view.isHidden()) return "";
    std::string all;
    if (auto* label = dynamic_cast<const kit::Label*>(&view)) all += label->text() + "\n";
    for (const auto& sub : view.subviews()) all += shownText(*sub);
    return all;
}

TEST_F(PrivacyScreen, WithCloudStorageOffTheScreenSaysSoAndAnEmptyExportIsToldNotShared) {
    app::Toast::install();  // drawn, so that the pictures show it
    struct Case {
        bool cloudStorage;
        bool zone;  // an empty zone gives empty lists; none gives no piece at all
        std::string toast;
    };
    // Cloud storage off gives the same toast with or without a zone. With it on, an empty zone
    // still exports nothing.
    for (const auto& c : std::vector<Case>{
             {false, false, "Nothing to export: the export holds what is kept in the cloud, and cloud storage is off in Settings."},
             {false, true, "Nothing to export: the export holds what is kept in the cloud, and cloud storage is off in Settings."},
             {true, true, "Nothing to export: nothing is kept in the cloud yet."}}) {
        SCOPED_TRACE(std::string(c.cloudStorage ? "on" : "off") + (c.zone ? ", a zone" : ", no zone"));
        // Set before open, because the screen's shown text is checked right after it opens.
        appDelegate->savedData.icloudStorage = c.cloudStorage;
        if (c.zone) cloud->addZone("mirror.zone");
        auto screen = open();
        const bool toldOff = shownText(*screen->view()).find("Cloud storage is off in Settings") != std::string::npos;
        EXPECT_EQ(toldOff, !c.cloudStorage);
        host->tap(screen->exportButton());
        runUntil([&] { return toast().has_value(); });
        EXPECT_EQ(toast(), c.toast);
        screenshot(std::string("privacy-nothing-to-export-") + (c.cloudStorage ? "on" : "off") + (c.zone ? "-zone" : ""));
        EXPECT_FALSE(screen->presentedViewController());
        EXPECT_TRUE(kit::ActivitySheet::sharedTexts().empty());
        // Each case closes its screen and clears the recorded alerts, so the next case's toast
        // check starts empty.
        screen->dismissViewController(false);
        host->settle();
        app::Alerts::shared().resetRecord();
    }
    // Undoes the install above and the alert presenter, which outlive the loop.
    app::Toast::shared().bg()->removeFromSuperview();
    app::Alerts::shared().setPresenter({});
}

TEST_F(PrivacyScreen, FailedExportIsLoggedAndToldAndSharesNothing) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    // Every page query fails, so the export never gets past reading the cloud.
    cloud->injectFault(Call::QueryPage, kit::cloudError(kit::CloudErrorCode::networkUnavailable, "The network is down"));
    kit::ConsoleCapture console;
    auto screen = open();
    host->tap(screen->exportButton());
    // Waits for the log line, then settles so the toast that follows it is shown before the
    // checks.
    runUntil([&] { return console.contains("GDPR export data error: "); });
    host->settle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(kit::ActivitySheet::sharedTexts().empty());
    EXPECT_EQ(toast(), "Your data could not be exported. Cloud storage is not reachable.");
}

TEST_F(PrivacyScreen, ShareTextThatCannotBeWrittenIsAnErrorNotAnEmptyExport) {
    std::string error;
    // A piece that can be written comes back as an object with two-space indentation and its text
    // as a string value.
    EXPECT_EQ(app::privacyShareText({{"default_x.json", "[]"}}, &error), "{\n  \"default_x.json\": \"[]\"\n}");
    // A piece that cannot be written gives nullopt and fills `error`, instead of an empty object
    // that would look like an empty export.
    EXPECT_EQ(app::privacyShareText({{"default_x.json", "\xff\xfe"}}, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST_F(PrivacyScreen, DeleteWipesTheCloudThenTheDevice) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    saveLocalCombination();
    ASSERT_EQ(localCombinations(), 1u);
    kit::ConsoleCapture console;
    auto screen = open();
    deleteAndConfirm(screen);
    runUntil([&] { return toast().has_value(); });
    EXPECT_EQ(toast(), "Done!");
    EXPECT_TRUE(console.contains("All user's private data deleted."));
    // The cloud zone is gone and the device's store is empty: both steps ran.
    EXPECT_TRUE(cloud->zoneIDs().empty());
    EXPECT_EQ(localCombinations(), 0u);
    EXPECT_EQ(haptics(), 1u);  // the save's; the deletion gives none
}

TEST_F(PrivacyScreen, DeletionAsksFirstAndKeepsEverythingOnTheSafeAnswer) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    saveLocalCombination();
    app::saveMix("7F007F", {"FF0000", "0000FF"});
    loop.advance(2);
    app::Alerts::shared().resetRecord();
    // At least the combination and the mix are counted. This total must survive every refusal
    // below.
    const std::size_t items = localItems();
    ASSERT_GE(items, 2u);
    using kit::host::Key;
    struct Way {
        std::string name;
        std::function<void(GDPRVC&)> ask;
        std::function<void()> answer;
    };
    const auto click = [&](GDPRVC& screen) { host->tap(screen.deleteButton()); };
    // Three ways of asking by click and one by keyboard. Return alone, Escape, and "No" must all
    // keep the data, so Return must land on the safe answer.
    const std::vector<Way> ways = {
        {"click, then Return", click, [&] { ASSERT_TRUE(host->pressKey(Key::enter)); }},
        {"click, then Escape", click, [&] { ASSERT_TRUE(host->pressKey(Key::escape)); }},
        {"click, then No", click, [&] { ASSERT_TRUE(host->answerAlert(app::Strings::text("No"))); }},
        {"Tab x3 and Return, then Return",
         [&](GDPRVC&) {
             // On this screen, three Tabs bring the focus ring to the delete button, and Return
             // presses it.
             for (int i = 0; i < 3; ++i) ASSERT_TRUE(host->pressKey(Key::tab));
             ASSERT_TRUE(host->pressKey(Key::enter));
         },
         [&] { ASSERT_TRUE(host->pressKey(Key::enter)); }},
    };
    kit::ConsoleCapture console;
    // Every device with every way, so the question's layout and its keyboard answers are checked
    // on each screen size.
    for (const auto& device : kit::DeviceProfile::all())
        for (const auto& way : ways) {
            SCOPED_TRACE(device.name + ": " + way.name);
            auto screen = open(device);
            way.ask(*screen);
            host->settle();
            auto alert = host->presentedAlert();
            ASSERT_TRUE(alert);
            // The question names what goes, with the card's destructive and safe answers.
            EXPECT_EQ(alert->title(), app::Strings::text("Delete"));
            const auto shown = shownText(*alert->view());
            for (const char* part : {"Do you want to delete", "in the cloud", "every saved combination, color, mix and light set on this device",
                                     "Every other device that syncs with the same cloud loses its saved items too, at its next sync.",
                                     "cannot be undone"})
                EXPECT_NE(shown.find(part), std::string::npos) << part;
            ASSERT_EQ(alert->actions().size(), 2u);
            EXPECT_EQ(alert->actions()[0]->title(), app::Strings::text("Yes"));
            EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::destructive);
            EXPECT_EQ(alert->actions()[1]->title(), app::Strings::text("No"));
            EXPECT_EQ(alert->actions()[1]->style(), kit::AlertActionStyle::cancel);
            // The whole question shows on the screen.
            const auto findings = layoutcheck::LayoutCheck(*alert->view(), device.safeAreaInsets()).run();
            EXPECT_TRUE(findings.empty()) << layoutcheck::describe(findings);
            if (way.name == ways.front().name) screenshot("privacy-delete-question-" + device.name);

            way.answer();
            runUntil([&] { return !host->presentedAlert(); });
            // The single zone made by cloudRecord is still there and no item was lost, so the
            // refusal touched nothing.
            EXPECT_EQ(cloud->zoneIDs().size(), 1u);
            EXPECT_EQ(localItems(), items);
            EXPECT_FALSE(toast().has_value());
            screen->dismissViewController(false);
            host->settle();
        }
    // Over all the refusals together, the deletion never logged success.
    EXPECT_FALSE(console.contains("All user's private data deleted."));

    // A real confirmation afterwards empties both sides. This shows the refusals kept the data
    // because they were refusals, not because deletion does nothing.
    auto screen = open();
    deleteAndConfirm(screen);
    runUntil([&] { return toast().has_value(); });
    EXPECT_EQ(toast(), "Done!");
    EXPECT_TRUE(cloud->zoneIDs().empty());
    EXPECT_EQ(localItems(), 0u);
}

TEST_F(PrivacyScreen, FailedCloudDeletionKeepsTheDevicesData) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    saveLocalCombination();
    // Only the zone deletion fails. The device's combination must stay, so the device is never
    // wiped while its data still sits in the cloud.
    cloud->injectFault(Call::ZoneDelete, kit::cloudError(kit::CloudErrorCode::networkUnavailable, "The network is down"));
    kit::ConsoleCapture console;
    auto screen = open();
    deleteAndConfirm(screen);
    runUntil([&] { return console.contains("GDPR delete data error: "); });
    host->settle();
    EXPECT_EQ(localCombinations(), 1u);
    EXPECT_EQ(toast(), "Your data could not be deleted. Please try again later.");  // a partial failure
}

TEST_F(PrivacyScreen, FailedLocalDeletionIsNotReportedAsDone) {
    cloudRecord("CD_CustomColorCombination", "r1", "custom");
    saveLocalCombination();
    // Another connection holds the store's write lock, so the device's deletion fails.
    std::optional<kit::sqlite::Error> openError;
    // A second connection to the app's own store file. `exec` gives nothing back on success, hence
    // the ASSERT_FALSE.
    auto blocker = kit::sqlite::Database::open((kit::Paths::dataDir() / "DataModel.sqlite").string(), openError);
    ASSERT_TRUE(blocker);
    // The exclusive transaction blocks every other writer until the rollback below.
    ASSERT_FALSE(blocker->exec("BEGIN EXCLUSIVE"));
    kit::ConsoleCapture console;
    auto screen = open();
    deleteAndConfirm(screen);
    runUntil([&] { return console.contains("GDPR delete data error: "); });
    // The cloud zone is already gone, since the cloud goes first. Only the device's step fails,
    // and that still counts as not done.
    EXPECT_TRUE(cloud->zoneIDs().empty());
    EXPECT_EQ(toast(), "Your data could not be deleted. Please try again later.");
    EXPECT_FALSE(console.contains("All user's private data deleted."));
    // Releases the lock so the count can read the store, which still holds the combination.
    blocker->exec("ROLLBACK");
    EXPECT_EQ(localCombinations(), 1u);
}

TEST_F(PrivacyScreen, BackDismissesWithHaptic) {
    auto screen = open(kit::DeviceProfile::pad());
    screenshot("privacy-pad");
    host->tap(screen->backButton());
    // One second lets the dismissal animation finish before the presented screen is checked.
    host->advance(1);
    EXPECT_FALSE(host->window()->rootViewController()->presentedViewController());
    EXPECT_EQ(haptics(), 1u);
}

} // namespace
