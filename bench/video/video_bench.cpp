// Decode-and-convert speed of the video module's pipeline on a 1024x768 generated clip:
// every packet decoded, its planes copied as a frame record does, and converted to pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "video/clip_patterns.h"
#include "video/frame_record.h"
#include "video/theora_stream.h"
#include "video/theora_writer.h"

namespace {

struct BenchClip {
    std::string path;
    size_t bytes = 0;
    tools::TheoraClipRecipe recipe;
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
        auto painter =
            tools::PatternPainter("sunrise", made.recipe.width, made.recipe.height, made.recipe.frames);
        std::vector<uint8_t> bytes = tools::EncodeTheora(made.recipe, painter);
        made.bytes = bytes.size();
        FILE* file = std::fopen(made.path.c_str(), "wb");
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return made;
    }();
    return clip;
}

void DecodeAndConvert(benchmark::State& state) {
    const BenchClip& clip = Clip();
    std::vector<uint8_t> pixels(static_cast<size_t>(clip.recipe.width) * clip.recipe.height * 4);
    int64_t frames = 0;
    for (auto _ : state) {
        video::TheoraStream stream;
        if (!stream.Open(clip.path.c_str())) {
            state.SkipWithError("the generated clip does not open");
            return;
        }
        ogg_packet packet;
        while (stream.NextPacket(&packet)) {
            if (stream.Decode(&packet, true)) {
                video::PictureCopy copy(stream.Picture());
                video::ConvertPicture(copy.View(), nullptr, pixels.data(), clip.recipe.width * 4);
                ++frames;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(clip.recipe.width) + "x" + std::to_string(clip.recipe.height) + ", " +
                   std::to_string(clip.recipe.frames) + " frames at 25 fps, " + std::to_string(clip.bytes) +
                   " bytes");
}
BENCHMARK(DecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConvertOnly(benchmark::State& state) {
    const BenchClip& clip = Clip();
    video::TheoraStream stream;
    ogg_packet packet;
    if (!stream.Open(clip.path.c_str()) || !stream.NextPacket(&packet) || !stream.Decode(&packet, true)) {
        state.SkipWithError("the generated clip does not decode");
        return;
    }
    video::PictureCopy copy(stream.Picture());
    std::vector<uint8_t> pixels(static_cast<size_t>(clip.recipe.width) * clip.recipe.height * 4);
    for (auto _ : state) {
        video::ConvertPicture(copy.View(), nullptr, pixels.data(), clip.recipe.width * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ConvertOnly)->Unit(benchmark::kMillisecond);

}  // namespace
