// A folder of the data folders that the user may not search or write to is named with the command that mends it only
// when it is theirs to mend: their own, or root's inside a folder of theirs (what a run with sudo leaves in their
// home). Played by the user nobody in a child process: root opens any folder.
#include "kit/store/StoreFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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
         "again (for example with sudo chown -hR nobody " + (home / "sudo").string() + ") and restart Tinctura."},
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

} // namespace
