#pragma once
// Where the user's cloud database lives: a libpq connection string from TINCTURA_CLOUD, else from
// cloud.conf in the config folder. Nothing configured means the local stand-in file. Passwords and the
// client key's passphrase never come from here: libpq finds them itself (~/.pgpass, PGPASSWORD, a key file
// readable by the user alone); TLS is the string's own sslmode.
#include <filesystem>
#include <optional>
#include <string>

#include "kit/store/StoreFileAccess.h"

namespace kit::CloudConfiguration {

inline constexpr const char* environmentVariable = "TINCTURA_CLOUD";

std::filesystem::path file();
// A configured setting that is not used, and why.
struct UnusedSetting {
    std::string source;                // the file's path, or the variable's name
    bool inFile = false;
    std::string why;                   // "it holds control characters ...", "it is a named pipe", ...
    std::optional<ClosedFile> closed;  // the file, when the user may not open it

    // "Cloud storage setting in <source> not used: <why>"
    std::string text() const;
};

// The connection string in use, or none. A configured one that cannot be used (unreadable, not a connection string,
// holding a password or control characters, as a damaged file does) gives none, and `unused` says which and why.
std::optional<std::string> connectionString(std::optional<UnusedSetting>& unused);
// The same, with `problem` as UnusedSetting::text gives it.
std::optional<std::string> connectionString(std::string* problem = nullptr);
// Writes cloud.conf, readable by the user alone; "" removes it. Gives the reason when the string is refused.
std::optional<std::string> save(const std::string& connectionString);

} // namespace kit::CloudConfiguration
