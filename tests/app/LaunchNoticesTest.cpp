// A launch with cloud storage on opens the stores before the window shows: what they have to say (here, both
// files could not be read and were set aside) shows in the window once it does, each notice once.
#include "AppFixture.h"

#include "app/menus/MainStoryboard.h"
#include "app/storage/CloudSync.h"
#include "app/ui/Toast.h"
#include "kit/host/Headless.h"
#include "kit/store/CloudWorkers.h"
#include "kit/store/Defaults.h"
#include "kit/ui/Label.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"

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

} // namespace
