#include "kit/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "kit/base/Console.h"
#include "kit/store/FullDisk.h"
#include "kit/store/InChild.h"
#include "kit/store/Paths.h"

namespace fs = std::filesystem;
using kit::DataFolderLock;

namespace {
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What another process gets when it asks for the folder (after `prepare`, run in it): the refusal's title
// and message, or that it went ahead.
std::string takenByAnotherProcess(const fs::path& folder, const std::function<bool()>& prepare = [] { return true; }) {
    return kit::testing::runInChild(
        [&]() -> std::string {
            if (!prepare()) ::_exit(2);
            std::optional<DataFolderLock::Refusal> refusal;
            const auto held = DataFolderLock::acquire(folder, refusal);
            return refusal ? refusal->title() + "|" + refusal->message() : held ? "held" : "went ahead holding nothing";
        },
        60);
}

// A data folder inside `dir`, on a way other users may pass (a run as another user must reach it).
fs::path dataFolderOthersMayReach(const kit::TemporaryDataDir& dir) {
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto folder = dir.path() / "data";
    fs::create_directories(folder);
    return folder;
}
} // namespace

TEST(DataFolderLock, HoldsTheFolderAgainstASecondTakerAndNamesTheHolder) {
    kit::TemporaryDataDir dir;
    std::optional<DataFolderLock::Refusal> refusal;
    auto first = DataFolderLock::acquire(dir.path(), refusal);
    ASSERT_TRUE(first);
    EXPECT_FALSE(refusal);
    EXPECT_EQ(fs::status(dir.path() / DataFolderLock::fileName).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    auto second = DataFolderLock::acquire(dir.path(), refusal);
    EXPECT_FALSE(second);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->holder, static_cast<long>(::getpid()));
    EXPECT_EQ(refusal->summary(), "Tinctura is already open on this data folder.");
    EXPECT_NE(refusal->detail().find("The data folder " + dir.path().string() + " is in use by process " +
                                     std::to_string(::getpid())),
              std::string::npos)
        << refusal->detail();

    first.reset();
    EXPECT_TRUE(DataFolderLock::acquire(dir.path(), refusal));
}

