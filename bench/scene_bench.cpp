// A scene of drawn objects in groups of 50 (some moving each frame) updated and drawn: the update walk, the
// transform refresh, the render-list build and its sort by sort key and depth, and the draw calls, against a
// plain reference over a flat array that does the same work: the same controller calls, matrix products,
// visibility and alpha checks, stable sort and draw calls. At the end the program prints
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
#include <memory>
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

// The same work without the tree, over a flat array in tree order (parents first): each shown object's
// controller updated through a virtual call; world matrices refreshed where the object moved or its parent's
// was refreshed, colours and shown flags carried down; collection of the shown, not transparent objects with a
// controller; the same stable sort; one virtual draw call each.
class cFlatController
{
public:
    virtual ~cFlatController() = default;
    virtual void Update(float /*dt*/) {}
    virtual void Draw() { ++cCountingController::s_draws; }
};

struct sFlat
{
    cMatrix local;
    cMatrix world;
    sColor localColor{1.0F, 1.0F, 1.0F, 1.0F};
    sColor worldColor{1.0F, 1.0F, 1.0F, 1.0F};
    int parent = -1;
    int sortKey = 0;
    bool dirty = true;
    bool refreshed = false;
    bool visible = true;
    bool shown = true;
    std::unique_ptr<cFlatController> controller; // none on groups
};

// The shape of the scene's render item, so that the sort moves as many bytes.
struct sFlatItem
{
    const sFlat* item;
    const void* camera;
    int sortKey;
    float depth;
};

void PlainReference(benchmark::State& state)
{
    std::vector<sFlat> items;
    std::vector<std::size_t> movers;
    items.reserve(static_cast<std::size_t>(g_groups) * (kPerGroup + 1));
    for (int g = 0; g < g_groups; ++g) {
        const int groupIndex = static_cast<int>(items.size());
        sFlat& group = items.emplace_back();
        group.local = Translation(static_cast<float>(g), 0.0F, 0.0F);
        for (int i = 0; i < kPerGroup; ++i) {
            sFlat& item = items.emplace_back();
            item.local = Translation(0.0F, static_cast<float>(i), static_cast<float>((i * 7) % 13));
            item.parent = groupIndex;
            item.sortKey = i % 3;
            item.controller = std::make_unique<cFlatController>();
            if (i % 10 == 0) {
                movers.push_back(items.size() - 1);
            }
        }
    }
    std::vector<sFlatItem> list;
    list.reserve(items.size());
    float t = 0.0F;
    double start = Now();
    for (auto _ : state) {
        t += kFrame;
        for (std::size_t mover : movers) {
            items[mover].local._43 = t - static_cast<float>(static_cast<int>(t));
            items[mover].dirty = true;
        }
        for (sFlat& item : items) {
            bool parentShown = item.parent < 0 || items[static_cast<std::size_t>(item.parent)].shown;
            if (item.controller && item.visible && parentShown) {
                item.controller->Update(kFrame);
            }
        }
        for (sFlat& item : items) {
            const sFlat* parent = item.parent < 0 ? nullptr : &items[static_cast<std::size_t>(item.parent)];
            item.refreshed = item.dirty || (parent != nullptr && parent->refreshed);
            if (item.refreshed) {
                item.world = parent != nullptr ? item.local * parent->world : item.local;
                item.worldColor =
                    parent != nullptr ? sColor::Min(parent->worldColor, item.localColor) : item.localColor;
                item.dirty = false;
            }
            item.shown = item.visible && (parent == nullptr || parent->shown);
        }
        list.clear();
        for (const sFlat& item : items) {
            if (item.shown && item.worldColor.a > 0.0001F && item.controller) {
                list.push_back({&item, nullptr, item.sortKey, item.world._43});
            }
        }
        std::stable_sort(list.begin(), list.end(), [](const sFlatItem& a, const sFlatItem& b) {
            if (a.sortKey != b.sortKey) {
                return a.sortKey < b.sortKey;
            }
            return a.depth > b.depth;
        });
        for (const sFlatItem& item : list) {
            item.item->controller->Draw();
        }
        benchmark::DoNotOptimize(list.data());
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
