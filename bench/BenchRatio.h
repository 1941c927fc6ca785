#pragma once
// The shared reporter of every benchmark here. A benchmark is a pair: the
// engine's path and a bare baseline doing the same work without the engine,
// so that the figure is a ratio the machine's speed does not change.
//
//   int main(int argc, char** argv) {
//       bench::Pairs pairs;
//       pairs.Add("sprites N = 1000", engineBody, bareBody);             // Google times the whole loop
//       pairs.Add("menu frame", engineFrame, bareFrame, bench::Timing::Parts);  // the bodies time their part
//       return pairs.Run(argc, argv);
//   }
//
// A body is an ordinary Google Benchmark function (void(benchmark::State&)).
// Run registers each side once per repetition, interleaved: engine then bare
// in even repetitions, bare then engine in odd ones, all pairs in each
// repetition before the next, so the machine's drift lands on both sides
// alike. Google Benchmark prints its usual table, then each pair gets one
// line: the engine's and the bare side's time per iteration and the ratio
// engine / bare of each repetition (its two sides ran back to back), each as
// min / median / max. "--reps=N" sets the repetitions (default and least 5);
// every other flag is Google Benchmark's.
//
// The figures are CPU time, of the benchmark's thread for Timing::Parts and
// of the process otherwise: a loaded machine steals wall-clock time from one
// side or the other, not CPU time. With Timing::Parts a run's figure is its
// median iteration (the typical frame), which an odd slow frame on a shared
// machine does not move; otherwise it is the mean Google Benchmark reports.
//
// With Timing::Parts the bodies leave work out of the time (a frame's clear
// and present) by timing only their part, once per iteration:
//
//   for (auto _ : state) {
//       clear();
//       {
//           bench::Timed timed(state);
//           draw();
//       }
//       present();
//   }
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

enum class Timing { Whole, Parts };

// Where Timed keeps each iteration's time for the run in progress.
inline std::vector<double>*& CurrentSamples() {
    static std::vector<double>* samples = nullptr;
    return samples;
}

// Sets the iteration's time to the thread's CPU time while it lived
// (Timing::Parts only).
class Timed {
public:
    explicit Timed(benchmark::State& state) : state_(state), start_(threadSeconds()) {}
    ~Timed() {
        const double seconds = threadSeconds() - start_;
        state_.SetIterationTime(seconds);
        if (CurrentSamples()) CurrentSamples()->push_back(seconds);
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    static double threadSeconds() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    benchmark::State& state_;
    double start_;
};

// Min, median and max of some figures, which it sorts.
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

class Pairs {
public:
    using Body = std::function<void(benchmark::State&)>;

    void Add(std::string label, Body engine, Body bare, Timing timing = Timing::Whole,
             benchmark::TimeUnit unit = benchmark::kMillisecond) {
        pairs_.push_back({std::move(label), std::move(engine), std::move(bare), timing, unit});
    }

    int Run(int argc, char** argv) {
        int reps = takeReps(argc, argv);
        benchmark::Initialize(&argc, argv);
        for (int rep = 0; rep < reps; ++rep)
            for (size_t p = 0; p < pairs_.size(); ++p)
                for (int k = 0; k < 2; ++k) registerSide(p, (k == 1) == (rep % 2 == 0), rep);
        Reporter reporter(*this);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        for (size_t p = 0; p < pairs_.size(); ++p) printPair(p);
        return 0;
    }

private:
    struct Pair {
        std::string label;
        Body engine, bare;
        Timing timing;
        benchmark::TimeUnit unit;
    };
    struct Side {
        size_t pair;
        bool bare;
        int rep;
    };
    // Times per repetition, in the pair's unit; absent repetitions failed.
    struct Times {
        std::map<int, double> engine, bare;
    };

    class Reporter : public benchmark::ConsoleReporter {
    public:
        explicit Reporter(Pairs& owner) : owner_(owner) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs) {
                auto side = owner_.sides_.find(run.run_name.function_name);
                if (side == owner_.sides_.end() || run.error_occurred || run.run_type != Run::RT_Iteration) continue;
                const Pair& pair = owner_.pairs_[side->second.pair];
                Times& times = owner_.times_[side->second.pair];
                double t = run.GetAdjustedCPUTime();
                if (pair.timing == Timing::Parts) {
                    const std::vector<double>& samples = owner_.samples_[run.run_name.function_name];
                    t = samples.empty() ? run.GetAdjustedRealTime()
                                        : Spread(samples).median * benchmark::GetTimeUnitMultiplier(pair.unit);
                }
                (side->second.bare ? times.bare : times.engine)[side->second.rep] = t;
            }
        }

    private:
        Pairs& owner_;
    };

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

    void registerSide(size_t p, bool bare, int rep) {
        const Pair& pair = pairs_[p];
        std::string name = pair.label + (bare ? " [bare]" : " [engine]") + "/rep:" + std::to_string(rep);
        // Google Benchmark calls a body more than once as it settles the
        // iteration count; the samples kept are those of the last call,
        // the one it reports.
        std::vector<double>* samples = &samples_[name];
        Body body = bare ? pair.bare : pair.engine;
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark(name.c_str(), [body, samples](benchmark::State& state) {
                samples->clear();
                CurrentSamples() = samples;
                body(state);
                CurrentSamples() = nullptr;
            });
        b->Unit(pair.unit);
        if (pair.timing == Timing::Parts) b->UseManualTime();
        sides_[name] = {p, bare, rep};
    }

    static const char* unitName(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return "ns";
            case benchmark::kMicrosecond: return "us";
            case benchmark::kSecond: return "s";
            default: return "ms";
        }
    }

    void printPair(size_t p) {
        const Pair& pair = pairs_[p];
        const Times& times = times_[p];
        std::vector<double> engine, bare, ratios;
        for (const auto& [rep, t] : times.engine) {
            engine.push_back(t);
            auto other = times.bare.find(rep);
            if (other != times.bare.end() && other->second > 0) ratios.push_back(t / other->second);
        }
        for (const auto& entry : times.bare) bare.push_back(entry.second);
        if (ratios.empty()) return;
        const Spread e(engine), b(bare), r(ratios);
        const char* unit = unitName(pair.unit);
        std::printf("%s: engine / bare = %.3f (min %.3f, max %.3f); engine %.4g / %.4g / %.4g %s, bare %.4g / %.4g / %.4g %s"
                    " CPU (min / median / max of %zu interleaved runs)\n",
                    pair.label.c_str(), r.median, r.min, r.max, e.min, e.median, e.max, unit, b.min, b.median, b.max,
                    unit, ratios.size());
    }

    std::vector<Pair> pairs_;
    std::map<std::string, Side> sides_;
    std::map<std::string, std::vector<double>> samples_;
    std::map<size_t, Times> times_;
};

}  // namespace bench
