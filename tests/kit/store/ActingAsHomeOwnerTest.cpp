// A run as root with a HOME of another user's (sudo -E keeps it) saves pictures and exports into that home as the
// home's owner: nothing it makes there is root's, and the user's own saves after it work. Root plays the run with
// sudo, and nobody the user, each in a child process.
#include "kit/base/Make.h"
#include "kit/graphics/Image.h"
#include "kit/runtime/RunLoop.h"
#include "kit/store/Paths.h"
#include "kit/store/PhotoLibrary.h"
#include "kit/ui/ActivitySheet.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kit/store/InChild.h"

namespace kit {
namespace {
namespace fs = std::filesystem;

// A picture and an export saved as the app saves them, with `home` as HOME and no folder of XDG's nor --data-dir:
// what each save said, or why it failed.
std::string saveAPictureAndAnExport(const fs::path& home) {
    Paths::setDataDir({});
    ::setenv("HOME", home.c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR"}) ::unsetenv(variable);
    ManualRunLoopScope loop;
    std::string said;
    PhotoLibrary::saveImage(*Image::make(4, 4), [&](const std::optional<std::string>& error, const fs::path& file) {
        said = error.value_or("Saved " + file.string());
    });
    loop.advance(0.1);
    // As on a desktop without a file chooser: into the documents folder, else the home.
    ActivitySheet::setSavePathChooser(ActivitySheet::fallbackSavePath);
    ActivitySheet::setNoticePresenter([&](const std::string& notice) { said += ", " + notice; });
    Application::resetShared();
    const auto window = make<Window>(Rect{0, 0, 375, 812});
    const auto screen = make<ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    const auto sheet = ActivitySheet::make({"exported"});
    screen->presentViewController(sheet, false);
    sheet->triggerAction("Save to File…");
    return said;
}

// What in `folder` is root's.
std::string rootsIn(const fs::path& folder) {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && st.st_uid == 0) found += entry.path().string() + " ";
    }
    return found;
}

TEST(RunWithSudo, PicturesAndExportsSavedInTheUsersHomeAreTheUsersAndTheUsersOwnSavesWork) {
    if (::geteuid() != 0) GTEST_SKIP() << "a run with sudo needs root (the user is then played by nobody)";
    TemporaryDataDir dir;
    const auto home = testing::ordinaryUsersFolder(dir.path());  // a fresh home, as useradd -m leaves it
    ASSERT_FALSE(home.empty());
    const auto pictures = home / "Pictures" / "Tinctura";

    EXPECT_EQ(testing::runInChild([&] { return saveAPictureAndAnExport(home); }, 60),
              "Saved " + (pictures / "picture-1.png").string() + ", Saved to " + (home / "tinctura-export.txt").string());
    EXPECT_EQ(rootsIn(home), "");
    // The user saves the next ones, and deletes the picture the run with sudo saved.
    const auto said = testing::runAsOrdinaryUser([&] {
        const auto saved = saveAPictureAndAnExport(home);
        return saved + (fs::remove(pictures / "picture-1.png") ? ", deleted" : ", not deleted");
    }, 60);
    EXPECT_EQ(said.rfind("Saved " + (pictures / "picture-2.png").string() + ", Saved to " + (home / "tinctura-export-").string(), 0),
              0u) << said;
    EXPECT_TRUE(said.ends_with(".txt, deleted")) << said;

    // Where a folder in the home is root's (as an earlier version's run with sudo left the pictures folder), the user
    // could make nothing in it: the run with sudo saves there as root, as it always did, and the user's next start
    // names the folder with the command that gives it back.
    fs::remove_all(home / "Pictures");
    fs::create_directories(pictures);
    EXPECT_EQ(testing::runInChild([&] { return saveAPictureAndAnExport(home); }, 60).rfind("Saved " + (pictures / "picture-1.png").string(), 0), 0u);
}

} // namespace
} // namespace kit
