// Deleting a large flat scene: N objects under one group, built and then deleted with the group, and N
// objects under the root, deleted by the object manager's exit. Deleting must cost about what building
// costs, at 10,000 objects as at 100,000; a search of the children list per deleted child would make the
// ratio grow tenfold between the two sizes.
//
// The plain reference does the same work directly: nodes with a name, a parent, a child list and named events,
// deleted the same way (the delete event, leaving the parent by a search from the back, the children from the
// back).
//
// At the end the program prints, for each size, the build and delete times, delete against build, and the
// scene's delete against the plain reference's; then the manager's exit with 100,000 objects.
// Run: build-bench/bench/scene_delete_bench

#include "engine/foundation/config/config.h"
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct sTimes
{
    double build = 0;
    double remove = 0;
    long long runs = 0;
};
std::map<int, sTimes> g_times;
std::map<int, sTimes> g_plainTimes;

struct sPlainNode
{
    sPlainNode(std::string nodeName, sPlainNode* parentNode) : name(std::move(nodeName)), parent(parentNode)
    {
        events["on_delete"];
        if (parent != nullptr) {
            parent->children.push_back(this);
        }
    }
    ~sPlainNode()
    {
        if (const auto& onDelete = events["on_delete"]) {
            onDelete();
        }
        if (parent != nullptr) {
            auto& siblings = parent->children;
            auto found = std::find(siblings.rbegin(), siblings.rend(), this);
            if (found != siblings.rend()) {
                siblings.erase(std::next(found).base());
            }
        }
        while (!children.empty()) {
            delete children.back();
        }
    }
    sPlainNode(const sPlainNode&) = delete;
    sPlainNode& operator=(const sPlainNode&) = delete;

    std::string name;
    sPlainNode* parent;
    std::vector<sPlainNode*> children;
    std::map<std::string, std::function<void()>> events;
};

// Times building a group of count children with the builder and deleting the group; the delete is the
// benchmark's own time.
template <class tBuild>
void TimeBuildAndDelete(benchmark::State& state, sTimes& times, tBuild build)
{
    for (auto _ : state) {
        const double start = Seconds();
        auto* group = build();
        const double built = Seconds();
        delete group;
        const double deleted = Seconds();
        state.SetIterationTime(deleted - built);
        times.build += built - start;
        times.remove += deleted - built;
        ++times.runs;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeletePlainTree(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    TimeBuildAndDelete(state, g_plainTimes[count], [count] {
        auto* group = new sPlainNode("group", nullptr);
        for (int i = 0; i < count; ++i) {
            new sPlainNode("item", group);
        }
        return group;
    });
}
BENCHMARK(BM_DeletePlainTree)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void Build(cGameObject* parent, int count)
{
    for (int i = 0; i < count; ++i) {
        new cGameObject("item", parent);
    }
}

void BM_DeleteFlatScene(benchmark::State& state)
{
    cConfig::Instance();
    cResourceManager::Instance();
    cGraphics::Instance();
    cObjectManager& manager = cObjectManager::Instance();
    const auto count = static_cast<int>(state.range(0));
    sTimes& times = g_times[count];
    TimeBuildAndDelete(state, times, [&manager, count] {
        auto* group = new cGameObject("group", &manager.root);
        Build(group, count);
        return group;
    });
    state.counters["delete/build"] = times.build > 0 ? times.remove / times.build : 0.0;
}
BENCHMARK(BM_DeleteFlatScene)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintTimes()
{
    std::printf("\n%-10s %12s %12s %14s %14s %12s\n", "objects", "build ms", "delete ms", "delete/build",
                "plain del ms", "vs plain");
    for (const auto& [count, times] : g_times) {
        if (times.runs == 0 || times.build <= 0) {
            continue;
        }
        const auto runs = static_cast<double>(times.runs);
        const double remove = times.remove / runs;
        const sTimes& plain = g_plainTimes[count];
        const double plainRemove = plain.runs > 0 ? plain.remove / static_cast<double>(plain.runs) : 0.0;
        std::printf("%-10d %12.2f %12.2f %13.2fx %14.2f %11.2fx\n", count, times.build / runs * 1e3, remove * 1e3,
                    times.remove / times.build, plainRemove * 1e3, plainRemove > 0 ? remove / plainRemove : 0.0);
    }
}

// The manager's exit deletes the root's children from the back, as an object deletes its own.
void PrintExit(int count)
{
    cObjectManager& manager = cObjectManager::Instance();
    const double start = Seconds();
    Build(&manager.root, count);
    const double built = Seconds();
    SingletoneDestroyAll();
    const double gone = Seconds();
    std::printf("\nexit with %d objects under the root: build %.2f ms, exit %.2f ms, exit/build %.2fx\n", count,
                (built - start) * 1e3, (gone - built) * 1e3, (gone - built) / (built - start));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTimes();
    PrintExit(100000);
    return 0;
}
