// A launch with cloud storage on opens the stores before the window shows: what they have to say (here, both
// files could not be read and were set aside) shows in the window once it does, each notice once, and stays until
// the user goes on.
#include "AppFixture.h"
#include "CloudWait.h"

#include "app/menus/MainStoryboard.h"
#include "app/storage/CloudSync.h"
#include "app/storage/LaunchNotices.h"
#include "app/storage/StoreNotices.h"
#include "app/ui/Toast.h"
#include "kit/host/Headless.h"
#include "kit/store/CloudConfiguration.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/Defaults.h"
#include "kit/ui/Label.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct LaunchNoticesTest : AppFixture {
    std::unique_ptr<kit::host::Headless> host;

    void SetUp() override {
        kit::Application::resetShared();
        AppFixture::SetUp();
        app::Toast::install();
    }
    void TearDown() override {
        if (appDelegate->hasPersistentContainer()) appDelegate->persistentContainer().viewContext()->waitForCloudSync();
        app::Toast::shared().bg()->removeFromSuperview();
        host.reset();
        kit::Storyboard::named("Main")->clear();
        app::Alerts::shared().setPresenter({});
        AppFixture::TearDown();
        kit::CloudWorkers::waitUntilIdle();
        kit::Application::resetShared();
    }
};

// Where the file of this name was kept.
fs::path keptAside(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(kit::Paths::dataDir()))
        if (entry.path().filename().string().starts_with(name + ".unreadable-")) return entry.path();
    return {};
}

TEST_F(LaunchNoticesTest, WhatTheStoresSayAtALaunchWithCloudStorageShowsInTheWindowEachOnce) {
    fs::create_directories(kit::Paths::dataDir());
    for (const char* name : {"DataModel.sqlite", "CloudDatabase.sqlite"})
        std::ofstream(kit::Paths::dataDir() / name) << std::string(8192, 'x');
    kit::Defaults::standard().set(true, "CLOUD_STORAGE");
    appDelegate = std::make_shared<app::AppDelegate>();
    app::setDelegate(appDelegate);

    host = std::make_unique<kit::host::Headless>();
    host->setRootViewController(app::registerMainStoryboard()->instantiateInitialViewController());
    const auto& toast = app::Toast::shared();
    ASSERT_TRUE(toast.isShowing()) << "no notice in the window";
    EXPECT_EQ(toast.bg()->superview(), host->window());
    EXPECT_EQ(toast.lbl()->text(),
              app::storeMovedAsideText({keptAside("DataModel.sqlite").string()}) + "\n" +
                  app::cloudFileSetAsideText({keptAside("CloudDatabase.sqlite").string()}));
    EXPECT_EQ(app::Alerts::shared().toastCount(), 1u);
    // The whole panel lies in the window, and the whole text in the panel.
    host->settle();
    const auto panel = toast.bg()->frame(), label = toast.lbl()->frame();
    EXPECT_EQ(host->window()->bounds().intersection(panel), panel);
    EXPECT_EQ(toast.bg()->bounds().intersection(label), label);
    EXPECT_GE(label.height(), toast.lbl()->sizeThatFits({label.width(), 1e6}).height);
    if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR")) host->screenshot(std::string(dir) + "/launch-notices.png");

    host->advance(1);
    EXPECT_EQ(app::Alerts::shared().toastCount(), 1u);
}

// The first sync's result comes within seconds of the launch; the launch's notice, what the user must do, stays
// until the user goes on, and the result shows after it.
TEST_F(LaunchNoticesTest, TheFirstSyncsResultDoesNotReplaceTheLaunchNotice) {
    fs::create_directories(kit::Paths::dataDir());
    std::ofstream(kit::Paths::dataDir() / "DataModel.sqlite") << std::string(8192, 'x');
    setenv(kit::CloudConfiguration::environmentVariable, "host=127.0.0.1 port=1 connect_timeout=5", 1);
    kit::Defaults::standard().set(true, "CLOUD_STORAGE");
    appDelegate = std::make_shared<app::AppDelegate>();
    app::setDelegate(appDelegate);
    appDelegate->didFinishLaunching();
    host = std::make_unique<kit::host::Headless>();
    host->setRootViewController(app::registerMainStoryboard()->instantiateInitialViewController());
    const auto notice = app::storeMovedAsideText({keptAside("DataModel.sqlite").string()});
    const auto& toast = app::Toast::shared();
    EXPECT_EQ(toast.lbl()->text(), notice);

    runUntil([] { return app::Alerts::shared().lastToastText() == app::cloudUnreachableText(); });
    host->advance(30);
    ASSERT_TRUE(toast.isShowing());
    EXPECT_EQ(toast.lbl()->text(), notice);
    host->pressKey(kit::host::Key::tab);
    ASSERT_TRUE(toast.isShowing());
    EXPECT_EQ(toast.lbl()->text(), app::cloudUnreachableText());
    unsetenv(kit::CloudConfiguration::environmentVariable);
}

