// Folders of the home left root's outside the app's data folders: a ~/.config with nothing of the app's in it (an
// administrator's mishap), where no setting can be saved, and the pictures folder an earlier version's run with sudo
// made, where no picture can be. The user's start tells them in one notice, in the window and on standard error, with
// one command; pasted as it stands, the settings are kept, pictures are saved, and nothing of root's is left.
#include "AppFixture.h"
#include "NoticeCommand.h"

#include "app/SavedData.h"
#include "kit/base/Console.h"
#include "kit/graphics/Image.h"
#include "kit/store/Defaults.h"
#include "kit/store/InChild.h"
#include "kit/store/PhotoLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {
namespace fs = std::filesystem;

struct ClosedHomeFolders : AppFixture {};

TEST_F(ClosedHomeFolders, AClosedConfigFolderAndPicturesFolderAreToldWithOneCommandThatMendsThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root (the test then runs as nobody)";
    const auto home = kit::testing::ordinaryUsersFolder(dir.path());
    ASSERT_FALSE(home.empty());
    const auto config = home / ".config", pictures = home / "Pictures" / "Tinctura";
    fs::create_directories(config);
    fs::create_directories(pictures);
    std::ofstream(pictures / "combination-1.png") << "a picture of root's";
    ASSERT_EQ(::chown((home / "Pictures").c_str(), kit::testing::ordinaryUser, kit::testing::ordinaryUser), 0);
    for (const auto& folder : {config, pictures}) ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

    // A start as the user with the XDG layout in `home`.
    const auto start = [&](const std::function<std::string(app::AppDelegate&)>& step) {
        return kit::testing::runAsOrdinaryUser([&] {
            ::setenv("HOME", home.c_str(), 1);
            for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR"}) ::unsetenv(variable);
            const auto delegate = startOn({});
            delegate->didFinishLaunching();
            loop.advance(0.1);
            return step(*delegate);
        }, 60);
    };
    kit::ConsoleCapture console;  // the child's lines, as they would go to standard error
    const auto closedStart = start([&](app::AppDelegate&) {
        const auto told = app::Alerts::shared().lastToastText().value_or("no notice");
        app::setColorFormat(5);  // lost at the end, as the notice says
        return told + "|" + (console.contains(told) ? "on standard error" : "not on standard error");
    });
    EXPECT_EQ(closedStart,
              "Your settings cannot be saved and pictures cannot be saved: the folders " + config.string() + " and " +
                  pictures.string() + " cannot be opened, as they belong to another user. Make them yours again (for "
                  "example with sudo chown -h nobody " + config.string() + " and then sudo find " + pictures.string() +
                  " -xdev -uid 0 \\( -type d -o -type f -links 1 \\) -exec chown -h nobody {} +) and restart "
                  "Tinctura. Until then changes to the settings last only until Tinctura ends.|on standard error");

    runTheCommandOf(closedStart);
    EXPECT_EQ(start([&](app::AppDelegate&) {
        const auto told = app::Alerts::shared().lastToastText().value_or("no notice");
        app::setColorFormat(6);
        std::string saved = "not saved";
        kit::PhotoLibrary::saveImage(*kit::Image::make(4, 4), [&](const auto& error, const fs::path& file) {
            saved = error.value_or("saved as " + file.filename().string());
        }, "combination");
        loop.advance(0.1);
        return told + "|" + saved;
    }), "no notice|saved as combination-2.png");
    kit::Defaults after(config / "tinctura" / "defaults.json");
    EXPECT_EQ(after.integer(app::Keys::colorFormat), 6);
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        struct stat st {};
        EXPECT_TRUE(::lstat(entry.path().c_str(), &st) == 0 && st.st_uid == kit::testing::ordinaryUser) << entry.path();
    }
}

} // namespace
