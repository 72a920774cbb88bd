#include "AppFixture.h"
#include "NoticeCommand.h"

#include "app/SavedData.h"
#include "app/storage/StoreNotices.h"
#include "kit/store/Defaults.h"
#include "kit/store/InChild.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using app::ColorNameFormat;
using tools::ColorMixingMode;
using SettingsTest = AppFixture;

TEST_F(SettingsTest, CleanInstallLoadsTheRegisteredDefaultsAndAnExplicitValueWins) {
    auto data = app::loadSavedData();
    EXPECT_TRUE(data.isAdjustableSchemas);
    EXPECT_FALSE(data.isNonDigitalCcw || data.icloudStorage || data.disablePolls || data.tryItWasShown);
    EXPECT_EQ(data.lastColorMixingMode(), ColorMixingMode::rgb);
    EXPECT_EQ(data.colorNameFormat, ColorNameFormat::HtmlCss);
    kit::Defaults::standard().set(false, "IS_ADJUSTABLE_SCHEMAS");
    kit::Defaults::standard().set(true, "NON_DIGITAL_CCW");
    data = app::loadSavedData();
    EXPECT_FALSE(data.isAdjustableSchemas);
    EXPECT_TRUE(data.isNonDigitalCcw);
}

TEST_F(SettingsTest, EachKeyLoadsIntoItsFieldWithFallbacksForUnknownIntegers) {
    struct Case {
        const char* key;
        int stored;
        ColorNameFormat name;
        ColorMixingMode mode;
    };
    for (auto c : {Case{"COLOR_NAME_FORMAT", 1, ColorNameFormat::wikipedia, ColorMixingMode::rgb},
                   Case{"COLOR_NAME_FORMAT", 2, ColorNameFormat::oilPaint, ColorMixingMode::rgb},
                   Case{"COLOR_NAME_FORMAT", 7, ColorNameFormat::HtmlCss, ColorMixingMode::rgb},
                   Case{"LAST_COLOR_MIXING_MODE", 1, ColorNameFormat::HtmlCss, ColorMixingMode::cmyk},
                   Case{"LAST_COLOR_MIXING_MODE", 2, ColorNameFormat::HtmlCss, ColorMixingMode::ryb},
                   Case{"LAST_COLOR_MIXING_MODE", -1, ColorNameFormat::HtmlCss, ColorMixingMode::rgb}}) {
        kit::Defaults::standard().remove("COLOR_NAME_FORMAT");
        kit::Defaults::standard().remove("LAST_COLOR_MIXING_MODE");
        kit::Defaults::standard().set(c.stored, c.key);
        auto data = app::loadSavedData();
        EXPECT_EQ(data.colorNameFormat, c.name) << c.key << " " << c.stored;
        EXPECT_EQ(data.lastColorMixingMode(), c.mode) << c.key << " " << c.stored;
    }
    for (const char* key : {"CLOUD_STORAGE", "DISALBE_POLLS", "SHOW_TRY_IT"}) kit::Defaults::standard().set(true, key);
    auto data = app::loadSavedData();
    EXPECT_TRUE(data.icloudStorage && data.disablePolls && data.tryItWasShown);
}

TEST_F(SettingsTest, WritersStoreTheirKeysAtOnce) {
    app::SavedData data;
    data.setLastColorMixingMode(ColorMixingMode::ryb);
    EXPECT_EQ(kit::Defaults::standard().integer("LAST_COLOR_MIXING_MODE"), 2);
    for (auto [given, stored] : {std::pair{9, 0}, {-1, 0}, {8, 8}, {3, 3}}) {
        app::setColorFormat(given);
        EXPECT_EQ(kit::Defaults::standard().integer("COLOR_FORMAT"), stored);
        EXPECT_EQ(appDelegate->outputMode, stored);
    }
    EXPECT_EQ(app::colorFormatTitles().size(), 9u);
    EXPECT_EQ(app::colorFormatTitles()[7], "HSB(0-360)");
    EXPECT_EQ(app::rawValue(ColorNameFormat::oilPaint), "Oil Paint");
    EXPECT_EQ(app::colorNameFormatFromRaw("Wikipedia"), ColorNameFormat::wikipedia);
    EXPECT_EQ(app::colorNameFormatFromRaw("wikipedia"), std::nullopt);
}

