// What checking a large scene file costs: --check-scene's work on 300,000 named objects (parse
// with the duplicate-key check, build, checks) next to nlohmann's own parse of the same text
// without any check. The goal: well under a second, and time that grows linearly with the file
// (the 600,000-object run takes about twice the 300,000 one).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "scene/SceneLoader.h"

namespace magbeads::bench {
namespace {

std::string ManyObjects(int64_t count) {
    std::string text = R"({"objects": [)";
    for (int64_t i = 0; i < count; ++i)
        text += (i > 0 ? R"(,{"name": "O)" : R"({"name": "O)") + std::to_string(i) + R"("})";
    return text + "]}";
}

void BM_CheckSceneText(benchmark::State& state) {
    RegisterAllComponents();
    const std::string text = ManyObjects(state.range(0));
    const SceneLoader loader = GameSceneLoader();
    for (auto _ : state)
        benchmark::DoNotOptimize(loader.CheckText(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_PlainJsonParse(benchmark::State& state) {
    const std::string text = ManyObjects(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

BENCHMARK(BM_CheckSceneText)->Arg(300000)->Arg(600000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonParse)->Arg(300000)->Arg(600000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace magbeads::bench

BENCHMARK_MAIN();
