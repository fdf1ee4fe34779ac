// A scene of drawn objects in groups of 50 (some moving each frame) updated and drawn: the update walk, the
// transform refresh, the render-list build and its sort by sort key and depth, against a plain reference that
// does the same matrix products, collection and stable sort over a flat array. At the end the program prints
// the time per frame of both and their ratio.
//
// The device is not created, so drawing returns before any GL call: the figures are the CPU time of one
// frame outside GL. Run: build-release/bench/scene_bench [objects, default 2000] [benchmark flags]

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPerGroup = 50;
int g_groups = 40; // from the command line: objects / kPerGroup
std::map<std::string, double> g_secondsPerFrame;

void Record(const char* name, const benchmark::State& state, double seconds)
{
    if (state.iterations() > 0) {
        g_secondsPerFrame[name] = seconds / static_cast<double>(state.iterations());
    }
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
constexpr float kFrame = 1.0F / 60.0F;

// Draws nothing; counts so that the draw calls are not optimised away.
class cCountingController : public cObjectController
{
public:
    using cObjectController::cObjectController;
    void Draw() override { ++s_draws; }
    static inline long long s_draws = 0;
};

cMatrix Translation(float x, float y, float z)
{
    cMatrix m;
    m.MakeTranslation(x, y, z);
    return m;
}

void BuildScene(cObjectManager& manager, std::vector<cGameObject*>& movers)
{
    for (int g = 0; g < g_groups; ++g) {
        auto* group = new cGameObject("group", manager.camera);
        group->transform.SetLocalMatrix(Translation(static_cast<float>(g), 0.0F, 0.0F));
        for (int i = 0; i < kPerGroup; ++i) {
            auto* object = new cGameObject("item", group);
            object->SetController(new cCountingController(object));
            object->sortKey = i % 3;
            object->transform.SetLocalMatrix(
                Translation(0.0F, static_cast<float>(i), static_cast<float>((i * 7) % 13)));
            if (i % 10 == 0) {
                movers.push_back(object);
            }
        }
    }
}

void SceneFrame(benchmark::State& state)
{
    cConfig::Instance();
    cResourceManager::Instance();
    cGraphics::Instance();
    cObjectManager& manager = cObjectManager::Instance();
    std::vector<cGameObject*> movers;
    BuildScene(manager, movers);
    float t = 0.0F;
    double start = Now();
    for (auto _ : state) {
        t += kFrame;
        for (cGameObject* mover : movers) {
            cMatrix m = mover->transform.localMatrix;
            m._43 = t - static_cast<float>(static_cast<int>(t));
            mover->transform.SetLocalMatrix(m);
        }
        manager.Update(kFrame);
        cRenderList& list = manager.GetRenderList();
        list.clear();
        manager.DrawList(&manager.root, list, nullptr);
        benchmark::DoNotOptimize(list.data());
    }
    Record("scene", state, Now() - start);
    for (cGameObject* child : std::vector<cGameObject*>(static_cast<cGameObject*>(manager.camera)->Children())) {
        delete child;
    }
    state.SetItemsProcessed(state.iterations() * g_groups * kPerGroup);
}
BENCHMARK(SceneFrame);

// The same work without the tree: world matrices from a parent index, collection and a stable sort.
struct sFlat
{
    cMatrix local;
    cMatrix world;
    int parent;
    int sortKey;
};

void PlainReference(benchmark::State& state)
{
    std::vector<sFlat> items;
    for (int g = 0; g < g_groups; ++g) {
        const int groupIndex = static_cast<int>(items.size());
        items.push_back({Translation(static_cast<float>(g), 0.0F, 0.0F), cMatrix(), -1, 0});
        for (int i = 0; i < kPerGroup; ++i) {
            items.push_back({Translation(0.0F, static_cast<float>(i), static_cast<float>((i * 7) % 13)), cMatrix(),
                             groupIndex, i % 3});
        }
    }
    std::vector<const sFlat*> list;
    list.reserve(items.size());
    float t = 0.0F;
    long long draws = 0;
    double start = Now();
    for (auto _ : state) {
        t += kFrame;
        for (std::size_t i = 0; i < items.size(); i += 10) {
            items[i].local._43 = t - static_cast<float>(static_cast<int>(t));
        }
        list.clear();
        for (sFlat& item : items) {
            item.world = item.parent < 0 ? item.local : item.local * items[static_cast<std::size_t>(item.parent)].world;
            if (item.parent >= 0) {
                list.push_back(&item);
            }
        }
        std::stable_sort(list.begin(), list.end(), [](const sFlat* a, const sFlat* b) {
            if (a->sortKey != b->sortKey) {
                return a->sortKey < b->sortKey;
            }
            return a->world._43 > b->world._43;
        });
        for (const sFlat* item : list) {
            draws += item->sortKey;
        }
        benchmark::DoNotOptimize(draws);
    }
    Record("reference", state, Now() - start);
    state.SetItemsProcessed(state.iterations() * g_groups * kPerGroup);
}
BENCHMARK(PlainReference);

} // namespace

int main(int argc, char** argv)
{
    // A first argument of digits alone is the object count; the rest go to the benchmark library.
    if (argc > 1 && std::string(argv[1]).find_first_not_of("0123456789") == std::string::npos) {
        g_groups = std::max(1, std::atoi(argv[1]) / kPerGroup);
        for (int i = 1; i + 1 < argc; ++i) {
            argv[i] = argv[i + 1];
        }
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double scene = g_secondsPerFrame["scene"];
    double reference = g_secondsPerFrame["reference"];
    if (scene > 0 && reference > 0) {
        std::printf("\n%d objects: scene %.1f us/frame, reference %.1f us/frame, ratio %.2fx\n", g_groups * kPerGroup,
                    scene * 1e6, reference * 1e6, scene / reference);
    }
    return 0;
}