// The settings file of another user's (a run as root on the user's folder leaves it so): the start tells in the
// window which file, why and the command that gives it back, runs on the defaults, and leaves the file as it is; once
// the command has run, the next start has the settings it holds, and saves them. Run as an ordinary user, in a folder
// whose name the command must quote.
TEST_F(SettingsTest, ASettingsFileTheUserMayNotOpenIsToldInTheWindowWithItsCommandAndKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root (the test then runs as nobody)";
    using kit::testing::ordinaryUser;
    namespace fs = std::filesystem;
    const auto parent = dir.path() / "Anna's settings";
    fs::create_directories(parent);
    const auto data = kit::testing::ordinaryUsersFolder(parent);
    ASSERT_FALSE(data.empty());
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto file = data / "defaults.json";
    const std::string saved = "{\"APP_OPEN_TIMES\": 7, \"COLOR_FORMAT\": 2, \"IS_ADJUSTABLE_SCHEMAS\": false}\n";
    std::ofstream(file) << saved;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const auto start = [&] {
        return kit::testing::runAsOrdinaryUser([&] {
            const auto delegate = startOn(data);
            delegate->didFinishLaunching();
            loop.advance(0.1);
            const auto said = app::Alerts::shared().lastToastText().value_or("no notice") + "|" +
                              std::to_string(delegate->outputMode) + " " +
                              (delegate->savedData.isAdjustableSchemas ? "on" : "off");
            app::setColorFormat(5);
            return said;
        }, 60);
    };
    const auto said = start();
    auto quoted = file.string();
    quoted.replace(quoted.find("Anna's"), 6, "Anna'\\''s");
    EXPECT_EQ(said, "Your settings could not be read: the file " + file.string() + " cannot be opened, as it belongs "
                    "to another user. Make it yours again (for example with sudo chown -h nobody '" + quoted + "') and "
                    "restart Tinctura. Until then the default settings are used, and changes last only until Tinctura "
                    "ends.|0 on");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);  // the format set was not written over it

    runTheCommandOf(said);
    EXPECT_EQ(start(), "no notice|2 off");
    kit::Defaults after(file);
    EXPECT_EQ(after.integer("APP_OPEN_TIMES"), 8);
    EXPECT_EQ(after.integer("COLOR_FORMAT"), 5);
}

// A settings folder the user may search but not write to (root's, in the user's home), the settings in it readable:
// they are read, and the start says they cannot be saved, rather than losing every change at the end unsaid. The
// command told gives the folder back, and the next start saves.
TEST_F(SettingsTest, ASettingsFolderTheUserMayNotWriteToIsToldThoughTheSettingsAreRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root (the test then runs as nobody)";
    namespace fs = std::filesystem;
    const auto home = kit::testing::ordinaryUsersFolder(dir.path());
    ASSERT_FALSE(home.empty());
    const auto folder = home / "config" / "tinctura";
    fs::create_directories(folder);
    ASSERT_EQ(::chown((home / "config").c_str(), kit::testing::ordinaryUser, kit::testing::ordinaryUser), 0);
    std::ofstream(folder / "defaults.json") << "{\"COLOR_FORMAT\": 2}\n";
    fs::permissions(folder / "defaults.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const auto start = [&] {
        return kit::testing::runAsOrdinaryUser([&] {
            ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            const auto delegate = startOn({});
            delegate->didFinishLaunching();
            loop.advance(0.1);
            const auto said = app::Alerts::shared().lastToastText().value_or("no notice") + "|" +
                              std::to_string(delegate->outputMode);
            app::setColorFormat(5);
            return said;
        }, 60);
    };
    const auto said = start();
    EXPECT_EQ(said, "Your settings cannot be saved: the folder " + folder.string() + " cannot be opened, as it belongs "
                    "to another user. Make it yours again (for example with sudo chown -h nobody " + folder.string() +
                    ") and restart Tinctura. Until then changes to the settings last only until Tinctura ends.|2");

    runTheCommandOf(said);
    // The file is root's still, and the user's folder lets it be written anew.
    EXPECT_EQ(start(), "no notice|2");
    EXPECT_EQ(kit::Defaults(folder / "defaults.json").integer("COLOR_FORMAT"), 5);
}

} // namespace
