/*
 * Exercises the resource manager through a resource kind that counts its own loads and unloads.
 * The fixture registers that kind under the name "counting", creates resources by name and keeps
 * raw pointers to them for clean-up, while the tests take and drop references through handles that
 * look resources up by name. A load is expected when the count leaves zero and an unload when it
 * returns there, and the counters inside the resource show whether that happened, also with two
 * threads sharing one name. Registration has to come before creation, and creation before a handle
 * can find the name.
 */
#include "engine/foundation/resources/data_resource.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/xml/xml_resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Counts loads and unloads, and notices a load of a resource that is already loaded (or an unload of one
// that is not), which is what unsynchronised counts would cause.
class cCountingResource : public cResource
{
public:
    static constexpr const char* kLookupType = "counting";

    cCountingResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

    bool Load() override
    {
        // exchange returns the earlier value in one atomic step, so a second load without an
        // unload in between sees true and is counted, even if both calls run at once.
        if (m_loaded.exchange(true)) {
            ++m_overlaps;
        }
        ++m_loads;
        return true;
    }
    bool Unload() override
    {
        if (!m_loaded.exchange(false)) {
            ++m_overlaps;
        }
        ++m_unloads;
        return true;
    }
    void Register() override { RegisterTyped(this); }
    void Unregister() override { UnregisterTyped(this); }
    std::string GetType() const override { return "counting"; }

    std::atomic<bool> m_loaded{false};
    std::atomic<int> m_loads{0};
    std::atomic<int> m_unloads{0};
    std::atomic<int> m_overlaps{0};
};

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before Make: an unregistered kind yields a plain data resource, and the cast in
        // Make would then be wrong.
        cResourceManager::Instance().RegisterType("counting", &CreateResourceOf<cCountingResource>);
    }
    void TearDown() override
    {
        for (cResource* resource : m_resources) {
            // Unregistering comes before the delete so that no registry entry still points at
            // freed memory. Handles local to a test body are already gone when TearDown runs.
            resource->Unregister();
            delete resource;
        }
    }
    cCountingResource* Make(const std::string& name)
    {
        cResource* resource = cResourceManager::Instance().CreateResource("counting", name, cResourceSource());
        resource->Register();
        m_resources.push_back(resource);
        // The static cast relies on the factory that SetUp registered for "counting"; nothing
        // checks the type at run time.
        return static_cast<cCountingResource*>(resource);
    }

    std::vector<cResource*> m_resources;
};

TEST_F(ResourceManagerTest, FirstReferenceLoadsLastReleaseUnloadsAndReferenceReloads)
{
    cCountingResource* wood = Make("wood");
    EXPECT_EQ(wood->DecRef(), 0); // at 0 it stays 0 and unloads nothing
    {
        // The first handle takes the count from 0 to 1 and loads; the copy below takes it to 2
        // without a second load.
        cResourcePtr<cCountingResource> first("wood");
        ASSERT_EQ(first.Get(), wood);
        cResourcePtr<cCountingResource> second = first;
        EXPECT_EQ(wood->GetRefCount(), 2);
        EXPECT_EQ(wood->m_loads, 1);
        // Re-assigning the held name takes the new reference first, so the resource stays loaded.
        first.Assign("wood");
        second.Assign("wood");
        EXPECT_EQ(wood->m_loads, 1);
        EXPECT_EQ(wood->m_unloads, 0);
    }
    // Leaving the block destroyed both handles, so the count fell from 2 to 0 and the single
    // unload happened at the last one.
    EXPECT_EQ(wood->GetRefCount(), 0);
    EXPECT_EQ(wood->m_unloads, 1);
    // The registered object outlives its unload, so a new handle finds the same resource and loads
    // it a second time.
    cResourcePtr<cCountingResource> again("wood");
    EXPECT_EQ(wood->m_loads, 2);
    EXPECT_EQ(wood->m_overlaps, 0);
}

TEST_F(ResourceManagerTest, LookupsAreExactAndMissingNamesAreReported)
{
    Make("wood");
    testing::internal::CaptureStderr();
    // An empty name gives an empty handle without a message, while a name that merely differs in
    // case is reported as missing.
    cResourcePtr<cCountingResource> empty("");
    cResourcePtr<cCountingResource> wrongCase("Wood");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(empty);
    EXPECT_FALSE(wrongCase);
    EXPECT_NE(log.find("counting[Wood] not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("counting[]"), std::string::npos) << log;

    testing::internal::CaptureStderr();
    cResourceManager::Instance().Report("shader", "glow", "not found");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ResourceManagerTest, LastRegisteredNameWinsAndStaysAfterTheOtherIsGone)
{
    cCountingResource* first = Make("hero");
    cCountingResource* second = Make("hero");
    cResourcePtr<cCountingResource> hero("hero");
    EXPECT_EQ(hero.Get(), second);
    // Unregistering the loser leaves the winner's entries alone.
    first->Unregister();
    // The registry for the concrete type and the general one are separate maps, so both are
    // checked. TearDown unregisters the first resource once more, which must stay harmless.
    EXPECT_EQ(cResourceManager::GetRegistry<cCountingResource>().at("hero"), second);
    EXPECT_EQ(cResourceManager::GetRegistry().at("hero"), second);
}

TEST_F(ResourceManagerTest, UnknownTypesAndExtensionsMakeDataResources)
{
    cResourceManager& manager = cResourceManager::Instance();
    // These objects are never registered, so unique_ptr can delete them without an Unregister
    // call.
    std::unique_ptr<cResource> unknown(manager.CreateResource("no_such_kind", "a", cResourceSource()));
    std::unique_ptr<cResource> byExtension(manager.CreateResourceByExtension("bin", "b", cResourceSource()));
    std::unique_ptr<cResource> xml(manager.CreateResourceByExtension("xml", "c", cResourceSource()));
    EXPECT_EQ(unknown->GetType(), "data");
    EXPECT_EQ(byExtension->GetType(), "data");
    EXPECT_EQ(xml->GetType(), "xml");
}

TEST_F(ResourceManagerTest, TwoThreadsTakingAndReleasingKeepCountsAndLoadsTogether)
{
    cCountingResource* shared = Make("shared");
    constexpr int kRounds = 20000;
    auto worker = [] {
        for (int i = 0; i < kRounds; ++i) {
            cResourcePtr<cCountingResource> handle("shared");
            // Taken alone, one round moves the count 1, 2, 1, 0: the copy keeps the resource
            // loaded past Reset and gives up the last reference at the end of the round.
            cResourcePtr<cCountingResource> copy = handle;
            handle.Reset();
        }
    };
    std::thread a(worker);
    std::thread b(worker);
    a.join();
    b.join();
    EXPECT_EQ(shared->GetRefCount(), 0);
    EXPECT_EQ(shared->m_overlaps, 0);
    // The number of loads depends on how the threads interleave, since the count reaches zero only
    // when neither holds a handle. Equality with the unloads is therefore checked, not a fixed
    // number.
    EXPECT_EQ(shared->m_loads.load(), shared->m_unloads.load());
    EXPECT_FALSE(shared->m_loaded);
}

TEST_F(ResourceManagerTest, ReleaseAfterShutdownDoesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so destroying the singletons leaves the parent's manager
    // intact for other tests. The child ends with _exit, which skips static destructors, and
    // reports 0 only if Release returned -1.
    EXPECT_EXIT(
        {
            Make("late");
            auto* handle = new cResourcePtr<cCountingResource>("late");
            SingletoneDestroyAll();
            delete handle; // gives its reference back after the manager and its groups are gone
            _exit(cResourceManager::Release(nullptr) == -1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
