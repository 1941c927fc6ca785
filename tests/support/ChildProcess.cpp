/*
 * Forks a child to run the body, drains its stderr through a pipe, then reaps it and sorts the
 * wait status into an exit code or a signal.
 */
#include "support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

ChildResult RunInChild(const std::function<void()>& body, unsigned timeoutSeconds) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    // Text still buffered here would be copied by fork and printed by both processes.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        close(fds[1]);
        alarm(timeoutSeconds);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    // While the parent holds a write end, read never reports end of file. Draining before waitpid
    // also keeps a child with a full pipe from blocking forever.
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.stderrText.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

bool ChildResult::LoadedOrCorrupt() const {
    if (stderrText.find("Sanitizer") != std::string::npos) return false;
    if (stderrText.find("runtime error") != std::string::npos) return false;
    if (!exited) return false;
    if (exitCode == 0) return true;
    return exitCode == 1 && stderrText.rfind("Error: Corrupt file [", 0) == 0;
}

std::string ChildResult::Describe() const {
    std::string s = exited ? "exit " + std::to_string(exitCode) : "signal " + std::to_string(signal);
    return s + ", stderr: " + stderrText.substr(0, 2000);
}