// The lock file goes (a cleaner of stale lock files, the user as the refusal allows) or comes back from a
// backup with another process's id in it: a second start is still refused, with the message it had while
// the file stood, naming the process that holds the folder.
TEST(DataFolderLock, HoldsTheFolderWhateverBecomesOfItsLockFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& lock)> change;
    };
    const std::vector<Case> cases{
        {"deleted", [](const fs::path& lock) { fs::remove(lock); }},
        {"restored from a backup", [](const fs::path& lock) {
             fs::remove(lock);
             std::ofstream(lock) << "4242\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        std::optional<DataFolderLock::Refusal> refusal;
        auto first = DataFolderLock::acquire(dir.path(), refusal);
        ASSERT_TRUE(first);
        const auto whileTheFileStood = takenByAnotherProcess(dir.path());
        EXPECT_NE(whileTheFileStood.find("Tinctura is already open|Tinctura is already open on this data folder. The "
                                         "data folder " + dir.path().string() + " is in use by process " +
                                         std::to_string(::getpid()) + "."),
                  std::string::npos)
            << whileTheFileStood;

        c.change(dir.path() / DataFolderLock::fileName);
        EXPECT_EQ(takenByAnotherProcess(dir.path()), whileTheFileStood);
        EXPECT_EQ(takenByAnotherProcess(dir.path()), whileTheFileStood);  // the refused start took nothing over

        first.reset();
        EXPECT_EQ(takenByAnotherProcess(dir.path()), "held");
    }
}

// Whatever stands at the lock file's name that is not the user's own plain file is refused, named, left as it
// was, and never opened (a device may act when opened, a pipe may hold the start).
TEST(DataFolderLock, RefusesALockFileThatIsNoPlainFileOfTheUsersWithoutOpeningIt) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path& lock, const fs::path& outside)> make;  // false: cannot be made here
        std::string said;
    };
    const auto device = [](const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; };
    const std::vector<Case> cases{
        {"link to a file", [](const fs::path& lock, const fs::path& outside) {
             std::ofstream(outside) << "precious";
             fs::create_symlink(outside, lock);
             return true;
         }, "a symbolic link to "},
        {"dangling link", [](const fs::path& lock, const fs::path& outside) {
             fs::create_symlink(outside, lock);
             return true;
         }, "a symbolic link to "},
        {"folder", [](const fs::path& lock, const fs::path&) { return fs::create_directory(lock); }, "a folder"},
        {"pipe", [](const fs::path& lock, const fs::path&) { return ::mkfifo(lock.c_str(), 0600) == 0; },
         "a named pipe"},
        {"device", [&](const fs::path& lock, const fs::path&) { return device(lock); }, "a device"},
        {"link to a device", [&](const fs::path& lock, const fs::path& outside) {
             fs::create_symlink(outside, lock);
             return device(outside);
         }, "a symbolic link to "},
        {"link to the terminal", [](const fs::path& lock, const fs::path&) {
             fs::create_symlink("/dev/tty", lock);
             return true;
         }, "a symbolic link to /dev/tty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto folder = dir.path() / "data";
        fs::create_directories(folder);
        const auto lock = folder / DataFolderLock::fileName;
        const auto outside = dir.path() / "elsewhere";
        if (!c.make(lock, outside)) continue;  // devices and other users' files need root
        // Whatever stands there, or where its link points, reports being opened.
        const kit::FileDescriptor opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ASSERT_TRUE(opens);
        const bool watched = fs::exists(lock) && fs::weakly_canonical(lock).string().starts_with(dir.path().string());
        if (watched) {
            ASSERT_GE(::inotify_add_watch(opens.get(), lock.c_str(), IN_OPEN), 0);
        }

        std::optional<DataFolderLock::Refusal> refusal;
        EXPECT_FALSE(DataFolderLock::acquire(folder, refusal));
        ASSERT_TRUE(refusal);
        const auto text = refusal->message();
        EXPECT_NE(text.find("The lock file " + lock.string() + " is " + c.said), std::string::npos) << text;
        EXPECT_NE(text.find("Remove it"), std::string::npos) << text;
        // A second refusal for the same reason: nothing was taken over meanwhile.
        EXPECT_FALSE(DataFolderLock::acquire(folder, refusal));
        char events[4096];
        if (watched) {
            EXPECT_LT(::read(opens.get(), events, sizeof events), 0) << "it was opened";
        }
        if (!fs::is_symlink(lock)) continue;
        if (fs::exists(outside)) {
            if (fs::is_regular_file(outside)) {
                EXPECT_EQ(readFile(outside), "precious");
            }
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));  // nothing made where a dangling link points
        }
    }
}

// A copy of a running app's data folder made with `cp -al` (a backup, say) links its lock file: a start on the copy
// opens it as a folder of its own, its name for that file replaced by a new lock file before anything is locked,
// while the app on the first folder keeps its lock, its lock file as it was, and refuses a second start as before.
TEST(DataFolderLock, ACopyOfARunningAppsFolderMadeWithHardLinksIsAFolderOfItsOwn) {
    kit::TemporaryDataDir dir;
    const auto first = dir.path() / "A", copy = dir.path() / "B";
    std::optional<DataFolderLock::Refusal> refusal;
    const auto held = DataFolderLock::acquire(first, refusal);
    ASSERT_TRUE(held);
    const auto lock = first / DataFolderLock::fileName;
    const auto written = readFile(lock);
    ASSERT_EQ(std::system(("cp -al '" + first.string() + "' '" + copy.string() + "'").c_str()), 0);
    ASSERT_EQ(fs::hard_link_count(lock), 2u);

    EXPECT_EQ(takenByAnotherProcess(copy), "held");
    EXPECT_EQ(fs::hard_link_count(lock), 1u);
    EXPECT_EQ(readFile(lock), written);
    EXPECT_EQ(fs::hard_link_count(copy / DataFolderLock::fileName), 1u);
    const auto second = takenByAnotherProcess(first);
    EXPECT_NE(second.find("Tinctura is already open on this data folder. The data folder " + first.string() +
                          " is in use by process " + std::to_string(::getpid()) + "."),
              std::string::npos)
        << second;
}

