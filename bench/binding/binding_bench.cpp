// Binding a large game-parameters document against TinyXML's bare parse of the same text
// (the reference each figure is printed beside): the binding should add little to the parse.
#include <benchmark/benchmark.h>

#include <string>

#include "data/binding/document_loader.h"
#include "data/records/game_params.h"
#include "side_by_side.h"

namespace {

// Entries put into each of the six lists of the document, which makes the lists nearly all of the
// text.
constexpr int kItems = 2000;

// Every member set, with long lists, printed as the game's files are.
const std::string& LargeDocument() {
    // Built on the first call and kept until the program ends, so all benchmarks work on the same
    // text and pointers from its c_str() stay valid.
    static const std::string text = [] {
        TGameParams params;
        params.default_player_name = "Player";
        params.max_list_profiles = 4;
        params.loading_position = {512.0f, 384.5f};
        params.black_alpha = 200.0f;
        params.default_settings = {40, 70, true, true, true};
        params.edge_field_mask.use = true;
        params.edge_field_mask.left_spt = "edge_left";
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "item_" + std::to_string(i);
            // Entry 2 lies at (3, -0.6666667): the thirds put long fractions and minus signs in
            // the text, not only short round numbers.
            const hgeVector pos(float(i) * 1.5f, float(-i) / 3.0f);
            params.Bubbles.push_back(name);
            params.ThunderStorm.push_back({name, pos});
            params.Cursors_Anims.push_back(name);
            params.Cursors_Particles_delta.push_back(pos);
            params.inventory_elements_shift.push_back(pos);
            params.pages_notebook_first.push_back(i);
        }
        const char* printed = nullptr;
        WriteXmlText("Game_Params", params, &printed);
        // The copy gives the text its own storage, so it does not depend on how long the buffer
        // behind printed lasts.
        return std::string(printed);
    }();
    // The first parses grow the heap; measuring them would favour whichever benchmark
    // runs second.
    static const bool warm = [] {
        for (int i = 0; i < 3; ++i) {
            TGameParams params;
            LoadXmlText(text.c_str(), "Game_Params", &params);
        }
        return true;
    }();
    benchmark::DoNotOptimize(warm);
    return text;
}

// The document is made and destroyed inside the loop, so building and freeing the tree count
// towards the reference time.
void TinyXmlParse(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(TinyXmlParse)->Unit(benchmark::kMillisecond);

// Each pass starts from a fresh record, so none meets lists filled by the pass before, and freeing
// them is timed as well.
void ParseAndBind(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        TGameParams params;
        benchmark::DoNotOptimize(LoadXmlText(text.c_str(), "Game_Params", &params));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(ParseAndBind)->Unit(benchmark::kMillisecond);

void BindParsedDocument(benchmark::State& state) {
    TiXmlDocument document;
    // Parsed once outside the loop, so only the walk over the finished tree is timed. The document
    // has to outlive the loop, because RootElement() points into it.
    document.Parse(LargeDocument().c_str());
    for (auto _ : state) {
        TGameParams params;
        benchmark::DoNotOptimize(ReadXml(document.RootElement(), &params));
    }
}
BENCHMARK(BindParsedDocument)->Unit(benchmark::kMillisecond);

void WriteAndPrint(benchmark::State& state) {
    TGameParams params;
    // The record is filled before timing starts, which leaves only the writing in the measured
    // loop.
    LoadXmlText(LargeDocument().c_str(), "Game_Params", &params);
    for (auto _ : state) {
        const char* text = nullptr;
        benchmark::DoNotOptimize(WriteXmlText("Game_Params", params, &text));
    }
}
BENCHMARK(WriteAndPrint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // All three figures are divided by the median of TinyXmlParse. A ParseAndBind ratio of 1.2
    // would mean that the whole load takes a fifth longer than the bare parse.
    return bench::RunSideBySide(argc, argv,
                                {{{"ParseAndBind", ""}, {"TinyXmlParse", ""}, "x bare TinyXML", ""},
                                 {{"BindParsedDocument", ""}, {"TinyXmlParse", ""}, "x bare TinyXML", ""},
                                 {{"WriteAndPrint", ""}, {"TinyXmlParse", ""}, "x bare TinyXML", ""}});
}
