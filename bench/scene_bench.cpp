// A scene of 2,000 drawn objects (40 groups of 50, some moving each frame) updated and drawn: the update
// walk, the transform refresh, the render-list build and its sort by sort key and depth, against a plain
// reference that does the same matrix products, collection and stable sort over a flat array.
//
// The device is not created, so drawing returns before any GL call: the figures are the CPU time of one
// frame outside GL. Run: build-release/bench/scene_bench

#include "engine/foundation/config/config.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kGroups = 40;
constexpr int kPerGroup = 50;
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
    for (int g = 0; g < kGroups; ++g) {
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
    for (cGameObject* child : std::vector<cGameObject*>(static_cast<cGameObject*>(manager.camera)->Children())) {
        delete child;
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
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
    for (int g = 0; g < kGroups; ++g) {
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
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(PlainReference);

} // namespace