// A hard link at the lock file's name (to a file outside the folder, or a backup made with `cp -al`): nothing is
// written through it. The file is left as it was at its other name and a new lock file of the folder's own holds
// the folder; an earlier version holding that file (it locks only the file) still keeps this one off.
TEST(DataFolderLock, AHardLinkedLockFileIsLeftAsItWasAndANewOneHoldsTheFolder) {
    kit::TemporaryDataDir dir;
    const auto folder = dir.path() / "data";
    fs::create_directories(folder);
    const auto lock = folder / DataFolderLock::fileName;
    const auto outside = dir.path() / "precious.txt";
    std::ofstream(outside) << "precious";
    fs::create_hard_link(outside, lock);
    {
        // Held by another: refused, and nothing changes.
        kit::FileDescriptor earlier(::open(outside.c_str(), O_RDONLY));
        ASSERT_EQ(::flock(earlier.get(), LOCK_EX), 0);
        const auto said = takenByAnotherProcess(folder);
        EXPECT_EQ(said.rfind("Tinctura is already open|", 0), 0u) << said;
        EXPECT_EQ(fs::hard_link_count(outside), 2u);
    }
    kit::ConsoleCapture console;
    std::optional<DataFolderLock::Refusal> refusal;
    const auto held = DataFolderLock::acquire(folder, refusal);
    ASSERT_TRUE(held) << refusal->message();
    EXPECT_EQ(readFile(outside), "precious");
    EXPECT_EQ(fs::hard_link_count(outside), 1u);
    EXPECT_EQ(fs::hard_link_count(lock), 1u);
    EXPECT_EQ(readFile(lock).rfind(std::to_string(::getpid()) + "\n", 0), 0u);
    EXPECT_TRUE(console.contains("The lock file " + lock.string() + " was a hard link to a file elsewhere"));
    const auto second = takenByAnotherProcess(folder);
    EXPECT_EQ(second.rfind("Tinctura is already open|", 0), 0u) << second;
}

// A lock file this user cannot open (a folder of another user's with their lock in it, or the user's own
// lock file without its write bit, as restored from a read-only copy) must refuse the start as well: holding
// no lock, two copies would run on one folder. Checked as an ordinary user in a child process.
TEST(DataFolderLock, RefusesALockFileItCannotOpenAndSaysWhatToDo) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files away to another user needs root";
    constexpr uid_t nobody = 65534;
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& lock)> make;
    };
    const std::vector<Case> cases{
        {"another user's closed folder", [](const fs::path& folder, const fs::path& lock) {
             std::ofstream(lock) << "1\n";
             fs::permissions(folder, fs::perms::owner_all);
         }},
        {"own lock file without write bit", [](const fs::path& folder, const fs::path& lock) {
             std::ofstream(lock) << "1\n";
             ASSERT_EQ(::chown(lock.c_str(), nobody, nobody), 0);
             fs::permissions(lock, fs::perms::owner_read);
             fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto folder = dataFolderOthersMayReach(dir);
        const auto lock = folder / DataFolderLock::fileName;
        c.make(folder, lock);

        const auto said =
            takenByAnotherProcess(folder, [] { return ::setgid(nobody) == 0 && ::setuid(nobody) == 0; });
        EXPECT_EQ(said.rfind("Tinctura cannot use its data folder|", 0), 0u) << said;
        EXPECT_NE(said.find(lock.string()), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(EACCES)), std::string::npos) << said;
        EXPECT_NE(said.find("--data-dir"), std::string::npos) << said;
        EXPECT_EQ(readFile(lock), "1\n");  // left as it was
    }
}

// A run with sudo still open on the folder it made (root's, closed to the user): the user's start is told the folder
// is in use, and by which process, not that it may not open it.
TEST(DataFolderLock, AClosedFolderHeldByARunWithSudoIsInUse) {
    if (::geteuid() != 0) GTEST_SKIP() << "playing the user needs root";
    kit::TemporaryDataDir dir;
    const auto folder = dataFolderOthersMayReach(dir);
    fs::permissions(folder, fs::perms::owner_all);
    std::optional<DataFolderLock::Refusal> refusal;
    const auto held = DataFolderLock::acquire(folder, refusal);
    ASSERT_TRUE(held);
    const auto said = takenByAnotherProcess(folder, [] { return ::setgid(65534) == 0 && ::setuid(65534) == 0; });
    EXPECT_EQ(said, "Tinctura is already open|Tinctura is already open on this data folder. The data folder " +
                        folder.string() + " is in use by process " + std::to_string(::getpid()) +
                        ". Close that Tinctura first, or start this one with another --data-dir.");
}

