#pragma once
// Runs a step that might wait for good in a child process, so that a test fails on it instead of hanging:
// the child is ended after `seconds`.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace kit::testing
