#pragma once
// The shared reporter of every benchmark here. A benchmark is a pair: the
// engine's path and a bare baseline doing the same work without the engine,
// so that the figure is a ratio the machine's speed does not change.
//
//   int main(int argc, char** argv) {
//       bench::Pairs pairs;
//       // Two Google Benchmark bodies (void(benchmark::State&)), timed whole:
//       pairs.Add("RaiseEvent N = 8", engineBody, bareBody, benchmark::kNanosecond);
//       // Two steps run in lockstep, their untimed parts left out:
//       pairs.AddSteps("menu frame", {clear, drawMenu, present}, {clear, drawBare, present});
//       return pairs.Run(argc, argv);
//   }
//
// Run makes each pair one benchmark per repetition, all pairs in each
// repetition before the next. Add's two bodies are registered as two
// benchmarks run back to back, engine first in even repetitions and bare
// first in odd ones. AddSteps' sides take turns step by step inside one
// benchmark (engine, bare, bare, engine, ...), so that whatever else the
// machine does lands on both alike; it suits frames, where a step is
// milliseconds. Google Benchmark prints its usual table, then each pair gets
// one line: the ratio engine / bare of each repetition and both sides' time
// per iteration, each as min / median / max; Medians gives a benchmark the
// figures for lines of its own. "--reps=N" sets the repetitions (default
// and least 5); every other flag is Google Benchmark's.
//
// The figures are CPU time: a loaded machine steals wall-clock time from one
// side or the other, not CPU time. For Add it is the process's CPU time over
// the run, as Google Benchmark measures it; for AddSteps it is the thread's
// CPU time in the timed part of each step, and a repetition's figure is its
// median step, which an odd slow step on a shared machine does not move.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Min, median and max of some figures.
struct Spread {
    explicit Spread(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        if (values.empty()) return;
        min = values.front();
        max = values.back();
        const size_t n = values.size();
        median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    double min = 0, median = 0, max = 0;
};

inline double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One iteration of a side for AddSteps: only `timed` counts; `before` and
// `after` (either may be empty) run around it untimed.
struct Step {
    std::function<void()> before, timed, after;
};

class Pairs {
public:
    using Body = std::function<void(benchmark::State&)>;

    void Add(std::string label, Body engine, Body bare, benchmark::TimeUnit unit = benchmark::kMillisecond) {
        Pair& pair = newPair(std::move(label), unit);
        pair.engine = std::move(engine);
        pair.bare = std::move(bare);
    }

    void AddSteps(std::string label, Step engine, Step bare, benchmark::TimeUnit unit = benchmark::kMillisecond) {
        Pair& pair = newPair(std::move(label), unit);
        pair.engineStep = std::move(engine);
        pair.bareStep = std::move(bare);
        pair.steps = true;
    }

    int Run(int argc, char** argv) {
        const int reps = takeReps(argc, argv);
        benchmark::Initialize(&argc, argv);
        for (int rep = 0; rep < reps; ++rep)
            for (size_t p = 0; p < pairs_.size(); ++p) {
                if (pairs_[p].steps) {
                    registerSteps(p, rep);
                } else {
                    const bool bareFirst = rep % 2 == 1;
                    registerBody(p, bareFirst, rep);
                    registerBody(p, !bareFirst, rep);
                }
            }
        Reporter reporter(*this);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        for (size_t p = 0; p < pairs_.size(); ++p) printPair(p);
        return 0;
    }

    // The median time per iteration of each side of the pair added n-th
    // (from 0), in its unit, once Run has returned; 0 when it did not run.
    std::pair<double, double> Medians(size_t p) const {
        std::vector<double> engine, bare, ratios;
        collect(p, engine, bare, ratios);
        return {Spread(engine).median, Spread(bare).median};
    }

private:
    struct Pair {
        std::string label;
        Body engine, bare;
        Step engineStep, bareStep;
        bool steps = false;
        int64_t iterations = 0;  // of a steps pair, once calibrated
        benchmark::TimeUnit unit = benchmark::kMillisecond;
    };
    // Seconds per iteration of each repetition that ran.
    struct Times {
        std::map<int, double> engine, bare;
    };
    // What a registered benchmark measures: one side of a pair, or both.
    struct Registered {
        size_t pair;
        int rep;
        bool bare;
    };

    class Reporter : public benchmark::ConsoleReporter {
    public:
        explicit Reporter(Pairs& owner) : owner_(owner) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs) {
                auto found = owner_.registered_.find(run.run_name.function_name);
                if (found == owner_.registered_.end() || run.error_occurred || run.run_type != Run::RT_Iteration)
                    continue;
                const Registered& r = found->second;
                Times& times = owner_.times_[r.pair];
                if (owner_.pairs_[r.pair].steps) {
                    const auto& samples = owner_.stepSamples_[run.run_name.function_name];
                    if (samples.first.empty() || samples.second.empty()) continue;
                    times.engine[r.rep] = Spread(samples.first).median;
                    times.bare[r.rep] = Spread(samples.second).median;
                } else {
                    (r.bare ? times.bare : times.engine)[r.rep] =
                        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                }
            }
        }

