// Vertex and index buffers and the device object list, without drawing.

#include "engine/graphics/directx_graphics_object.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/index_buffer.h"
#include "engine/graphics/vertex_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Checks how vertex and index buffers size themselves, limit locks and work out element offsets,
// then how graphics objects are told of device loss and reset. Buffers get their storage through
// Resize or SetData and are read through Lock, paired with Unlock whenever it returns a pointer.
// The bound-buffer globals and the device object list are shared by the whole process, and the
// threaded tests change them from a loader while the main thread binds or walks. Listed objects
// must therefore leave the list before their memory goes.
constexpr std::uint32_t kPositionColorTex = kFvfPosition | kFvfDiffuse | FvfTexCoords(1);

TEST(VertexBufferTest, ResizeGrowsByATenthPlusTwo)
{
    cVertexBuffer buffer(kPositionColorTex, nullptr, 0);
    EXPECT_EQ(buffer.GetStride(), 24U);
    // 100 + 100 / 10 + 2 = 112 in whole numbers. 105 still fits, so the GPU buffer stays; 113 is
    // the first count that does not, and gives 113 + 11 + 2 = 126.
    buffer.Resize(100);
    EXPECT_EQ(buffer.GetCapacity(), 112U);
    EXPECT_EQ(buffer.GetCount(), 100U);
    auto first = buffer.GetBuffer();
    buffer.Resize(105);
    EXPECT_EQ(buffer.GetBuffer(), first);
    EXPECT_EQ(buffer.GetCapacity(), 112U);
    buffer.Resize(113);
    EXPECT_EQ(buffer.GetCapacity(), 126U);
    EXPECT_NE(buffer.GetBuffer(), first);
    EXPECT_EQ(buffer.GetBuffer()->Capacity(), 126U);
}

TEST(VertexBufferTest, LockIsCutToTheVerticesInUse)
{
    cVertexBuffer buffer(kFvfPosition, nullptr, 0);
    // Capacity becomes 8 + 0 + 2 = 10, so there are two spare vertices that a lock must not reach.
    buffer.Resize(8);
    struct sCase
    {
        std::uint32_t first, count;
        long expectedOffset; // bytes from vertex 0, -1 for null
    };
    // Offsets are the first vertex times the stride of 12. A count of 0 means up to the last
    // vertex in use, and a start at or beyond the count of 8 gives null.
    const sCase cases[] = {{5, 0, 60}, {8, 1, -1}, {6, 10, 72}, {0, 8, 0}, {100, 0, -1}};
    std::uint8_t* base = buffer.Lock(0, 0);
    ASSERT_NE(base, nullptr);
    buffer.Unlock();
    for (const sCase& c : cases) {
        std::uint8_t* at = buffer.Lock(c.first, c.count);
        if (c.expectedOffset < 0) {
            EXPECT_EQ(at, nullptr) << c.first << "," << c.count;
            // A refused lock holds nothing, so it gets no Unlock.
            continue;
        }
        ASSERT_NE(at, nullptr) << c.first << "," << c.count;
        EXPECT_EQ(at - base, c.expectedOffset);
        buffer.Unlock();
    }
    // Lock (6, 10) covers two vertices: the end of the GPU buffer's copy is not reached through it.
    EXPECT_EQ(cVertexBuffer().Lock(0, 0), nullptr);
}

