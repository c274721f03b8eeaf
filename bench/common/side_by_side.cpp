/*
 * Runs the registered benchmarks under a reporter that prints medians but stores the single
 * repetitions, then builds the comparisons from that store. For each comparison the stored runs of
 * both families are grouped by their argument text, reduced to min, median and max, and paired by
 * that text. Printing waits until all benchmarks have finished, because a figure's reference may
 * run after it.
 */
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace bench {
namespace {

constexpr int kRepetitions = 5;

using Run = benchmark::BenchmarkReporter::Run;

// The console table with one line per benchmark (the median), keeping every repetition.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            // Aggregates such as the mean and median arrive here too. Storing them would count
            // them as extra repetitions.
            if (run.run_type == Run::RT_Iteration) {
                runs_.push_back(run);
            }
            // A benchmark run only once has no median row, so its single run is shown instead.
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") ||
                run.repetitions <= 1) {
                shown.push_back(run);
            }
        }
        // A batch of nothing but successful repetitions leaves no row to print.
        if (!shown.empty()) {
            ConsoleReporter::ReportRuns(shown);
        }
    }

    [[nodiscard]] const std::vector<Run>& Runs() const { return runs_; }

private:
    std::vector<Run> runs_;
};

struct Spread {
    double min = 0, median = 0, max = 0;
    std::string unit;
};

// The measured values of one benchmark (function and arguments) over its repetitions.
using Samples = std::map<std::string, std::vector<double>>;  // by arguments

// Returns an empty map when no run matches, and then leaves unit untouched.
Samples Collect(const std::vector<Run>& runs, const Measure& measure, std::string* unit) {
    Samples samples;
    for (const Run& run : runs) {
        if (run.run_name.function_name != measure.family || run.error_occurred) {
            continue;
        }
        double value = 0;
        if (measure.counter.empty()) {
            // CPU time of the one thread, as Google Benchmark's own table, unless the
            // benchmark asks for wall or manual time.
            value = run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            *unit = benchmark::GetTimeUnitString(run.time_unit);
        } else {
            const auto counter = run.counters.find(measure.counter);
            if (counter == run.counters.end()) {
                continue;
            }
            value = counter->second.value;
            *unit = measure.counter;
        }
        // Repetitions share the argument text, for example "turned:0/filter:1/scale:2", and so end
        // up in one vector.
        samples[run.run_name.args].push_back(value);
    }
    return samples;
}

// Takes a copy to sort. The values must not be empty, which holds because Collect creates an entry
// only when it adds a value. For 1, 2, 4, 9 the median is (2 + 4) / 2 = 3; with five values it is
// the third.
Spread SpreadOf(std::vector<double> values, const std::string& unit) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back(), unit};
}

std::string Format(const Spread& s) {
    char text[128];
    std::snprintf(text, sizeof text, "%.4g / %.4g / %.4g %s", s.min, s.median, s.max, s.unit.c_str());
    return text;
}

void Print(const std::vector<Run>& runs, const Comparison& comparison) {
    std::string figureUnit, referenceUnit;
    const Samples figures = Collect(runs, comparison.figure, &figureUnit);
    const Samples references = Collect(runs, comparison.reference, &referenceUnit);
    for (const auto& [args, values] : figures) {
        if (!comparison.only.empty() && args.find(comparison.only) == std::string::npos) {
            continue;
        }
        const Spread figure = SpreadOf(values, figureUnit);
        const std::string name = comparison.figure.family + (args.empty() ? "" : "/" + args);
        // Equal arguments are tried first, then the entry without arguments, which lets a single
        // Memcpy run serve every Software workload.
        auto reference = references.find(args);
        if (reference == references.end()) {
            reference = references.find("");
        }
        if (reference == references.end()) {
            std::printf("%-44s %-40s |\n", name.c_str(), Format(figure).c_str());
            continue;
        }
        const Spread base = SpreadOf(reference->second, referenceUnit);
        // Medians of 300 and 200 print 1.5. For a rate that means faster than the reference, for a
        // time slower.
        std::printf("%-44s %-40s | %-10s %-40s | %7.3g %s\n", name.c_str(), Format(figure).c_str(),
                    comparison.reference.family.c_str(), Format(base).c_str(), figure.median / base.median,
                    comparison.ratioName.c_str());
    }
}

}  // namespace

int RunSideBySide(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    // A copy of the pointers, so that an option can be added without touching argv.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
    // Compares just the 23 characters of the option's name, so any value after it counts as given.
    const bool given = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
    });
    if (!given) {
        // Only a pointer is stored, so repetitions has to live until Initialize has read it.
        args.push_back(repetitions.data());
    }
    int count = static_cast<int>(args.size());
    // Removes the options it knows and lowers count; what remains after the program name is
    // reported as unrecognized and ends the program before anything runs.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    std::printf("\nSide by side, min / median / max over the repetitions; ratio of the medians:\n");
    for (const Comparison& comparison : comparisons) {
        Print(collector.Runs(), comparison);
    }
    return 0;
}

}  // namespace bench