    private:
        Pairs& owner_;
    };

    Pair& newPair(std::string label, benchmark::TimeUnit unit) {
        pairs_.emplace_back();
        pairs_.back().label = std::move(label);
        pairs_.back().unit = unit;
        return pairs_.back();
    }

    static int takeReps(int& argc, char** argv) {
        int reps = 5;
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], "--reps=", 7) == 0) reps = std::max(5, std::atoi(argv[i] + 7));
            else argv[kept++] = argv[i];
        }
        argc = kept;
        return reps;
    }

    void registerBody(size_t p, bool bare, int rep) {
        const Pair& pair = pairs_[p];
        const std::string name = pair.label + (bare ? " [bare]" : " [engine]") + "/rep:" + std::to_string(rep);
        benchmark::RegisterBenchmark(name.c_str(), bare ? pair.bare : pair.engine)->Unit(pair.unit);
        registered_[name] = {p, rep, bare};
    }

    // One step of each side, untimed by Google Benchmark: it warms both up
    // and gives the iteration count, about half a second of steps a
    // repetition and never fewer than 20 of each side, which the median
    // needs when a step is long.
    static int64_t calibrate(const Pair& pair) {
        double seconds = 0;
        for (const Step* step : {&pair.engineStep, &pair.bareStep}) {
            if (step->before) step->before();
            const double start = ThreadCpuSeconds();
            step->timed();
            seconds += ThreadCpuSeconds() - start;
            if (step->after) step->after();
        }
        constexpr double kRepSeconds = 0.5;
        constexpr int64_t kLeastSteps = 20;
        return std::max<int64_t>(kLeastSteps, static_cast<int64_t>(kRepSeconds / std::max(seconds, 1e-7)));
    }

    // One benchmark whose iterations each run both sides' steps, the order
    // turning every iteration. Its own time is the two timed parts together.
    void registerSteps(size_t p, int rep) {
        Pair& pair = pairs_[p];
        if (pair.iterations == 0) pair.iterations = calibrate(pair);
        const std::string name = pair.label + " [engine, bare]/rep:" + std::to_string(rep);
        auto* samples = &stepSamples_[name];
        const Step engine = pair.engineStep, bare = pair.bareStep;
        benchmark::RegisterBenchmark(name.c_str(), [samples, engine, bare](benchmark::State& state) {
            samples->first.clear();
            samples->second.clear();
            bool bareFirst = false;
            for (auto _ : state) {
                double seconds = 0;
                for (int k = 0; k < 2; ++k) {
                    const bool isBare = (k == 0) == bareFirst;
                    const Step& step = isBare ? bare : engine;
                    if (step.before) step.before();
                    const double start = ThreadCpuSeconds();
                    step.timed();
                    const double t = ThreadCpuSeconds() - start;
                    if (step.after) step.after();
                    (isBare ? samples->second : samples->first).push_back(t);
                    seconds += t;
                }
                bareFirst = !bareFirst;
                state.SetIterationTime(seconds);
            }
        })->Unit(pair.unit)->UseManualTime()->Iterations(pair.iterations);
        registered_[name] = {p, rep, false};
    }

    static const char* unitName(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return "ns";
            case benchmark::kMicrosecond: return "us";
            case benchmark::kSecond: return "s";
            default: return "ms";
        }
    }

    // Each repetition's time per iteration of both sides, in the pair's
    // unit, and their ratio.
    void collect(size_t p, std::vector<double>& engine, std::vector<double>& bare, std::vector<double>& ratios) const {
        auto found = times_.find(p);
        if (found == times_.end()) return;
        const Times& times = found->second;
        const double scale = benchmark::GetTimeUnitMultiplier(pairs_[p].unit);
        for (const auto& [rep, t] : times.engine) {
            auto other = times.bare.find(rep);
            if (other == times.bare.end() || other->second <= 0) continue;
            engine.push_back(t * scale);
            bare.push_back(other->second * scale);
            ratios.push_back(t / other->second);
        }
    }

    void printPair(size_t p) {
        const Pair& pair = pairs_[p];
        std::vector<double> engine, bare, ratios;
        collect(p, engine, bare, ratios);
        if (ratios.empty()) return;
        const Spread e(engine), b(bare), r(ratios);
        const char* unit = unitName(pair.unit);
        std::printf("%s: engine / bare = %.3f (min %.3f, max %.3f); engine %.4g / %.4g / %.4g %s, bare %.4g / %.4g / %.4g %s"
                    " CPU (min / median / max of %zu interleaved runs)\n",
                    pair.label.c_str(), r.median, r.min, r.max, e.min, e.median, e.max, unit, b.min, b.median, b.max,
                    unit, ratios.size());
    }

    std::vector<Pair> pairs_;
    std::map<std::string, Registered> registered_;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> stepSamples_;
    std::map<size_t, Times> times_;
};

}  // namespace bench