TEST(VertexBufferTest, SetDataAndUpdateCopyTheVertices)
{
    cVertexBuffer buffer(kFvfPosition, nullptr, 0);
    const float three[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    buffer.SetData(three, 3);
    EXPECT_EQ(buffer.GetCount(), 3U);
    const float one[6] = {-1, -2, -3, -4, -5, -6};
    buffer.Update(one, 2); // overwrites the first two, keeps the count
    EXPECT_EQ(buffer.GetCount(), 3U);
    auto* floats = reinterpret_cast<float*>(buffer.Lock(0, 0));
    ASSERT_NE(floats, nullptr);
    EXPECT_EQ(floats[0], -1);
    EXPECT_EQ(floats[5], -6);
    // Float 6 is the x of the third vertex, beyond the two that Update wrote.
    EXPECT_EQ(floats[6], 7);
    buffer.Unlock();
}

TEST(VertexBufferTest, SwitchingDynamicDropsTheContentsAndJoinsTheList)
{
    cVertexBuffer buffer(kFvfPosition, nullptr, 0);
    const float v[3] = {1, 2, 3};
    buffer.SetData(v, 1);
    // The buffer is static already, so asking for that again must keep its contents.
    buffer.SetDynamic(false);
    EXPECT_EQ(buffer.GetCount(), 1U);
    EXPECT_FALSE(DeviceObjectListContains(&buffer));
    // A dynamic buffer has to hear of device loss, so the switch puts it on the list. Storage and
    // count are dropped, and the caller has to fill it again.
    buffer.SetDynamic(true);
    EXPECT_EQ(buffer.GetCount(), 0U);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_TRUE(DeviceObjectListContains(&buffer));
    buffer.SetDynamic(false);
    EXPECT_FALSE(DeviceObjectListContains(&buffer));
}

TEST(VertexBufferTest, ElementOffsetsOfFormatCodes)
{
    // 12 for the position, 12 for the normal, 4 for the colour and 2 x 8 for the texture
    // coordinates make 44.
    cVertexBuffer full(kFvfPosition | kFvfNormal | kFvfDiffuse | FvfTexCoords(2), nullptr, 0);
    EXPECT_EQ(full.GetStride(), 44U);
    struct sCase
    {
        std::uint32_t part, offset;
    };
    // Texture sets count from one here: set 1 begins at 28 and set 2 at 28 + 8 = 36. Zero gives
    // the start of the sets, and a number beyond the last gives the stride, 44.
    const sCase cases[] = {{kFvfPosition, 0},     {kFvfNormal, 12},      {kFvfDiffuse, 24},    {FvfTexCoords(0), 28},
                           {FvfTexCoords(1), 28}, {FvfTexCoords(2), 36}, {FvfTexCoords(5), 44}};
    for (const sCase& c : cases) {
        EXPECT_EQ(full.GetElementOffset(c.part), c.offset) << std::hex << c.part;
    }
    // A part the format lacks sits where it would begin.
    cVertexBuffer noNormal(kFvfPosition | kFvfDiffuse | FvfTexCoords(1), nullptr, 0);
    // Normal and colour both answer 12, so an offset does not tell whether the format has the
    // part.
    EXPECT_EQ(noNormal.GetElementOffset(kFvfNormal), 12U);
    EXPECT_EQ(noNormal.GetElementOffset(kFvfDiffuse), 12U);
    EXPECT_EQ(noNormal.GetElementOffset(FvfTexCoords(1)), 16U);
}

// Fills in stream 0 and the default method, so that the tests name only what differs between
// elements.
sDeclarationElement Element(std::uint16_t offset, std::uint8_t type, std::uint8_t usage, std::uint8_t index = 0)
{
    return sDeclarationElement{0, offset, type, 0, usage, index};
}

// Ends the element list, as D3DDECL_END does. The counts passed to the constructor include it.
const sDeclarationElement kEnd{0xFF, 0, kDeclTypeUnused, 0, 0, 0};

TEST(VertexBufferTest, DeclarationsGiveStrideAndOffsetsFromTheirElements)
{
    const sDeclarationElement elements[] = {
        Element(0, kDeclTypeFloat3, kDeclUsagePosition), Element(12, kDeclTypeFloat3, kDeclUsageNormal),
        Element(24, kDeclTypeFloat2, kDeclUsageTexCoord, 0), Element(32, kDeclTypeFloat2, kDeclUsageTexCoord, 1), kEnd};
    cVertexBuffer buffer(kFormatDeclaration, elements, 5);
    EXPECT_EQ(buffer.GetFormat(), kFormatDeclaration);
    EXPECT_EQ(buffer.GetStride(), 40U);
    EXPECT_EQ(buffer.GetElementOffset(kFvfPosition), 0U);
    EXPECT_EQ(buffer.GetElementOffset(kFvfNormal), 12U);
    // With a declaration the texture sets go by usage index and count from zero, unlike with
    // format codes, where FvfTexCoords(1) is the first set.
    EXPECT_EQ(buffer.GetElementOffset(FvfTexCoords(0)), 24U);
    EXPECT_EQ(buffer.GetElementOffset(FvfTexCoords(1)), 32U);
    buffer.Resize(3);
    EXPECT_NE(buffer.Lock(0, 0), nullptr);
    buffer.Unlock();
}

TEST(VertexBufferTest, DeclarationsThatCannotBeRealAreRefused)
{
    const sDeclarationElement good[] = {Element(0, kDeclTypeFloat3, kDeclUsagePosition), kEnd};
    const sDeclarationElement unknownType[] = {Element(0, 40, kDeclUsagePosition), kEnd};
    // The sizes add up to a stride of 24, but the second element would run from 20 to 32.
    const sDeclarationElement pastStride[] = {Element(0, kDeclTypeFloat3, kDeclUsagePosition),
                                              Element(20, kDeclTypeFloat3, kDeclUsageNormal), kEnd};
    struct sCase
    {
        const char* name;
        const sDeclarationElement* elements;
        std::uint32_t count;
    };
    // The huge count is refused even though the list behind it has a proper end marker, and a list
    // holding just the marker describes no vertex at all.
    const sCase cases[] = {
        {"no elements at all", nullptr, 0xFFFFFFFF},
        {"a huge count", good, 0xFFFFFFFF},
        {"nothing but the end", good + 1, 1},
        {"zero", good, 0},
        {"unknown type", unknownType, 2},
        {"element past the stride", pastStride, 3},
    };
    for (const sCase& c : cases) {
        cVertexBuffer buffer(kFormatDeclaration, c.elements, c.count);
        EXPECT_EQ(buffer.GetStride(), 0U) << c.name;
        // A refused declaration shows as stride 0. Resize must then cope with it, and there is
        // still nothing to lock.
        buffer.Resize(4);
        EXPECT_EQ(buffer.Lock(0, 0), nullptr) << c.name;
    }
    // One unknown bit refuses the whole code, even beside a known one, as the size of its part
    // cannot be told.
    cVertexBuffer unknownBits(0x4000 | kFvfPosition, nullptr, 0);
    EXPECT_EQ(unknownBits.GetStride(), 0U);
}

TEST(IndexBufferTest, SetDataMakesExactlyTheCountAndResizeGrows)
{
    cIndexBuffer buffer;
    // The count is well above 65535: the indices are 16 bits wide, but the number of them is not.
    buffer.Resize(180000);
    EXPECT_EQ(buffer.GetCapacity(), 180000U + 18000U + 2U);
    std::vector<std::uint16_t> indices(180000, 7);
    // The data would fit the 198002 already there; SetData still makes storage of exactly its
    // count.
    buffer.SetData(indices.data(), 180000);
    EXPECT_EQ(buffer.GetCapacity(), 180000U);
    EXPECT_EQ(buffer.GetCount(), 180000U);
    EXPECT_EQ(buffer.GetBuffer()->Capacity(), 180000U);
    // Only one index is left from 179999 on, so the 5 is cut to 1. Starting one further gives
    // null.
    std::uint16_t* at = buffer.Lock(179999, 5);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(*at, 7);
    buffer.Unlock();
    EXPECT_EQ(buffer.Lock(180000, 1), nullptr);
}

// Models load on other threads while the main thread binds: a buffer refilled there forgets the binding only
// when it is the bound one.
TEST(BoundBuffersTest, ReleasingABufferOnALoadingThreadForgetsOnlyItsOwnBinding)
{
    cVertexBuffer shown(kPositionColorTex, nullptr, 0);
    shown.Resize(4);
    cIndexBuffer shownIndices;
    shownIndices.Resize(6);
    std::atomic<bool> loaded{false};
    std::thread loader([&loaded] {
        cVertexBuffer vertices(kPositionColorTex, nullptr, 0);
        cIndexBuffer indices;
        // Small counts outgrow the storage at every step, later ones only now and then: 64 makes
        // room for 72, so 72 fits. Each growth releases a buffer while the main thread is binding.
        for (std::uint32_t count = 8; count < 4000; count += 8) {
            vertices.Resize(count);
            indices.Resize(count);
        }
        loaded.store(true);
    });
    while (!loaded.load()) {
        shown.Bind();
        shownIndices.Bind();
        g_boundVertexBuffer = nullptr; // as a frame's start does
        g_boundIndexBuffer = nullptr;
    }
    loader.join();
    // Each round of the loop ends with the bindings cleared, so both are bound again before the
    // check.
    shown.Bind();
    shownIndices.Bind();
    EXPECT_EQ(g_boundVertexBuffer.load(), &shown);
    EXPECT_EQ(g_boundIndexBuffer.load(), &shownIndices);
    // The bound buffers have room for 6 and 8, so these sizes force both to release their storage.
    // Joining before the loads makes sure that the release is done.
    std::thread([&shown, &shownIndices] {
        shown.Resize(400);
        shownIndices.Resize(600);
    }).join();
    EXPECT_EQ(g_boundVertexBuffer.load(), nullptr);
    EXPECT_EQ(g_boundIndexBuffer.load(), nullptr);
}

// Lists itself on construction and writes each message to a log shared with the other recorders,
// so the log shows the order of the calls. The log is not owned and has to outlive the recorder.
class cRecorder : public cDirectXGraphicsObject
{
public:
    explicit cRecorder(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name))
    {
        DeviceObjectListAdd(this);
    }
    void OnDeviceLost() override
    {
        m_log->push_back(m_name + " lost");
        if (onLost) {
            onLost();
        }
    }
    void OnDeviceReset() override { m_log->push_back(m_name + " reset"); }
    // Runs inside the walk, on the walking thread, so a test can change the list halfway through.
    std::function<void()> onLost;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(DeviceObjectListTest, WalkTellsObjectsInOrderSkippingOnesRemovedAndNotOnesAdded)
{
    std::vector<std::string> log;
    auto a = std::make_unique<cRecorder>(&log, "a");
    auto b = std::make_unique<cRecorder>(&log, "b");
    auto c = std::make_unique<cRecorder>(&log, "c");
    EXPECT_FALSE(DeviceObjectListAdd(a.get())); // listed once
    std::unique_ptr<cRecorder> late;
    a->onLost = [&] {
        // Destroying a recorder also takes it off the list, here from within a callback of the
        // walk itself.
        c.reset();                                        // removed during the walk: not told
        late = std::make_unique<cRecorder>(&log, "late"); // added during the walk: not told this time
    };
    NotifyDeviceLost();
    EXPECT_EQ(log, (std::vector<std::string>{"a lost", "b lost"}));
    log.clear();
    a->onLost = nullptr;
    NotifyDeviceReset();
    // The late recorder was added last, so it is told last.
    EXPECT_EQ(log, (std::vector<std::string>{"a reset", "b reset", "late reset"}));
    b.reset();
    EXPECT_FALSE(DeviceObjectListRemove(b.get()));
}

TEST(DeviceObjectListTest, AnObjectMadeAtAFreedAddressDuringTheWalkIsNotTold)
{
    // The same storage is reused on purpose, whatever the allocator would do.
    std::vector<std::string> log;
    auto a = std::make_unique<cRecorder>(&log, "a");
    alignas(cRecorder) unsigned char slot[sizeof(cRecorder)];
    auto* b = new (slot) cRecorder(&log, "b");
    a->onLost = [&] {
        // The new object has the same address as the one the walk set out to tell, so comparing
        // pointers alone would take it for b.
        b->~cRecorder();
        b = new (slot) cRecorder(&log, "reborn");
    };
    NotifyDeviceLost();
    EXPECT_EQ(log, (std::vector<std::string>{"a lost"}));
    log.clear();
    a->onLost = nullptr;
    NotifyDeviceReset();
    EXPECT_EQ(log, (std::vector<std::string>{"a reset", "reborn reset"}));
    // Objects built by placement new are not destroyed by themselves. Without this call the list
    // would keep a pointer into a stack slot that is gone.
    b->~cRecorder();
}

// Counts what one object is told; a second loss without a reset between them (or the reverse) is a fault.
class cCounter : public cDirectXGraphicsObject
{
public:
    cCounter() { DeviceObjectListAdd(this); }
    void OnDeviceLost() override { Tell(true); }
    void OnDeviceReset() override { Tell(false); }
    int losses = 0;
    int resets = 0;
    bool repeated = false;

private:
    void Tell(bool lost)
    {
        // The m_told check lets a first message of either kind pass: an object added between a
        // loss and its reset may hear the reset first. Once set, repeated stays set.
        repeated = repeated || (m_told && m_lastLost == lost);
        m_told = true;
        m_lastLost = lost;
        ++(lost ? losses : resets);
    }
    bool m_told = false;
    bool m_lastLost = false;
};

TEST(DeviceObjectListTest, LoadingThreadsMayAddWhileTheMainThreadWalks)
{
    constexpr int kWalks = 200;
    std::vector<std::unique_ptr<cCounter>> steady(8);
    for (auto& counter : steady) {
        counter = std::make_unique<cCounter>();
    }
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::atomic<int> repeats{0};
    std::thread loader([&] {
        while (!stop.load()) {
            auto counter = std::make_unique<cCounter>();
            std::this_thread::yield();
            DeviceObjectListRemove(counter.get()); // the walk may still be telling it until this returns
            // The counter's fields are plain, not atomic, so they are read only after the removal
            // has returned.
            if (counter->repeated) {
                ++repeats;
            }
            ++made;
        }
    });
    // Walk until the loader has come and gone many times while walks ran, or a deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int walks = 0;
    // At least 200 walks are made. The deadline limits only the extra wait for 100 loader rounds,
    // so a starved loader fails the check below and does not hang the test.
    while (walks < kWalks || (made.load() < 100 && std::chrono::steady_clock::now() < deadline)) {
        NotifyDeviceLost();
        NotifyDeviceReset();
        ++walks;
    }
    stop.store(true);
    loader.join();
    EXPECT_GE(made.load(), 100);
    EXPECT_EQ(repeats.load(), 0);
    for (const auto& counter : steady) {
        // These were listed before the first walk and stay until the end, so each must have heard
        // every loss and every reset exactly once.
        EXPECT_EQ(counter->losses, walks);
        EXPECT_EQ(counter->resets, walks);
        EXPECT_FALSE(counter->repeated);
    }
}

} // namespace
