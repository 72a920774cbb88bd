#pragma once
// Runs a step that might wait for good in a child process, so that a test fails on it instead of hanging:
// the child is ended after `seconds`.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kit::testing {

// What the step said, or why it said nothing.
inline std::string runInChild(const std::function<std::string()>& step, unsigned seconds) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(pipe[0]);
        ::alarm(seconds);
        const auto said = step();
        (void)!::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "the child was lost";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "still waiting after " + std::to_string(seconds) + " s";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed, status " + std::to_string(status);
    return said;
}

// The user "nobody": tests run as root, who opens any file, and play the user whose files they are with it.
inline constexpr uid_t ordinaryUser = 65534;

// A folder "data" of the ordinary user's in `parent` (a temporary folder of root's, opened for them to pass).
inline std::filesystem::path ordinaryUsersFolder(const std::filesystem::path& parent) {
    namespace fs = std::filesystem;
    fs::permissions(parent, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto data = parent / "data";
    fs::create_directories(data);
    if (::chown(data.c_str(), ordinaryUser, ordinaryUser) != 0) return {};
    return data;
}

// As runInChild, with the step run as the ordinary user.
inline std::string runAsOrdinaryUser(const std::function<std::string()>& step, unsigned seconds) {
    return runInChild([&] {
        if (::setgid(ordinaryUser) != 0 || ::setuid(ordinaryUser) != 0) return std::string("still root");
        return step();
    }, seconds);
}

} // namespace kit::testing
