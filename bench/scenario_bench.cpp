// A location logic of N event commands deleted, against a plain reference: the same logic with N `show` commands,
// which no list knows of. The ratio stays flat as N grows when each event command leaves the logic's event list in
// constant time. Run: build-release/bench/scenario_bench

#include "engine/foundation/xml/xml_document.h"
#include "game/scenario/game_logic.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// One state of N commands of the keyword, side by side, as a scenario of many events has them.
std::string Scenario(const std::string& keyword, std::int64_t count)
{
    std::string text = "<scenario><state name=\"main\">";
    for (std::int64_t i = 0; i < count; ++i) {
        text += "<" + keyword + " name=\"e" + std::to_string(i) + "\"/>";
    }
    return text + "</state></scenario>";
}

void DeleteLogic(benchmark::State& state, const std::string& keyword)
{
    const std::string text = Scenario(keyword, state.range(0));
    cXmlDocument document;
    document.LoadFromBytes(text.data(), text.size());
    for (auto _ : state) {
        state.PauseTiming();
        auto logic = std::make_unique<cGameLogic>(nullptr, nullptr, nullptr);
        logic->LoadStatesFrom(document.GetRoot());
        state.ResumeTiming();
        logic.reset();
    }
    state.SetComplexityN(state.range(0));
}

void DeleteEventCommands(benchmark::State& state)
{
    DeleteLogic(state, "event");
}

// The reference: the same tree of commands that are in no list.
void DeletePlainCommands(benchmark::State& state)
{
    DeleteLogic(state, "show");
}

} // namespace

BENCHMARK(DeleteEventCommands)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(DeletePlainCommands)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
