// The video module's colour conversion and its two-thread pipeline on a 1024x768
// generated clip, each beside its reference measured in the same run: the decode time of
// the same frames, and a decode-only pass over the same clip. Every figure is given as the
// min, median and max over repetitions; per-frame times are the threads' CPU time, so that
// other work on the machine inflates them less than the wall clock.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "video/clip_patterns.h"
#include "video/frame_record.h"
#include "video/theora_stream.h"
#include "video/theora_writer.h"
#include "video/video_clip.h"

namespace {

constexpr int kRepetitions = 9;

struct BenchClip {
    std::string path;
    size_t bytes = 0;
    tools::TheoraClipRecipe recipe;
    [[nodiscard]] int Pitch() const { return recipe.width * 4; }
    [[nodiscard]] size_t PictureBytes() const { return static_cast<size_t>(Pitch()) * recipe.height; }
};

const BenchClip& Clip() {
    static const BenchClip clip = [] {
        BenchClip made;
        made.recipe.width = 1024;
        made.recipe.height = 768;
        made.recipe.frames = 50;
        made.recipe.quality = 40;
        made.recipe.keyframeInterval = 25;
        made.path = "/tmp/kelmora_video_bench_" + std::to_string(getpid()) + ".ogv";
        auto painter = tools::PatternPainter("sunrise", made.recipe.width, made.recipe.height, made.recipe.frames);
        std::vector<uint8_t> bytes = tools::EncodeTheora(made.recipe, painter);
        made.bytes = bytes.size();
        FILE* file = std::fopen(made.path.c_str(), "wb");
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return made;
    }();
    // Registered once the clip is whole, so it runs before the clip's own destructor.
    static const bool removedAtExit = (std::atexit([] { std::remove(Clip().path.c_str()); }), true);
    (void)removedAtExit;
    return clip;
}

std::string ClipLabel(const BenchClip& clip) {
    return std::to_string(clip.recipe.width) + "x" + std::to_string(clip.recipe.height) + ", " +
           std::to_string(clip.recipe.frames) + " frames, " + std::to_string(clip.bytes) + " bytes";
}

double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool OpenClip(const BenchClip& clip, video::TheoraStream& stream, benchmark::State& state) {
    if (stream.Open(clip.path.c_str())) {
        return true;
    }
    state.SkipWithError("the generated clip does not open");
    return false;
}

void AddMinAndMax(benchmark::internal::Benchmark* bench) {
    bench->Repetitions(kRepetitions)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// Each frame is decoded, then converted by one path; both are timed. Goal: convert/decode
// at most 0.3 for the vector paths.
void ConversionBesideDecode(benchmark::State& state) {
    const auto& paths = video::AvailableConversionPaths();
    if (state.range(0) >= static_cast<int64_t>(paths.size())) {
        state.SkipWithError("this CPU lacks the path");
        return;
    }
    video::ConversionPath path = paths[static_cast<size_t>(state.range(0))];
    const BenchClip& clip = Clip();
    std::vector<uint8_t> pixels(clip.PictureBytes());
    double decodeSeconds = 0, convertSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        video::TheoraStream stream;
        if (!OpenClip(clip, stream, state)) {
            return;
        }
        double converting = 0;
        ogg_packet packet;
        while (stream.NextPacket(&packet)) {
            double start = ThreadSeconds();
            bool decoded = stream.Decode(&packet, true);
            double decodedAt = ThreadSeconds();
            decodeSeconds += decodedAt - start;
            if (decoded) {
                video::ConvertPicture(stream.Picture(), nullptr, pixels.data(), clip.Pitch(), path);
                converting += ThreadSeconds() - decodedAt;
                ++frames;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        convertSeconds += converting;
        state.SetIterationTime(converting);
    }
    state.counters["decode_ms"] = 1000.0 * decodeSeconds / static_cast<double>(frames);
    state.counters["convert_ms"] = 1000.0 * convertSeconds / static_cast<double>(frames);
    state.counters["convert/decode"] = convertSeconds / decodeSeconds;
    state.SetLabel(std::string(video::ConversionPathName(path)) + ", " + ClipLabel(clip));
}
BENCHMARK(ConversionBesideDecode)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Apply(AddMinAndMax);

struct PassResult {
    int frames = 0;
    double wallSeconds = 0;
    double decodeCpuSeconds = 0;  // of the thread that decodes (and hands frames over)
    double handOverCpuSeconds = 0;
    double convertCpuSeconds = 0;
};

PassResult DecodeOnlyPass(video::TheoraStream& stream) {
    PassResult result;
    double wall = WallSeconds(), cpu = ThreadSeconds();
    ogg_packet packet;
    while (stream.NextPacket(&packet)) {
        result.frames += stream.Decode(&packet, true) ? 1 : 0;
    }
    result.decodeCpuSeconds = ThreadSeconds() - cpu;
    result.wallSeconds = WallSeconds() - wall;
    return result;
}

// Decoded frames waiting for the convert thread, at most a texture ring's worth.
class FrameQueue {
public:
    void Push(std::shared_ptr<const video::FramePlanes> planes) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return frames_.size() < CVideoClip::kRingSize; });
        frames_.push_back(std::move(planes));
        changed_.notify_all();
    }
    // Null once the decoder has ended and everything is taken.
    std::shared_ptr<const video::FramePlanes> Pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !frames_.empty() || ended_; });
        if (frames_.empty()) {
            return nullptr;
        }
        auto planes = std::move(frames_.front());
        frames_.pop_front();
        changed_.notify_all();
        return planes;
    }
    void End() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<const video::FramePlanes>> frames_;
    bool ended_ = false;
};

