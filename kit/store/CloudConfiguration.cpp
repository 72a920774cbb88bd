#include "kit/store/CloudConfiguration.h"

#include "kit/base/Files.h"
#include "kit/store/Paths.h"
#include "kit/store/PostgresModule.h"
#include "kit/store/SettingsFile.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace kit::CloudConfiguration {
namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A connection string is a line: a file larger than this is not one.
constexpr std::size_t maximumFileSize = 64u << 10;

// The first line of the file that is neither empty nor a comment; nothing when there is none or the file
// cannot be used, and then `problem` says why (and `error` what opening or reading it gave).
std::optional<std::string> readFile(const fs::path& path, std::string& problem, int& error) {
    const auto bytes = readSettingsFile(path, maximumFileSize, problem, &error);
    if (!bytes) return std::nullopt;
    std::istringstream in(*bytes);
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        if (!line.empty() && line[0] != '#') return line;
    }
    return std::nullopt;
}

// A control character (a tab aside) is in no connection string a user writes: NUL bytes are what a crash or a
// full disk leaves in a file. libpq reads a string only up to its first NUL, and takes the empty string that NULs
// alone leave for its default server, one the user never named.
bool holdsControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

std::optional<std::string> refusal(const std::string& text) {
    if (holdsControlCharacters(text)) return "it holds control characters (NUL bytes, say), which no connection string does";
    std::string error;
    const auto* postgres = postgresModule(&error);
    if (!postgres) return "the PostgreSQL back end is not available: " + error;
    if (!postgres->isValidConnectionString(text, error)) return "it is not a valid connection string: " + error;
    const auto secret = postgres->connectionStringSecret(text);
    if (secret == "password") return "the connection string holds a password; put it in ~/.pgpass or PGPASSWORD instead";
    if (!secret.empty())
        return "the connection string holds the passphrase of the client key (sslpassword); keep the key without "
               "a passphrase in a file readable by you alone instead (~/.postgresql/postgresql.key, or the one sslkey "
               "names)";
    return std::nullopt;
}

} // namespace

fs::path file() { return Paths::configDir() / "cloud.conf"; }

std::string UnusedSetting::text() const { return "Cloud storage setting in " + source + " not used: " + why; }

std::optional<std::string> connectionString(std::optional<UnusedSetting>& unused) {
    unused.reset();
    std::optional<std::string> text;
    UnusedSetting setting;
    if (const char* env = std::getenv(environmentVariable); env && *env) {
        text = trimmed(env);
        setting.source = environmentVariable;
    } else {
        setting.source = file().string();
        setting.inFile = true;
        int error = 0;
        text = readFile(file(), setting.why, error);
        if (!setting.why.empty()) {
            setting.closed = closedFile(setting.source, error);
            unused = std::move(setting);
            return std::nullopt;
        }
    }
    if (!text || text->empty()) return std::nullopt;
    if (auto why = refusal(*text)) {
        setting.why = std::move(*why);
        unused = std::move(setting);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> connectionString(std::string* problem) {
    std::optional<UnusedSetting> unused;
    auto text = connectionString(unused);
    if (problem) *problem = unused ? unused->text() : std::string();
    return text;
}

std::optional<std::string> save(const std::string& connectionString) {
    const auto text = trimmed(connectionString);
    std::error_code ec;
    if (text.empty()) {
        fs::remove(file(), ec);
        return std::nullopt;
    }
    if (auto why = refusal(text)) return why;
    fs::create_directories(file().parent_path(), ec);
    std::string error;
    if (!writeFileAtomically(file(), "# The cloud database server (a libpq connection string)\n" + text + "\n", &error))
        return error;
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec) return ec.message();
    return std::nullopt;
}

} // namespace kit::CloudConfiguration
