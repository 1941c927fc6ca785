// Running a group of N actions through Script::RaiseEvent (create, execute,
// delete each) and walking N updates through Script::StepUpdates, against a
// bare loop that makes, calls and deletes the same actions itself; each pair
// prints its ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "script/Script.h"

namespace {

// Times two paths of the script engine against bare loops over the same tiny actions, so that what
// differs is the engine's own handling. The engine sides go through a Script, while the bare sides
// call CreateAction, Execute and Update themselves. Records and update lists are built before the
// timing loops, so only the work per pass is measured.
int g_sink = 0;

class CountAction : public Action {
public:
    ActionResult Execute(Script*) override {
        ++g_sink;
        return ActionResult::Done;
    }
    bool Update() override {
        ++g_sink;
        // The item rate of the engine side counts n updates on each pass, which holds only as long
        // as returning true keeps the action in the script's list.
        return true;
    }
};

class CountData : public ActionDataOf<CountData> {
public:
    std::unique_ptr<Action> CreateAction(Script*) const override { return std::make_unique<CountAction>(); }
};

void RaiseEventEngine(benchmark::State& state, int64_t n) {
    Script script;
    script.data = std::make_unique<ScriptData>();
    auto group = std::make_unique<ScriptGroupData>("onTick", 0);
    for (int64_t i = 0; i < n; ++i) group->records.push_back(std::make_unique<CountData>());
    // The group is filled before this move, which leaves the local pointer null. Its name has to
    // match the string raised below.
    script.data->groups.push_back(std::move(group));
    for (auto _ : state) script.RaiseEvent("onTick");
    state.SetItemsProcessed(state.iterations() * n);
}

void RaiseEventBare(benchmark::State& state, int64_t n) {
    std::vector<std::unique_ptr<ActionData>> records;
    for (int64_t i = 0; i < n; ++i) records.push_back(std::make_unique<CountData>());
    Script script;
    for (auto _ : state)
        for (const auto& r : records) {
            // The action is deleted at the end of each pass of the inner loop, so creation,
            // execution and deletion all fall inside the timing.
            std::unique_ptr<Action> a = r->CreateAction(&script);
            benchmark::DoNotOptimize(a->Execute(&script));
        }
    state.SetItemsProcessed(state.iterations() * n);
}

void StepUpdatesEngine(benchmark::State& state, int64_t n) {
    Script script;
    // Added once for the whole run, so creating the actions is not part of the time.
    for (int64_t i = 0; i < n; ++i) script.AddUpdate(std::make_unique<CountAction>());
    for (auto _ : state) script.StepUpdates();
    state.SetItemsProcessed(state.iterations() * n);
}

void StepUpdatesBare(benchmark::State& state, int64_t n) {
    std::vector<std::unique_ptr<Action>> updates;
    for (int64_t i = 0; i < n; ++i) updates.push_back(std::make_unique<CountAction>());
    for (auto _ : state)
        for (auto& a : updates) benchmark::DoNotOptimize(a->Update());
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pairs pairs;
    // The lambdas take n by value, because pairs.Run calls them after this loop variable is gone.
    for (int64_t n : {8, 64})
        pairs.Add(
            "RaiseEvent N = " + std::to_string(n), [n](benchmark::State& s) { RaiseEventEngine(s, n); },
            [n](benchmark::State& s) { RaiseEventBare(s, n); }, benchmark::kNanosecond);
    for (int64_t n : {64, 1024})
        pairs.Add(
            "StepUpdates N = " + std::to_string(n), [n](benchmark::State& s) { StepUpdatesEngine(s, n); },
            [n](benchmark::State& s) { StepUpdatesBare(s, n); }, benchmark::kNanosecond);
    return pairs.Run(argc, argv);
}