// What a run with sudo leaves when it made the lock file: another user's file that no process holds, in the user's
// own folder. The user's next start takes its name (never opening it) and goes on, to tell which of their files that
// run took. Held by a process (an earlier version locks the file alone), or in another user's folder (a run with sudo
// on the user's folder), it is refused as it is, untouched.
TEST(DataFolderLock, AnotherUsersLockFileIsReplacedOnlyWhenStaleInTheUsersOwnFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files away to another user needs root";
    constexpr uid_t nobody = 65534;
    const auto asNobody = [] { return ::setgid(nobody) == 0 && ::setuid(nobody) == 0; };
    const struct {
        const char* what;
        uid_t lockOwner;
        bool held;
        bool takerIsNobody;
        bool taken;
    } cases[] = {
        {"root's, left by a run with sudo", 0, false, true, true},
        {"root's, held by an earlier version run with sudo", 0, true, true, false},
        {"the user's, met by a run with sudo", nobody, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto folder = dataFolderOthersMayReach(dir);
        ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
        const auto lock = folder / DataFolderLock::fileName;
        std::ofstream(lock) << "1\n";
        ASSERT_EQ(::chown(lock.c_str(), c.lockOwner, c.lockOwner), 0);
        fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
        const kit::FileDescriptor holder(c.held ? ::open(lock.c_str(), O_RDWR | O_CLOEXEC) : -1);
        if (c.held) {
            ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
        }

        const auto said = c.takerIsNobody ? takenByAnotherProcess(folder, asNobody) : takenByAnotherProcess(folder);
        struct stat st {};
        ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
        if (c.taken) {
            EXPECT_EQ(said, "held");
            EXPECT_EQ(st.st_uid, nobody);
            EXPECT_NE(readFile(lock), "1\n");
        } else {
            EXPECT_NE(said.find("its lock file is unsafe. The lock file " + lock.string() + " is owned by another user"),
                      std::string::npos) << said;
            EXPECT_EQ(st.st_uid, c.lockOwner);
            EXPECT_EQ(readFile(lock), "1\n");
        }
    }
}

// A data folder that cannot be made is told with the reason it could not be made (not that of opening the
// lock file in it afterwards), with the folder and what to do. Also as root: no case is a permission. A link
// that points nowhere, at the folder or above it, is told as such and where it points: nothing is made there.
TEST(DataFolderLock, AFolderThatCannotBeMadeIsToldWhy) {
    kit::TemporaryDataDir dir;
    kit::testing::ReadOnlyDisk readOnly(dir.path() / "ro");
    std::ofstream(dir.path() / "file") << "not a folder\n";
    fs::create_symlink(dir.path() / "unmounted", dir.path() / "dangling");
    struct Case {
        const char* what;
        fs::path folder;
        int error;
        std::string told;
        const char* remedy;
    };
    const auto nowhere = "the symbolic link " + (dir.path() / "dangling").string() + " points to " +
                         (dir.path() / "unmounted").string() + ", where nothing is";
    std::vector<Case> cases{
        {"a file where a folder should be", dir.path() / "file" / "sub", ENOTDIR, std::strerror(ENOTDIR), "--data-dir"},
        {"a dangling link at the folder", dir.path() / "dangling", ENOENT, nowhere, "Make the folder it points to"},
        {"a dangling link above the folder", dir.path() / "dangling" / "sub", ENOENT, nowhere, "remove the link"},
    };
    // Mounting needs root; elsewhere only the cases above run.
    if (readOnly.mounted())
        cases.push_back({"a read-only disk", dir.path() / "ro" / "sub", EROFS, std::strerror(EROFS),
                         "on a disk that can be written to"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<DataFolderLock::Refusal> refusal;
        EXPECT_FALSE(DataFolderLock::acquire(c.folder, refusal));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->title(), "Tinctura cannot use its data folder");
        EXPECT_EQ(refusal->summary(), "Tinctura cannot make its data folder.");
        EXPECT_EQ(refusal->error, c.error);
        const auto detail = refusal->detail();
        EXPECT_NE(detail.find(c.folder.string()), std::string::npos) << detail;
        EXPECT_NE(detail.find(c.told), std::string::npos) << detail;
        EXPECT_EQ(detail.find(std::strerror(ENOENT)), std::string::npos) << detail;
        EXPECT_EQ(detail.find(std::strerror(EEXIST)), std::string::npos) << detail;
        EXPECT_NE(detail.find(c.remedy), std::string::npos) << detail;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "unmounted"));
}
