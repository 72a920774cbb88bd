#include "kit/base/Files.h"
#include "kit/store/Defaults.h"
#include "kit/store/SqliteDatabase.h"
#include "kit/store/Paths.h"
#include "kit/store/FullDisk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& file) {
    struct stat s {};
    ::stat(file.c_str(), &s);
    return s.st_mode & 0777;
}

// Restores the process's umask when the test ends.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous); }
    mode_t previous;
};

TEST(Files, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirPermissions) {
    kit::TemporaryDataDir dir;
    const auto file = dir.path() / "settings.json";
    {
        UmaskScope mask(077);
        ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view("first")));
        EXPECT_EQ(modeOf(file), 0600u);
    }
    UmaskScope mask(022);
    ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view("second")));
    EXPECT_EQ(modeOf(file), 0600u);  // the user's choice stays
    fs::remove(file);
    ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view("third")));
    EXPECT_EQ(modeOf(file), 0644u);
}

TEST(Files, AFullDiskIsToldAsFullAndLeavesTheOldFile) {
    kit::TemporaryDataDir dir;
    kit::testing::FullDisk disk(dir.path() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    const auto file = disk.folder() / "export.txt";
    ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view("old")));
    disk.fill();
    std::string error;
    EXPECT_FALSE(kit::writeFileAtomically(file, std::string(64 << 10, 'x'), &error));
    EXPECT_TRUE(kit::isDiskFull(error)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.folder()), fs::directory_iterator()), 2);  // no leftovers
    EXPECT_EQ(fs::file_size(file), 3u);
    EXPECT_FALSE(kit::isDiskFull("cannot write x: Permission denied"));
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// All that comes through `fd` until the writer closes it.
std::string readAll(int fd) {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return got;
}

TEST(Files, APathGivenIsWrittenIntoWhateverStandsThereAndNothingTakesItsPlace) {
    kit::TemporaryDataDir dir;
    const std::string picture(200000, 'p'); // more than a pipe holds at once
    const auto type = [](const fs::path& p) { return fs::symlink_status(p).type(); };

    // A reader that waits, and a writer of the test's own that keeps it waiting until the write is over.
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reading = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ::fcntl(reading, F_SETFL, 0);
    const int holding = ::open(fifo.c_str(), O_WRONLY);
    auto fromFifo = std::async(std::launch::async, [&] { return readAll(reading); });
    EXPECT_TRUE(kit::writeFileAsGiven(fifo, picture));
    ::close(holding);
    EXPECT_EQ(fromFifo.get(), picture);
    EXPECT_EQ(type(fifo), fs::file_type::fifo);

    const auto socketFile = dir.path() / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketFile.native().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    auto fromSocket = std::async(std::launch::async, [&] {
        pollfd waiting{listener, POLLIN, 0}; // a socket replaced by a file is never connected to
        return ::poll(&waiting, 1, 60000) == 1 ? readAll(::accept(listener, nullptr, nullptr)) : std::string();
    });
    EXPECT_TRUE(kit::writeFileAsGiven(socketFile, picture));
    EXPECT_EQ(fromSocket.get(), picture);
    ::close(listener);
    EXPECT_EQ(type(socketFile), fs::file_type::socket);

    // A link such as /dev/stdout, to this process's end of a pipe.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const auto stream = dir.path() / "stream";
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), stream);
    auto fromPipe = std::async(std::launch::async, [&] { return readAll(ends[0]); });
    EXPECT_TRUE(kit::writeFileAsGiven(stream, picture));
    ::close(ends[1]);
    EXPECT_EQ(fromPipe.get(), picture);
    EXPECT_EQ(type(stream), fs::file_type::symlink);

    // A device node of the test's own, as /dev/null is one: making it needs root.
    const auto device = dir.path() / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        EXPECT_TRUE(kit::writeFileAsGiven(device, picture));
        EXPECT_EQ(type(device), fs::file_type::character);
    }
}

TEST(Files, APathGivenThatIsALinkToAFileReplacesThatFileWholeAndKeepsTheLink) {
    kit::TemporaryDataDir dir;
    const auto file = dir.path() / "chart.png", link = dir.path() / "latest.png";
    ASSERT_TRUE(kit::writeFileAtomically(file, std::string_view("old")));
    fs::permissions(file, fs::perms(0640), fs::perm_options::replace);
    fs::create_symlink("chart.png", link);
    EXPECT_TRUE(kit::writeFileAsGiven(link, std::string_view("new")));
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(modeOf(file), 0640u);

    // A link to nothing yet: the file is made where it points.
    const auto dangling = dir.path() / "next.png";
    fs::create_symlink("made.png", dangling);
    EXPECT_TRUE(kit::writeFileAsGiven(dangling, std::string_view("made")));
    EXPECT_EQ(contentOf(dir.path() / "made.png"), "made");
    EXPECT_TRUE(fs::is_symlink(dangling));

    // A folder is refused, and stays a folder.
    std::string error;
    EXPECT_FALSE(kit::writeFileAsGiven(dir.path(), std::string_view("x"), &error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir.path()));
}

} // namespace

// What the app keeps in its data folder is the user's alone, whatever the umask lets others read.
TEST(Files, TheDataFolderItsStoreAndItsSettingsAreTheUsersAlone) {
    kit::TemporaryDataDir dir;
    UmaskScope mask(022);
    const auto made = dir.path() / "new" / "tinctura";
    ASSERT_TRUE(kit::makePrivateFolder(made));
    EXPECT_EQ(modeOf(made), 0700u);
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
    ASSERT_TRUE(kit::makePrivateFolder(dir.path()));
    EXPECT_EQ(modeOf(dir.path()), 0700u);  // one made before is tightened too
    EXPECT_FALSE(kit::makePrivateFolder(""));

    std::optional<kit::sqlite::Error> error;
    const auto store = dir.path() / "DataModel.sqlite";
    ASSERT_TRUE(kit::sqlite::Database::open(store.string(), error));
    EXPECT_EQ(modeOf(store), 0600u);

    kit::Defaults::standard().set(true, "key");
    ASSERT_TRUE(fs::exists(dir.path() / "defaults.json"));
    EXPECT_EQ(modeOf(dir.path() / "defaults.json"), 0600u);
}
