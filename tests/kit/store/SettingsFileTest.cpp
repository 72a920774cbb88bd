// What stands at a settings file's name in the data folder: only a regular file, or a link to one, is read;
// anything else is never waited on. The settings go on from the defaults with the thing set aside, and a cloud
// setting is not used, each with a line that says why.
#include "kit/store/CloudConfiguration.h"
#include "kit/store/Defaults.h"
#include "kit/store/SettingsFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "kit/base/Console.h"
#include "kit/store/InChild.h"
#include "kit/store/Paths.h"

namespace {
namespace fs = std::filesystem;

// Each line gets its own trailing newline, so the count of '\n' in the result equals the number of
// lines printed.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// Reads the whole file through the stream buffer, so the JSON written by a save can be parsed as
// one string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binds a Unix-domain socket to the path so that a socket entry appears at that name; the entry
// stays in the folder after the descriptor is closed.
void makeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, hence a strict less-than before strcpy.
    ASSERT_LT(at.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, at.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// One thing that is not a regular file: make builds it at the settings name (a link kind puts its
// target at elsewhere), told is the reason the message must give, and kept is the type that must
// end up at the set-aside name.
struct Kind {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& elsewhere)> make;
    const char* told;
    fs::file_type kept;  // what stands at the name set aside
};

// For the two link kinds, kept is symlink while told names the target's kind: the reason is judged
// through the link, but the link itself is what gets moved aside.
std::vector<Kind> kinds() {
    return {
        {"named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is a named pipe", fs::file_type::fifo},
        {"link to a named pipe", [](const fs::path& at, const fs::path& elsewhere) {
             // The pipe is made at the other name so that the settings name holds only a link to
             // it.
             ASSERT_EQ(::mkfifo(elsewhere.c_str(), 0600), 0);
             fs::create_symlink(elsewhere, at);
         }, "it is a named pipe", fs::file_type::symlink},
        {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "it is a folder",
         fs::file_type::directory},
        {"socket", [](const fs::path& at, const fs::path&) { makeSocket(at); },
         "it is not a file (a device or a socket)", fs::file_type::socket},
        {"link to a device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
         "it is not a file (a device or a socket)", fs::file_type::symlink},
    };
}

// Each kind is put in place twice in the same folder, first as the defaults file and then as the
// cloud setting file, and the two are treated differently.
TEST(SettingsFile, WhatIsNoRegularFileIsNeverWaitedOnAndIsSetAsideOrNotUsed) {
    // With the variable unset, only the file at the data folder can supply a cloud setting.
    unsetenv(kit::CloudConfiguration::environmentVariable);
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        kit::TemporaryDataDir dir;
        const auto settings = dir.path() / "defaults.json";
        kind.make(settings, dir.path() / "elsewhere-settings");
        const auto said = kit::testing::runInChild([&] {
            kit::ConsoleCapture console;
            // Constructing Defaults finds the bad thing at the name; the set afterwards must save
            // a fresh regular file holding only the new key.
            kit::Defaults defaults(settings);
            defaults.set(7, "A");
            return joined(console.lines());
        }, 10);
        // rfind from position 0 returning 0 means the output starts with this text; the name after
        // ".corrupt-" varies, so only its fixed start is matched.
        EXPECT_EQ(said.rfind("Defaults: cannot read " + settings.string() + " (" + kind.told + "); moved it to " +
                                 settings.string() + ".corrupt-", 0),
                  0u)
            << said;
        // Exactly one newline: the problem is reported once, not again when the save runs.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings)));
        EXPECT_EQ(nlohmann::json::parse(readFile(settings)), (nlohmann::json{{"A", 7}}));
        // Counts set-aside entries whose own type, not followed through links, is the expected
        // one; a count of 1 means the original thing was renamed, not copied or followed.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            kept += entry.path().filename().string().starts_with("defaults.json.corrupt-") &&
                    fs::symlink_status(entry.path()).type() == kind.kept;
        EXPECT_EQ(kept, 1);

        const auto cloud = dir.path() / "cloud.conf";
        kind.make(cloud, dir.path() / "elsewhere-cloud");
        const auto configured = kit::testing::runInChild([] {
            std::string problem;
            const auto server = kit::CloudConfiguration::connectionString(&problem);
            // The result, or "none" when there is none, and the reason are joined with "|" so both
            // are checked in one comparison.
            return server.value_or("none") + "|" + problem;
        }, 10);
        EXPECT_EQ(configured, "none|Cloud storage setting in " + cloud.string() + " not used: " + kind.told);
        // The cloud setting thing is only refused, never moved, unlike the defaults file.
        EXPECT_EQ(fs::symlink_status(cloud).type(), kind.kept);  // left as it is
    }
    // The link target outside the folder must still be the character device after all the kinds
    // have run.
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// Users keep settings files with their others and link them in: read through, as before.
TEST(SettingsFile, ALinkToARegularFileIsReadThrough) {
    unsetenv(kit::CloudConfiguration::environmentVariable);
    kit::TemporaryDataDir dir;
    const auto kept = dir.path() / "dotfiles";
    fs::create_directories(kept);
    // Written inside a subfolder so that defaults.json is only a link to it.
    std::ofstream(kept / "tinctura.json") << R"({"A": 5})";
    fs::create_symlink(kept / "tinctura.json", dir.path() / "defaults.json");
    EXPECT_EQ(kit::Defaults(dir.path() / "defaults.json").integer("A"), 5);

    const std::string server = "postgresql://anna@db.example.org/anna?sslmode=verify-full";
    // The comment line and the trailing newline must not appear in the connection string that
    // comes back.
    std::ofstream(kept / "cloud.conf") << "# the server\n" << server << "\n";
    fs::create_symlink(kept / "cloud.conf", kit::CloudConfiguration::file());
    std::string problem;
    // The problem text is printed only when the comparison fails.
    EXPECT_EQ(kit::CloudConfiguration::connectionString(&problem), server) << problem;
}

// A file is read whole whatever its size up to the limit, in as many reads as it takes, and refused past it.
TEST(SettingsFile, ReadsAFileOfAnySizeUpToTheLimitAndRefusesALargerOne) {
    kit::TemporaryDataDir dir;
    const auto file = dir.path() / "settings";
    // 20 << 10 is 20480 bytes, the size the refusal message calls 20 KB.
    constexpr std::size_t limit = 20 << 10;
    // Covers empty and one byte, the sizes at and just past 4096 and just past twice it, one
    // under, at and one over the limit, and far over it.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{4097},
                                   std::size_t{8194}, limit - 1, limit, limit + 1, 3 * limit}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // (i * 7) % 26 gives a in position 0, h in 1, o in 2, so content that came back out of
        // order would not compare equal.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
        // Binary mode writes the bytes unchanged, and each pass truncates the previous content.
        std::ofstream(file, std::ios::binary) << bytes;
        std::string problem;
        const auto read = kit::readSettingsFile(file, limit, problem);
        if (size <= limit) {
            EXPECT_EQ(read, bytes);
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_EQ(problem, "it is larger than 20 KB");
        }
    }
}

// A pipe put at the name while the app runs is replaced by the next save, never opened.
TEST(SettingsFile, ASaveNeverWritesThroughAPipe) {
    kit::TemporaryDataDir dir;
    const auto settings = dir.path() / "defaults.json";
    const auto said = kit::testing::runInChild([&] {
        // Defaults is built before the pipe exists, so the load sees no file and the pipe appears
        // only between load and save.
        kit::Defaults defaults(settings);
        // A failed mkfifo gives a different answer, so the expectation below fails instead of
        // passing vacuously.
        if (::mkfifo(settings.c_str(), 0600) != 0) return std::string("no pipe");
        defaults.set(3, "A");
        return std::string("saved");
    }, 10);
    EXPECT_EQ(said, "saved");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings)));
    EXPECT_EQ(nlohmann::json::parse(readFile(settings)), (nlohmann::json{{"A", 3}}));
}

} // namespace
