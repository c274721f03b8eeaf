// A benchmark program's main: every benchmark runs with repetitions, Google Benchmark's
// table shows the medians, and each figure is then printed beside its reference from the
// same run: min, median and max over the repetitions, and the ratio of the medians.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The runs of one benchmark function and the value read from each: a counter, or (empty)
// the time per iteration in the benchmark's unit (CPU time unless the benchmark uses wall or
// manual time).
struct Measure {
    std::string family;
    std::string counter;
};

// Figure runs pair with the reference runs of the same arguments; a reference family with
// runs without arguments pairs with every figure. Without reference runs (an empty family)
// the figure is printed alone.
struct Comparison {
    Measure figure, reference;
    std::string ratioName;  // what figure / reference means, e.g. "x SDL"
    // Only figures whose arguments contain this text (empty: all).
    std::string only;
};

// Runs the benchmarks (Google Benchmark's command line; five repetitions unless given) and
// prints the comparisons. Returns main's exit code.
int RunSideBySide(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace bench
