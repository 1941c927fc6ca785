#pragma once
// The ending every benchmark here shares: run them, print the usual table,
// then the engine path's time over its bare baseline's for each pair.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps each benchmark's real time under its name and arguments
// ("BM_GuiFrame/32"): the mean of its repetitions when it has them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool kept = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "mean" : run.repetitions <= 1;
            if (!kept) continue;
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
            times[key] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

// One printed line: "label = engine / bare".
struct Ratio {
    std::string label;
    std::string engine;
    std::string bare;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& ratio : ratios) {
        auto engine = reporter.times.find(ratio.engine);
        auto bare = reporter.times.find(ratio.bare);
        if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("%s = %.3f\n", ratio.label.c_str(), engine->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
