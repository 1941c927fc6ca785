#pragma once
#include <functional>
#include <string>

// Runs a body in a forked child with its stderr captured, for checks that the
// code either finishes or ends cleanly through a fatal error. Cheaper than a
// death test per case when a table has hundreds of cases.
struct ChildResult {
    bool exited = false;  // ended through exit (not a signal)
    int exitCode = -1;
    int signal = 0;       // the signal that ended it, e.g. SIGALRM for a hang
    std::string stderrText;

    // Finished with 0, or ended with exit 1 and the corrupt-file line, and no
    // sanitizer said anything.
    bool LoadedOrCorrupt() const;
    std::string Describe() const;
};

// The child exits 0 when body returns; a child still running after
// timeoutSeconds is killed by an alarm.
ChildResult RunInChild(const std::function<void()>& body, unsigned timeoutSeconds = 20);
