/*
 * Tests the settings store, which keeps key/value settings in memory and writes the whole set
 * through to a JSON file after each change. TemporaryDataDir points the Paths folders at a fresh
 * folder for its lifetime, and Defaults::standard() follows that folder, so each test starts from
 * an empty store. The tests cover reading values across types, registered defaults that stay in
 * memory, unreadable files moved aside, text that is not UTF-8, size and nesting limits on
 * writing, and files the user may not open. The last two tests run the store in a forked child as
 * an ordinary user, with a time limit, through InChild.h. ConsoleCapture collects what the store
 * prints, so each problem can be checked to be reported once.
 */
#include "kit/store/Defaults.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "kit/base/Console.h"
#include "kit/store/InChild.h"
#include "kit/store/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

using kit::Defaults;
namespace fs = std::filesystem;

namespace {
// Reads the whole file through its stream buffer, so line ends and indentation stay as written for
// the pretty-print check.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Throws if the text is not JSON, which fails the calling test with an exception rather than a
// plain mismatch.
nlohmann::json readJson(const fs::path& p) { return nlohmann::json::parse(readFile(p)); }
} // namespace

TEST(Paths, DataDirPutsEverythingInOneFolderAndRestores) {
    // Taken before the temporary folder exists, so the restore check after the block compares
    // against the folder the process normally uses.
    fs::path before = kit::Paths::configDir();
    {
        kit::TemporaryDataDir dir;
        // Inside the scope the data and config folders are one and the same temporary folder, and
        // pictures go in a subfolder of it.
        EXPECT_EQ(kit::Paths::dataDir(), dir.path());
        EXPECT_EQ(kit::Paths::configDir(), dir.path());
        EXPECT_EQ(kit::Paths::picturesDir(), dir.path() / "Pictures");
        EXPECT_TRUE(fs::is_directory(dir.path()));
    }
    EXPECT_EQ(kit::Paths::configDir(), before);
    // Checks the name of the normal config folder, not its full path, so the test does not depend
    // on the home folder.
    EXPECT_EQ(before.filename(), "tinctura");
}

