/*
 * Checks who deletes a shared object and when, and how delegates compare. The pointer tests hand
 * over an object that increments an outside counter in its destructor, so a missing or repeated
 * delete shows up as a wrong number. The delegate test binds two methods of two targets and a free
 * function, compares pairs from a table, then invokes two delegates to see that the bound methods
 * run.
 */
#include "engine/foundation/core/delegate.h"
#include "engine/foundation/core/shared_ptr.h"

#include <gtest/gtest.h>

namespace {
struct Counted
{
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    // The counter belongs to the test and must outlive the object, because the destructor writes
    // through the pointer.
    virtual ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

TEST(SharedPtr, SelfAssignmentAndReattachKeepTheObject)
{
    int deaths = 0;
    auto* object = new Counted(&deaths);
    cSharedPtr<Counted> a(object);
    cSharedPtr<Counted>& alias = a;
    a = alias;
    EXPECT_EQ(a.Get(), object);
    EXPECT_EQ(a.UseCount(), 1);
    // Attaching the pointer already held must not drop the only reference first; that would delete
    // the object and leave the handle dangling.
    a.Attach(object);
    EXPECT_EQ(a.Get(), object);
    EXPECT_EQ(deaths, 0);
    a.Reset();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(a);
}

TEST(SharedPtr, LastReleaseDeletesOnce)
{
    int deaths = 0;
    {
        cSharedPtr<Counted> a(new Counted(&deaths));
        cSharedPtr<Counted> b = a;
        cSharedPtr<Counted> c;
        c = b;
        EXPECT_EQ(a.UseCount(), 3);
        // The count goes from 3 to 2 and then 1, so nothing is deleted until c is overwritten with
        // an empty pointer.
        a.Reset();
        b.Reset();
        EXPECT_EQ(deaths, 0);
        cSharedPtr<Counted> empty;
        empty.Reset();
        c = empty;
        EXPECT_EQ(deaths, 1);
    }
    // The pointers destroyed at the end of the block were all empty by then, so the count of
    // deaths stays at 1.
    EXPECT_EQ(deaths, 1);
}

struct Target
{
    void OnA(int value) { sum += value; }
    void OnB(int value) { sum -= value; }
    int sum = 0;
};

void FreeFunction(int) {}

TEST(Delegate, EqualityTable)
{
    Target t1;
    Target t2;
    cDelegateRef<int> a1(MakeMemberDelegate(&t1, &Target::OnA));
    cDelegateRef<int> a1Again(MakeMemberDelegate(&t1, &Target::OnA));
    cDelegateRef<int> b1(MakeMemberDelegate(&t1, &Target::OnB));
    cDelegateRef<int> a2(MakeMemberDelegate(&t2, &Target::OnA));
    cDelegateRef<int> f(MakeFunctionDelegate(&FreeFunction));
    cDelegateRef<int> fAgain(MakeFunctionDelegate(&FreeFunction));
    cDelegateRef<int> empty1;
    cDelegateRef<int> empty2;

    struct Case
    {
        const cDelegateRef<int>* left;
        const cDelegateRef<int>* right;
        bool equal;
    };
    // Member delegates are equal only if both object and method match: a1 differs from b1 by
    // method and from a2 by object. Two empty delegates are equal, an empty and a bound one are
    // not, whichever side is empty.
    const Case cases[] = {
        {&a1, &a1Again, true}, {&a1, &b1, false},        {&a1, &a2, false},     {&f, &fAgain, true},
        {&f, &a1, false},      {&empty1, &empty2, true}, {&a1, &empty1, false}, {&empty1, &a1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelegatesEqual(*c.left, *c.right), c.equal);
    }

    // OnA adds 5 and OnB subtracts 2, so the shared target ends at 3 only if each delegate calls
    // its own method.
    a1->Invoke(5);
    b1->Invoke(2);
    EXPECT_EQ(t1.sum, 3);
}
} // namespace
