// Running a group of N actions through Script::RaiseEvent (create, execute,
// delete each) and walking N updates through Script::StepUpdates, against a
// bare loop that makes, calls and deletes the same actions itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "script/Script.h"

namespace {

int g_sink = 0;

class CountAction : public Action {
public:
    ActionResult Execute(Script*) override {
        ++g_sink;
        return ActionResult::Done;
    }
    bool Update() override {
        ++g_sink;
        return true;
    }
};

class CountData : public ActionDataOf<CountData> {
public:
    std::unique_ptr<Action> CreateAction(Script*) const override { return std::make_unique<CountAction>(); }
};

void RaiseEventEngine(benchmark::State& state) {
    Script script;
    script.data = std::make_unique<ScriptData>();
    auto group = std::make_unique<ScriptGroupData>("onTick", 0);
    for (int64_t i = 0; i < state.range(0); ++i) group->records.push_back(std::make_unique<CountData>());
    script.data->groups.push_back(std::move(group));
    for (auto _ : state) script.RaiseEvent("onTick");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RaiseEventBare(benchmark::State& state) {
    std::vector<std::unique_ptr<ActionData>> records;
    for (int64_t i = 0; i < state.range(0); ++i) records.push_back(std::make_unique<CountData>());
    Script script;
    for (auto _ : state)
        for (const auto& r : records) {
            std::unique_ptr<Action> a = r->CreateAction(&script);
            benchmark::DoNotOptimize(a->Execute(&script));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void StepUpdatesEngine(benchmark::State& state) {
    Script script;
    for (int64_t i = 0; i < state.range(0); ++i) script.AddUpdate(std::make_unique<CountAction>());
    for (auto _ : state) script.StepUpdates();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void StepUpdatesBare(benchmark::State& state) {
    std::vector<std::unique_ptr<Action>> updates;
    for (int64_t i = 0; i < state.range(0); ++i) updates.push_back(std::make_unique<CountAction>());
    for (auto _ : state)
        for (auto& a : updates) benchmark::DoNotOptimize(a->Update());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(RaiseEventEngine)->Arg(8)->Arg(64);
BENCHMARK(RaiseEventBare)->Arg(8)->Arg(64);
BENCHMARK(StepUpdatesEngine)->Arg(64)->Arg(1024);
BENCHMARK(StepUpdatesBare)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