TEST(Defaults, CoercesBetweenTypesLikeThePlatform) {
    kit::TemporaryDataDir dir;
    auto& d = Defaults::standard();
    // Every value goes through the single file of this temporary folder, because standard()
    // follows the data folder.
    d.set(true, "bool");
    d.set(0, "zero");
    d.set(5, "int");
    d.set(-2.9, "double");
    d.set("42abc", "numText");
    d.set("yes", "yesText");
    d.set(std::vector<std::string>{"a", "b"}, "array");

    struct Case {
        const char* key;
        bool b;
        std::int64_t i;
        double d;
        std::optional<std::string> s;
    };
    // Each key is read back as bool, int64, double and optional string. Examples: -2.9 truncates
    // toward zero to -2; "42abc" reads its leading digits as 42; "yes" is true as a bool but 0 as
    // a number; an array or a missing key gives false, 0 and no string.
    const Case cases[] = {
        {"bool", true, 1, 1.0, "1"},
        {"zero", false, 0, 0.0, "0"},
        {"int", true, 5, 5.0, "5"},
        {"double", true, -2, -2.9, "-2.9"},
        {"numText", true, 42, 42.0, "42abc"},
        {"yesText", true, 0, 0.0, "yes"},
        {"array", false, 0, 0.0, std::nullopt},
        {"missing", false, 0, 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d.boolean(c.key), c.b);
        EXPECT_EQ(d.integer(c.key), c.i);
        EXPECT_DOUBLE_EQ(d.doubleValue(c.key), c.d);
        EXPECT_EQ(d.string(c.key), c.s);
    }
    // Only a real array is returned as a string list; a number is not turned into a list.
    EXPECT_EQ(d.stringArray("array"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(d.stringArray("int"));
    EXPECT_FALSE(d.object("missing"));
    EXPECT_FALSE(d.hasValue("missing"));
    // 1e300 is far past the int64 range, so integer() clamps to the largest int64 rather than
    // overflowing.
    d.set(1e300, "huge");
    EXPECT_EQ(d.integer("huge"), std::numeric_limits<std::int64_t>::max());
}

TEST(Defaults, WritesThroughAtEveryChangeAndRegisteredValuesStayInMemory) {
    kit::TemporaryDataDir dir;
    auto& d = Defaults::standard();
    const fs::path file = dir.path() / "defaults.json";
    // Registered values are fallbacks held in memory: they answer reads but are never part of the
    // file.
    d.registerDefaults({{"COLOR_FORMAT", 2}, {"SOUND", true}});
    EXPECT_EQ(d.integer("COLOR_FORMAT"), 2);
    EXPECT_FALSE(fs::exists(file)); // registering writes nothing

    // The first explicit set creates the file, holding only the keys that were set.
    d.set(1, "LAUNCHES");
    EXPECT_EQ(readJson(file), (nlohmann::json{{"LAUNCHES", 1}}));
    d.set(0, "COLOR_FORMAT"); // an explicit value wins over the registered one
    EXPECT_EQ(d.integer("COLOR_FORMAT"), 0);
    EXPECT_EQ(readJson(file), (nlohmann::json{{"LAUNCHES", 1}, {"COLOR_FORMAT", 0}}));
    // Removing the explicit value drops the key from the file, and reads fall back to the
    // registered 2.
    d.remove("COLOR_FORMAT"); // removing shows the registered value again
    EXPECT_EQ(d.integer("COLOR_FORMAT"), 2);
    EXPECT_EQ(readJson(file), (nlohmann::json{{"LAUNCHES", 1}}));
    // The file is indented by four spaces, so a key at the top level appears after a newline and
    // four spaces.
    EXPECT_NE(readFile(file).find("\n    \"LAUNCHES\": 1"), std::string::npos); // pretty printed

    // No temporary files are left beside it, and a fresh store reads the same values back.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A second instance on the same file sees only what was written; SOUND was registered on the
    // other instance only.
    Defaults again(file);
    EXPECT_EQ(again.integer("LAUNCHES"), 1);
    EXPECT_FALSE(again.hasValue("SOUND"));
}

TEST(Defaults, DataDirChangeReopensWithNothingRegistered) {
    {
        kit::TemporaryDataDir dir;
        // Both the registration and the set are made on the store that belongs to the first
        // temporary folder.
        Defaults::standard().registerDefaults({{"A", 1}});
        Defaults::standard().set(true, "B");
    }
    kit::TemporaryDataDir other;
    // Once the folder changes, standard() reopens on the new folder's file: neither the registered
    // A nor the stored B carries over.
    EXPECT_FALSE(Defaults::standard().hasValue("A"));
    EXPECT_FALSE(Defaults::standard().hasValue("B"));
    EXPECT_EQ(Defaults::standard().file(), other.path() / "defaults.json");
}

// Five contents go through the same file in turn: a truncated object, a top-level array, 10,000
// nested arrays, a 5 MiB string (5 << 20 = 5,242,880 bytes), and a small value nested three arrays
// deep.
TEST(Defaults, UnreadableFileIsMovedAsideReportedOnceAndKept) {
    kit::TemporaryDataDir dir;
    const fs::path file = dir.path() / "defaults.json";
    // Over-deep and over-large files are unreadable too: building them would fill the disk or the stack.
    const std::string deep = "{\"A\": " + std::string(10'000, '[') + std::string(10'000, ']') + "}";
    const std::string large = "{\"A\": \"" + std::string(5 << 20, 'x') + "\"}";
    // Valid and small, but deeper than settings ever nest: rewritten indented it would multiply.
    const std::string nested = "{\"A\": [[[1, 2]]]}";
    // The folder is shared across iterations, so set-aside files from earlier contents stay; the
    // count below therefore matches on content, not only on name.
    for (const std::string& content : {std::string("{\"A\": 1,"), std::string("[1, 2]"), deep, large, nested}) {
        SCOPED_TRACE(content.substr(0, 40));
        std::ofstream(file) << content;
        kit::ConsoleCapture console;
        Defaults d(file);
        // The unreadable content is not used: A reads as 0 until it is set.
        EXPECT_EQ(d.integer("A"), 0);
        d.set(3, "A");
        d.set(4, "A");
        // One report covers the load, and the two sets after it print nothing more.
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_TRUE(console.contains("moved it to"));
        // After the move the file is rewritten from memory, so it holds only the last value set.
        EXPECT_EQ(readJson(file), (nlohmann::json{{"A", 4}}));
        int asideWithContent = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("defaults.json.corrupt-") && readFile(e.path()) == content)
                ++asideWithContent;
        EXPECT_EQ(asideWithContent, 1);
    }
}

// Bytes that are not valid UTF-8 are replaced when stored, in plain strings, in string lists and
// in strings inside objects, so the JSON writer never sees them.
TEST(Defaults, TextThatIsNotUtf8IsStoredWithReplacementCharactersAndNeverThrows) {
    kit::TemporaryDataDir dir;
    const fs::path file = dir.path() / "defaults.json";
    {
        Defaults d(file);
        d.set(std::string_view("ok\xff\xfe end"), "text");
        d.set(std::vector<std::string>{"\xc3", "fine"}, "list");
        d.setObject(nlohmann::json{{"inner", "\x80"}}, "object");
        // Each of the two invalid bytes 0xff and 0xfe becomes one U+FFFD; the lone lead byte 0xc3
        // in the list becomes one as well.
        EXPECT_EQ(d.string("text"), "ok\uFFFD\uFFFD end");
        EXPECT_EQ(d.stringArray("list"), (std::vector<std::string>{"\uFFFD", "fine"}));
    }
    // The replaced text is what reaches the file, since a fresh instance reads the same strings
    // back.
    Defaults reloaded(file);
    EXPECT_EQ(reloaded.string("text"), "ok\uFFFD\uFFFD end");
    EXPECT_EQ(reloaded.object("object"), (nlohmann::json{{"inner", "\uFFFD"}}));
}

TEST(Defaults, NeverWritesAFileTheLoaderWouldRefuse) {
    kit::TemporaryDataDir dir;
    const fs::path file = dir.path() / "defaults.json";
    kit::ConsoleCapture console;
    {
        Defaults d(file);
        // 3 << 20 is 3,145,728 bytes, under the 4 << 20 (4,194,304) byte limit, so this value is
        // written.
        d.set(std::string(3 << 20, 'x'), "big");
        d.set(std::string(1 << 20, 'y'), "more");  // would pass the limit: the file keeps "big" alone
        // Replacing the 1 MiB value with another still passes the limit, so the file keeps holding
        // big alone.
        d.set(std::string(1 << 20, 'z'), "more");
        EXPECT_EQ(d.string("more")->front(), 'z');  // still there until the end of the run
        // A value three arrays deep is refused even in memory, unlike an oversized value, which
        // stays until the end of the run.
        d.setObject(nlohmann::json::parse("[[[1]]]"), "deep");  // deeper than settings nest: not kept
        EXPECT_FALSE(d.hasValue("deep"));
    }
    EXPECT_LE(fs::file_size(file), 4u << 20);
    // The size limit was passed twice but is reported once; the nesting gets its own line.
    EXPECT_EQ(console.lines().size(), 2u);  // one line for the size, one for the nesting
    EXPECT_TRUE(console.contains("larger than 4 MB"));
    Defaults reloaded(file);
    EXPECT_EQ(reloaded.string("big")->size(), 3u << 20);
    EXPECT_FALSE(reloaded.hasValue("more"));
    // Writing leaves no temporary file beside the settings file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Defaults, UnwritableFolderIsReportedOnceAndValuesStayInMemory) {
    kit::TemporaryDataDir dir;
    const fs::path blocked = dir.path() / "blocked";
    // A plain file where the folder should be makes every write under it fail.
    std::ofstream(blocked) << "a file where a folder should be";
    kit::ConsoleCapture console;
    Defaults d(blocked / "defaults.json");
    d.set(1, "A");
    d.set(2, "A");
    EXPECT_EQ(d.integer("A"), 2);
    // Two failed writes, one report; the value is still served from memory.
    EXPECT_EQ(console.lines().size(), 1u);
    EXPECT_TRUE(console.contains("cannot save"));
}

// A settings file that is a link to a file of root's elsewhere (a symbolic one, or a hard one as a backup made with
// cp -al leaves), which the user may not open: told as what stands there, with what to do and no command, since
// handing it over or changing its mode would reach the file outside; and it is never written through.
TEST(Defaults, ALinkToAFileTheUserMayNotOpenIsToldAsOneAndNeverNamedInTheCommand) {
    // Making a file belong to root and then acting as another user needs the test to start as
    // root.
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    struct Case {
        const char* what;
        void (*make)(const fs::path& outside, const fs::path& file);
        std::string why, whatToDo;
    };
    kit::TemporaryDataDir dir;
    // The data folder belongs to the ordinary user, so only the file reached through the link is
    // out of their reach.
    const auto data = kit::testing::ordinaryUsersFolder(dir.path());
    ASSERT_FALSE(data.empty());
    const auto outside = dir.path() / "root's settings";
    const auto file = data / "defaults.json";
    const Case cases[] = {
        {"a symbolic link", [](const fs::path& to, const fs::path& at) { fs::create_symlink(to, at); },
         "it is a symbolic link to " + outside.string() + ", a file of another user's",
         "Point the link at a file of yours, or remove it, and restart Tinctura."},
        {"a hard link", [](const fs::path& to, const fs::path& at) { fs::create_hard_link(to, at); },
         "it is one of 2 names of a file of another user's",
         "Remove this name and restart Tinctura: the file stays as it is at its other names."},
    };
    const std::string saved = "{\"A\": 5}\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(outside) << saved;
        // Mode 0600 on a file of root's keeps the ordinary user from opening it.
        fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        c.make(outside, file);
        // Runs in a child process as the ordinary user, ended after 60 s, and returns the text the
        // store gives for the file it closed, or "not closed".
        const auto told = kit::testing::runAsOrdinaryUser([&] {
            Defaults d(file);
            d.set(3, "A");
            const auto& closed = d.closedFile();
            return closed ? kit::closedFilesOf(*closed).text() : std::string("not closed");
        }, 60);
        EXPECT_EQ(told, "the file " + file.string() + " cannot be opened, as " + c.why + ". " + c.whatToDo);
        // The file behind the link must still be root's, with mode 0600 and its first content:
        // neither the set nor any message changed it.
        struct stat st {};
        ASSERT_EQ(::stat(outside.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(readFile(outside), saved);
        // Both names go, so the next case makes its own link to a fresh file.
        fs::remove(file);
        fs::remove(outside);
    }
}

// A settings file the user may not open (another user's, as a run as root leaves it, or the user's own without its
// read bit) is no damaged file: it stays at its name as it was, never written, the values of this run come from the
// defaults and stay in memory, and once the user can open it again its settings are back. Run as an ordinary user.
TEST(Defaults, AFileTheUserMayNotOpenIsLeftAsItIsAndNeverWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    using kit::testing::ordinaryUser;
    struct Case {
        const char* what;
        uid_t owner;
        fs::perms mode;
        bool othersFile;
    };
    // Two cases: a root file with mode 0600, and the user's own file with no permission bits at
    // all.
    for (const auto& c : {Case{"another user's", 0, fs::perms::owner_read | fs::perms::owner_write, true},
                          Case{"the user's, mode 000", ordinaryUser, fs::perms::none, false}}) {
        SCOPED_TRACE(c.what);
        kit::TemporaryDataDir dir;
        const auto data = kit::testing::ordinaryUsersFolder(dir.path());
        ASSERT_FALSE(data.empty());
        const auto file = data / "defaults.json";
        const std::string saved = "{\"A\": 5}\n";
        std::ofstream(file) << saved;
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
        fs::permissions(file, c.mode);

        // A is read before any set, so the 0 shows the unopenable file supplied nothing; the two
        // sets after it must add no second console line.
        const auto said = kit::testing::runAsOrdinaryUser([&] {
            kit::ConsoleCapture console;
            Defaults d(file);
            const auto closed = d.closedFile();
            std::string out = std::to_string(d.integer("A")) + "|" + (closed ? closed->path : "not closed") + "|" +
                              (closed && closed->othersFile ? "another's" : "the user's");
            d.set(3, "A");
            d.set(true, "B");
            return out + "|" + std::to_string(d.integer("A")) + "|" + console.lines().front() + "|" +
                   std::to_string(console.lines().size());
        }, 60);
        EXPECT_EQ(said, "0|" + file.string() + "|" + (c.othersFile ? "another's" : "the user's") +
                            "|3|Defaults: cannot read " + file.string() +
                            " (it cannot be opened (Permission denied), as " +
                            (c.othersFile ? "it belongs to another user"
                                          : "its permissions do not let you read and write it") +
                            "); it was left as it is: the defaults are used, and changes are not saved to it|1");
        struct stat st {};
        // lstat checks the name itself, so the owner and mode shown are those of the file at that
        // name, unchanged.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(c.mode));
        EXPECT_EQ(readFile(file), saved);
        // A single entry in the folder: nothing was moved aside or written beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);

        // With ownership and read/write bits given back, a fresh store reads the saved 5 and
        // reports no closed file.
        ASSERT_EQ(::chown(file.c_str(), ordinaryUser, ordinaryUser), 0);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(kit::testing::runAsOrdinaryUser([&] {
            Defaults d(file);
            return std::to_string(d.integer("A")) + (d.closedFile() ? " closed" : "");
        }, 60), "5");
    }
}
