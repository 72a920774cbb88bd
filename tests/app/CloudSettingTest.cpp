// A cloud.conf that holds no connection the user wrote (what a crash or a full disk leaves: NUL bytes, other
// control characters, blanks around them) is not used: the app connects to no server at all, not even the one
// libpq falls back to for a string that names none, keeps the cloud copy of the saved colours in the local
// stand-in, and says why, as for any other cloud.conf it cannot use: on standard error, and in the window.
#include "AppFixture.h"
#include "CloudLaunch.h"
#include "CloudOtherMachine.h"

#include "app/storage/SaveHelpers.h"
#include "kit/base/Console.h"
#include "kit/store/InChild.h"
#include "kit/store/ObjectStore.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// Where libpq connects when a connection string names no server: here a socket of the test's own, through
// the PG variables, which only counts who knocks.
class FallbackServer {
public:
    FallbackServer() {
        char pattern[] = "/tmp/tinctura-fallback-XXXXXX";
        dir_ = mkdtemp(pattern);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (dir_ / ".s.PGSQL.5432").c_str());
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0;
        for (const auto& [name, value] : {std::pair{"PGHOST", dir_.string()}, {"PGPORT", std::string("5432")},
                                          {"PGCONNECT_TIMEOUT", std::string("2")}}) {
            const char* before = std::getenv(name);
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    ~FallbackServer() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
        if (fd_ >= 0) ::close(fd_);
        fs::remove_all(dir_);
    }
    bool listening() const { return listening_; }
    // Whether a connection was made to it since the last look.
    bool knockedOn() {
        bool knocked = false;
        for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(client);
            knocked = true;
        }
        return knocked;
    }

private:
    fs::path dir_;
    int fd_ = -1;
    bool listening_ = false;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct CloudSetting : AppFixture {
    void TearDown() override {
        AppFixture::TearDown();
        unsetenv(kit::CloudConfiguration::environmentVariable);
    }
};

TEST_F(CloudSetting, AFileThatHoldsNoConnectionTheUserWroteConnectsToNoServerAndIsTold) {
    FallbackServer fallback;
    ASSERT_TRUE(fallback.listening());
    const std::string comment = "# The cloud database server (a libpq connection string)\n";
    const struct {
        const char* what;
        std::string bytes;
    } contents[] = {
        {"NUL bytes alone", std::string(4096, '\0')},
        {"NUL bytes after the comment line", comment + std::string(64, '\0') + "\n"},
        {"a connection string cut short by NUL bytes", comment + "host=db.exa" + std::string(16, '\0')},
        {"other control characters", "\x1b[31m\x07\b\x7f\n"},
        {"blanks around control characters", " \t\x01 \x0b\x0c \r\n"},
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(content.what);
        kit::TemporaryDataDir folder;
        fs::create_directories(kit::CloudConfiguration::file().parent_path());
        std::ofstream(kit::CloudConfiguration::file(), std::ios::binary) << content.bytes;
        kit::ConsoleCapture console;
        appDelegate = launchWithCloud("");
        auto& context = *appDelegate->persistentContainer().viewContext();
        loop.advance(2);
        app::saveSingleColor(kit::Color::redColor());
        settle(context);

        EXPECT_TRUE(console.contains("Cloud storage setting in " + kit::CloudConfiguration::file().string() +
                                     " not used: it holds control characters (NUL bytes, say), which no "
                                     "connection string does"))
            << ::testing::PrintToString(console.lines());
        EXPECT_FALSE(fallback.knockedOn());
        // The colour went to the stand-in.
        EXPECT_TRUE(fs::exists(folder.path() / "CloudDatabase.sqlite"));
        for (const auto& entity : context.store()->model().entities)
            EXPECT_TRUE(context.store()->rowsToExport(entity).empty());
        EXPECT_EQ(fs::file_size(kit::CloudConfiguration::file()), content.bytes.size());  // left as it is
        app::setDelegate(nullptr);
        appDelegate.reset();
    }
}

// Started from a menu, nobody reads standard error: a cloud storage setting that is not used is told in the window
// as the app starts, naming the file, why and what to do, while the saved colours stay here. Run as an ordinary
// user, for whom a file of root's is closed.
TEST_F(CloudSetting, ACloudSettingThatIsNotUsedIsToldInTheWindowAtLaunch) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    const auto data = kit::testing::ordinaryUsersFolder(dir.path());
    ASSERT_FALSE(data.empty());
    const auto file = (data / "cloud.conf").string();
    const std::string remedy = ". Write your server's connection string in it (or start Tinctura with --cloud and the "
                               "string) and restart Tinctura. Until then your saved colors stay on this computer.";
    const struct {
        const char* what;
        std::string bytes;
        uid_t owner;
        bool cloudStorage;
        std::string told;
        std::string afterLibpq;  // when the told text goes on with libpq's own words, what follows them
    } cases[] = {
        {"NUL bytes", std::string(4096, '\0'), kit::testing::ordinaryUser, true,
         "Cloud storage reaches no server: the file " + file + " is not used, as it holds control characters (NUL "
         "bytes, say), which no connection string does" + remedy, ""},
        {"a line that is no connection string", "# my server\nthe office server\n", kit::testing::ordinaryUser, true,
         "Cloud storage reaches no server: the file " + file + " is not used, as it is not a valid connection "
         "string: ", remedy},
        {"another user's", "host=db.example.org\n", 0, true,
         "Cloud storage reaches no server: the file " + file + " cannot be opened, as it belongs to another user. Make "
         "it yours again (for example with sudo chown -h nobody " + file + ") and restart Tinctura. Until then your "
         "saved colors stay on this computer.", ""},
        {"NUL bytes with cloud storage off", std::string(16, '\0'), kit::testing::ordinaryUser, false, "no notice", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        const auto told = kit::testing::runAsOrdinaryUser([&] {
            kit::ConsoleCapture quiet;
            kit::Paths::setDataDir(data);
            kit::Defaults::standard().set(c.cloudStorage, "CLOUD_STORAGE");
            const auto delegate = startOn(data);
            delegate->didFinishLaunching();
            kit::RunLoop::main().drainMainQueue();  // the first screen shows
            return app::Alerts::shared().lastToastText().value_or("no notice");
        }, 60);
        if (c.afterLibpq.empty()) {
            EXPECT_EQ(told, c.told);
        } else {
            EXPECT_TRUE(told.starts_with(c.told) && told.ends_with(c.afterLibpq) &&
                        told.size() > c.told.size() + c.afterLibpq.size()) << told;
        }
        EXPECT_EQ(fs::file_size(file), c.bytes.size());  // left as it is
    }
}

} // namespace
