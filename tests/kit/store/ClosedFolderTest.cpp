// A folder of the data folders that the user may not search or write to is named with the command that mends it only
// when it is theirs to mend: their own, or root's inside a folder of theirs (what a run with sudo leaves in their
// home). Played by the user nobody in a child process: root opens any folder.
#include "kit/store/StoreFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "kit/store/InChild.h"
#include "kit/store/Paths.h"

namespace {
namespace fs = std::filesystem;
using kit::testing::ordinaryUser;

TEST(ClosedFolder, OnlyAFolderTheUserMayMendIsNamedWithItsCommand) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root (the test then runs as nobody)";
    kit::TemporaryDataDir dir;
    const auto home = kit::testing::ordinaryUsersFolder(dir.path());  // the user's, inside root's temporary folder
    ASSERT_FALSE(home.empty());
    const struct {
        const char* what;
        fs::path folder;
        uid_t owner;
        mode_t mode;
        std::string told;  // the folder's text, "" when it is not named
    } cases[] = {
        {"root's, left by a first run with sudo in the user's folder", home / "sudo", 0, 0700,
         "the folder " + (home / "sudo").string() + " cannot be opened, as it belongs to another user. Make it yours "
         "again (for example with sudo find " + (home / "sudo").string() + " -xdev -uid 0 \\( -type d -o -type f "
         "-links 1 \\) -exec chown -h nobody {} +) and restart Tinctura."},
        {"root's, searched but not written, in the user's folder", home / "searched", 0, 0755,
         "the folder " + (home / "searched").string() + " cannot be opened, as it belongs to another user. Make it "
         "yours again (for example with sudo chown -h nobody " + (home / "searched").string() + ") and restart "
         "Tinctura."},
        {"the user's, without the right to write it", home / "read-only", ordinaryUser, 0500,
         "the folder " + (home / "read-only").string() + " cannot be opened, as its permissions do not let you read "
         "and write it. Give yourself the right to read and write it (for example with chmod u+rwX " +
         (home / "read-only").string() + ") and restart Tinctura."},
        {"the user's, open", home / "open", ordinaryUser, 0700, ""},
        {"root's, in root's folder", dir.path() / "system", 0, 0700, ""},
        {"another user's, in the user's folder", home / "others", 4242, 0700, ""},
    };
    for (const auto& c : cases) {
        fs::create_directory(c.folder);
        ASSERT_EQ(::chown(c.folder.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(c.folder.c_str(), c.mode), 0);
    }
    fs::create_directory_symlink(home / "sudo", home / "link");
    ASSERT_EQ(::lchown((home / "link").c_str(), ordinaryUser, ordinaryUser), 0);
    const auto told = [](const fs::path& folder) {
        return kit::testing::runAsOrdinaryUser([&] {
            const auto closed = kit::closedFolder(folder.string());
            return closed ? kit::closedFilesOf(*closed).text() : std::string();
        }, 60);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(told(c.folder), c.told);
    }
    // Never through a link: chown -h would give the link alone, and the folder stays closed.
    EXPECT_EQ(told(home / "link"), "");
}

// The folders on the way to the settings or data folder that a run with sudo of an earlier version left root's in the
// home (searched, then closed): each is named, down to the first the user may not search, and the command gives back
// the searched one as itself and the closed one with what it holds. Of that, a hard link to a file of root's elsewhere
// is not handed over: it would give away the file outside the home.
TEST(ClosedFolder, TheFoldersOnTheWayAreGivenBackWithWhatTheyHoldButNothingOutside) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root (the test then runs as nobody)";
    kit::TemporaryDataDir dir;
    const auto home = kit::testing::ordinaryUsersFolder(dir.path());
    ASSERT_FALSE(home.empty());
    const auto searched = home / ".local", closed = searched / "share", app = closed / "tinctura";
    const auto outside = dir.path() / "root's file";
    fs::create_directories(app);
    for (const auto& [folder, mode] : {std::pair{searched, 0755}, {closed, 0700}, {app, 0700}})
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    std::ofstream(outside) << "root's";
    std::ofstream(app / "defaults.json") << "{}";
    fs::create_hard_link(outside, app / "backup.json");
    for (const auto& file : {outside, app / "defaults.json"}) ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    const auto told = kit::testing::runAsOrdinaryUser([&] {
        return kit::ClosedFiles{kit::closedFoldersOnTheWay((app / "store").string())}.text();
    }, 60);
    const auto find = "sudo find " + closed.string() + " -xdev -uid 0 \\( -type d -o -type f -links 1 \\) -exec chown "
                      "-h nobody {} +";
    ASSERT_EQ(told, "the folders " + searched.string() + " and " + closed.string() + " cannot be opened, as they "
                    "belong to another user. Make them yours again (for example with sudo chown -h nobody " +
                    searched.string() + " and then " + find + ") and restart Tinctura.");

    for (const auto& step : {"chown -h nobody " + searched.string(), find.substr(5)})
        ASSERT_EQ(std::system(step.c_str()), 0) << step;
    const auto owner = [](const fs::path& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
    };
    for (const auto& mended : {searched, closed, app, app / "defaults.json"}) EXPECT_EQ(owner(mended), ordinaryUser) << mended;
    EXPECT_EQ(owner(outside), 0u);
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