// The clip's pipeline without its play clock: the decode thread hands each picture over
// as a frame record does, the convert thread converts it into the next of a ring of
// textures' pixels.
PassResult PipelinePass(const BenchClip& clip, video::TheoraStream& stream, std::vector<std::vector<uint8_t>>& ring,
                        video::PlanesPool& pool) {
    PassResult result;
    FrameQueue queue;
    double wall = WallSeconds();
    std::thread converter([&] {
        double cpu = ThreadSeconds();
        size_t next = 0;
        while (auto planes = queue.Pop()) {
            video::ConvertPicture(planes->picture.View(), nullptr, ring[next].data(), clip.Pitch());
            next = (next + 1) % ring.size();
        }
        result.convertCpuSeconds = ThreadSeconds() - cpu;
    });
    double cpu = ThreadSeconds();
    ogg_packet packet;
    while (stream.NextPacket(&packet)) {
        if (stream.Decode(&packet, true)) {
            double start = ThreadSeconds();
            auto planes = pool.Copy(stream.Picture(), nullptr);
            result.handOverCpuSeconds += ThreadSeconds() - start;
            queue.Push(std::move(planes));
            ++result.frames;
        }
    }
    result.decodeCpuSeconds = ThreadSeconds() - cpu;
    queue.End();
    converter.join();
    result.wallSeconds = WallSeconds() - wall;
    return result;
}

// A decode-only pass and a pipeline pass in turn. Goal: the pipeline plays at least 0.95 of
// the decode-only frame rate; decode_thread/decode_only shows the decode thread's own
// share of that (its CPU time beside the decoder's), which other work on the machine
// cannot blur.
void PipelineBesideDecodeOnly(benchmark::State& state) {
    const BenchClip& clip = Clip();
    std::vector<std::vector<uint8_t>> ring(CVideoClip::kRingSize, std::vector<uint8_t>(clip.PictureBytes()));
    // Kept across passes, as a playing clip keeps its pool.
    auto pool = std::make_shared<video::PlanesPool>();
    PassResult decodeOnly, pipeline;
    auto add = [](PassResult& total, const PassResult& pass) {
        total.frames += pass.frames;
        total.wallSeconds += pass.wallSeconds;
        total.decodeCpuSeconds += pass.decodeCpuSeconds;
        total.convertCpuSeconds += pass.convertCpuSeconds;
        total.handOverCpuSeconds += pass.handOverCpuSeconds;
    };
    for (auto _ : state) {
        video::TheoraStream reference, piped;
        if (!OpenClip(clip, reference, state) || !OpenClip(clip, piped, state)) {
            return;
        }
        add(decodeOnly, DecodeOnlyPass(reference));
        PassResult pass = PipelinePass(clip, piped, ring, *pool);
        add(pipeline, pass);
        state.SetIterationTime(pass.wallSeconds);
    }
    auto perFrame = [](double seconds, int frames) { return 1000.0 * seconds / std::max(frames, 1); };
    double decodeOnlyFps = decodeOnly.frames / decodeOnly.wallSeconds;
    double pipelineFps = pipeline.frames / pipeline.wallSeconds;
    state.counters["decode_only_fps"] = decodeOnlyFps;
    state.counters["pipeline_fps"] = pipelineFps;
    state.counters["pipeline/decode_only"] = pipelineFps / decodeOnlyFps;
    state.counters["decode_only_cpu_ms"] = perFrame(decodeOnly.decodeCpuSeconds, decodeOnly.frames);
    state.counters["decode_thread_cpu_ms"] = perFrame(pipeline.decodeCpuSeconds, pipeline.frames);
    state.counters["hand_over_cpu_ms"] = perFrame(pipeline.handOverCpuSeconds, pipeline.frames);
    state.counters["convert_thread_cpu_ms"] = perFrame(pipeline.convertCpuSeconds, pipeline.frames);
    state.counters["decode_only/decode_thread"] = decodeOnly.decodeCpuSeconds / pipeline.decodeCpuSeconds;
    state.SetLabel(std::string(video::ConversionPathName(video::AvailableConversionPaths().back())) + ", " +
                   ClipLabel(clip));
}
BENCHMARK(PipelineBesideDecodeOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Apply(AddMinAndMax);

}  // namespace