// What the user must do about files and settings, all told at one launch as one notice (the longest there is), and a
// failed save's reason: readable whole on every device, inside the panel and the window.
TEST_F(LaunchNoticesTest, NoticesOfWhatTheUserMustDoAreReadableWholeOnEveryDevice) {
    const std::string folder = "/home/anna-maria/.local/share/Tinctura/";
    const auto store = folder + "DataModel.sqlite";
    const auto closed = [](const std::string& path, bool others, bool lacks) {
        return kit::ClosedFile{path, others, EACCES, lacks};
    };
    const kit::ClosedFiles files{
        {closed(store, false, true), closed(store + "-wal", true, false), closed(store + "-shm", true, true)}};
    // A settings folder that cannot be searched: given back with what it holds.
    const kit::ClosedFile settings{"/home/anna-maria/.config/Tinctura", true, EACCES, false, true, true};
    const auto standIn = folder + "CloudDatabase.sqlite";
    app::ClosedFilesNotice launch;  // a run with sudo, beside a store put back read-only
    // A folder on the way an earlier run with sudo left root's, and a settings file linked to root's file elsewhere.
    launch.onTheWay = kit::closedFilesOf({"/home/anna-maria/.local", true, EACCES, false, true, false});
    launch.settings = kit::closedFilesOf(settings);
    launch.cloudSetting = kit::closedFilesOf(
        {folder + "cloud.conf", true, EACCES, false, false, false, kit::ClosedFile::Link::hard, {}, 2});
    launch.store = files;
    launch.storeReadable = true;
    launch.standIn = {{closed(standIn, true, false), closed(standIn + "-wal", true, false)}};
    launch.pictures = kit::closedFilesOf({"/home/anna-maria/Pictures/Tinctura", true, EACCES, false, true, true});
    const kit::CloudConfiguration::UnusedSetting cloud{folder + "cloud.conf", true,
                                                       "it holds control characters (NUL bytes, say), which no "
                                                       "connection string does", std::nullopt};
    const struct {
        const char* name;
        std::string text;
    } notices[] = {
        {"launch", launch.text() + "\n" + app::cloudSettingUnusedText(cloud)},
        {"save", "The color has not been saved: " + files.text()},
    };
    // The one command gives back the searched folder as itself and the closed ones with what they hold, and the link
    // is told with what to do.
    EXPECT_THAT(launch.text(),
                ::testing::AllOf(::testing::HasSubstr("sudo chown -h "), ::testing::HasSubstr(" /home/anna-maria/.local "),
                                 ::testing::HasSubstr(" and then sudo find /home/anna-maria/.config/Tinctura "
                                                      "/home/anna-maria/Pictures/Tinctura -xdev -uid 0 "
                                                      "\\( -type d -o -type f -links 1 \\) -exec chown -h "),
                                 ::testing::HasSubstr("The file " + folder + "cloud.conf cannot be opened either, as it is "
                                                      "one of 2 names of a file of another user's. Remove this name and "
                                                      "restart Tinctura: the file stays as it is at its other names.")));
    for (const auto& device : kit::DeviceProfile::all()) {
        for (const auto& notice : notices) {
            SCOPED_TRACE(std::string(device.name) + " " + notice.name);
            host = std::make_unique<kit::host::Headless>(device);
            host->setRootViewController(app::registerMainStoryboard()->instantiateInitialViewController());
            app::tellNotice(notice.text);
            host->settle();
            const auto& toast = app::Toast::shared();
            ASSERT_TRUE(toast.isShowing());
            EXPECT_EQ(toast.lbl()->text(), notice.text);
            const auto panel = toast.bg()->frame(), label = toast.lbl()->frame();
            EXPECT_EQ(host->window()->bounds().intersection(panel), panel);
            EXPECT_EQ(toast.bg()->bounds().intersection(label), label);
            EXPECT_GE(label.height(), toast.lbl()->sizeThatFits({label.width(), 1e6}).height);
            if (const char* dir = std::getenv("TINCTURA_SCREENSHOT_DIR"))
                host->screenshot(std::string(dir) + "/notice-" + notice.name + "-" + device.name + ".png");
            host->pressKey(kit::host::Key::tab);
            EXPECT_FALSE(toast.isShowing());
        }
    }
}

} // namespace
