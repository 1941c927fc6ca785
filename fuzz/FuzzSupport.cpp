/*
 * Gives the fuzz inputs a private folder and a way to end early without ending the process. The
 * two hooks throw FatalError, one for engine errors and one when the action count or heap growth
 * passes its budget, and Guarded catches it. Initialize must run before Setup, because Setup
 * changes the working folder and relative command-line paths would then point elsewhere. The
 * budget counters are globals that StartBudget resets for each input.
 */
#include "FuzzSupport.h"

#include "script/Game.h"
#include "script/actions/ProcessActions.h"

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/Console.h"
#include "script/Script.h"

namespace fuzz {
namespace {

std::string g_root;

// Far beyond what a few frames of real content run or hold.
constexpr int64_t kMaxActions = 2048;
constexpr size_t kMaxHeldBytes = 32u << 20;

int64_t g_actions = 0;
size_t g_bytesAtStart = 0;
bool g_spent = false;

// Ends the input once, at the start of an action: from there a fatal error
// of the action would unwind the same way.
void spend() {
    // Once spent, later actions pass untouched: if clean-up runs some while the stack unwinds, a
    // second throw escaping there would end the process.
    if (g_spent) return;
    // The count rises first, so action 2048 is still within the budget and 2049 ends the input.
    if (++g_actions <= kMaxActions && __sanitizer_get_current_allocated_bytes() <= g_bytesAtStart + kMaxHeldBytes)
        return;
    g_spent = true;
    throw FatalError{};
}

// Console::Error calls this before its exit; unwinding skips the exit and
// lets every RAII owner on the way release what the input made.
[[noreturn]] void endInput(const char*) { throw FatalError{}; }

void removeRoot() {
    std::error_code ec;
    if (!g_root.empty()) std::filesystem::remove_all(g_root, ec);
}

}  // namespace

void Initialize(int* argc, char*** argv) {
    // Static because argv keeps pointing into these strings after the return.
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const std::string cwd = std::filesystem::current_path().string() + "/";
    auto absolute = [&](const std::string& path) { return path.empty() || path[0] == '/' ? path : cwd + path; };
    static const char* const kPathFlags[] = {"artifact_prefix", "exact_artifact_path", "dict", "merge_control_file",
                                             "features_dir", "mutation_graph_file", "data_flow_trace", "stop_file"};
    bool hasArtifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i == 0) {
            args.push_back(arg);
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            size_t eq = arg.find('=');
            // For "-dict=a.txt" this yields "dict", and the value becomes the start folder plus
            // "a.txt"; one or two dashes are accepted.
            std::string name = arg.substr(arg[1] == '-' ? 2 : 1, eq == std::string::npos ? std::string::npos : eq - (arg[1] == '-' ? 2 : 1));
            if (name == "artifact_prefix") hasArtifactPrefix = true;
            for (const char* flag : kPathFlags)
                if (eq != std::string::npos && name == flag) arg = arg.substr(0, eq + 1) + absolute(arg.substr(eq + 1));
            args.push_back(arg);
        } else {
            args.push_back(absolute(arg));
        }
    }
    if (!hasArtifactPrefix) args.push_back("-artifact_prefix=" + cwd);
    // Pointers are taken only once args is complete, since a later push_back could move the
    // strings and leave them dangling.
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
}

bool Setup() {
    if (!g_root.empty()) return false;
    // Memory-backed when the machine has it: every input writes files. A
    // crash skips the clean-up, so the CI step names a parent it removes.
    const char* parent = std::getenv("MURKWELL_FUZZ_TMP");
    std::string pattern = parent && *parent ? std::string(parent) + "/murkwell-fuzz-XXXXXX"
                          : std::filesystem::is_directory("/dev/shm") ? "/dev/shm/murkwell-fuzz-XXXXXX"
                                                                     : "/tmp/murkwell-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs the writable string and not a literal.
    const char* dir = mkdtemp(pattern.data());
    if (!dir) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_root = dir;
    std::filesystem::create_directories(g_root + "/Content/Data");
    std::filesystem::create_directories(g_root + "/home");
    std::filesystem::current_path(g_root);
    setenv("XDG_DATA_HOME", (g_root + "/home").c_str(), 1);
    Console::SetErrorHook(endInput);
    Script::SetActionHook(spend);
    std::atexit(removeRoot);
    return true;
}

const std::string& Root() { return g_root; }

void StartBudget() {
    g_actions = 0;
    g_bytesAtStart = __sanitizer_get_current_allocated_bytes();
    g_spent = false;
}

void WriteFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::filesystem::path p(relative);
    if (p.has_parent_path() && !std::filesystem::exists(p.parent_path()))
        std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(relative.c_str(), "wb");
    if (!f) {
        std::perror(relative.c_str());
        // A FatalError here could be swallowed by Guarded as an ordinary end of input; aborting
        // makes the failure visible.
        std::abort();
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    WriteFile(relative, bytes.data(), bytes.size());
}

void RemoveFile(const std::string& relative) { std::remove(relative.c_str()); }

}  // namespace fuzz

void fuzz::FreeProcesses(Game& game) {
    // The walk comes before ClearAll because it finds the processes through the list. n->next is
    // read after DeleteProcess, so that call has to leave the node in place.
    for (auto* n = game.updates.head; n; n = n->next)
        if (auto* process = dynamic_cast<ActionProcess*>(n->value)) process->DeleteProcess();
    game.ClearAll();
    ActionProcess::DeleteAbandoned();
}
