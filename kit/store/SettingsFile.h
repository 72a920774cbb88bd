#pragma once
// Reading a settings file of the data folder (defaults.json, cloud.conf) without ever waiting on it: only a
// regular file, or a symbolic link to one (users keep settings files as links), is read. A named pipe would
// hold the start in the kernel's open for good, and a folder, device or socket holds no settings.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

// The file's bytes, at most `limit` of them. Nothing when the file is missing (`problem` empty) or cannot be
// read, also when a folder on its way may not be searched: then `problem` says why, as "it is a named pipe", "it
// cannot be opened (Permission denied)", "it cannot be looked at (Permission denied)" or "it is
// larger than 4 MB" (a limit in whole KB or MB, read one byte past it and never further), and `error` gives the
// system's error number when opening or reading it failed (0 otherwise).
std::optional<std::string> readSettingsFile(const std::filesystem::path& file, std::size_t limit,
                                            std::string& problem, int* error = nullptr);

} // namespace kit
