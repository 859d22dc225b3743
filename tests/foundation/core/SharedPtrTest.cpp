#include "foundation/core/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>
#include <vector>

namespace Tovu {
namespace {

// Records its own deletion so tests can see when the count reached zero.
class Tracked : public Shareable {
public:
    explicit Tracked(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    ~Tracked() override { m_log.push_back(m_id); }

private:
    std::vector<int>& m_log;
    int m_id;
};

// Holds another object, so deleting it drops a reference to that one.
class Holder : public Shareable {
public:
    SharedPtr<Holder> m_next;
};

TEST(SharedPtr, CountFollowsCopiesAndLastHolderDeletes)
{
    std::vector<int> deleted;
    auto* object = new Tracked(deleted, 1);
    EXPECT_EQ(object->RefCount(), 0);
    {
        SharedPtr<Tracked> a(object);
        SharedPtr<Tracked> b(a);
        SharedPtr<Tracked> separate(object);  // count lives in the object
        EXPECT_EQ(object->RefCount(), 3);
    }
    EXPECT_EQ(deleted, std::vector<int>{1});
}

TEST(SharedPtr, SelfAssignmentKeepsObjectAlive)
{
    std::vector<int> deleted;
    SharedPtr<Tracked> a(new Tracked(deleted, 1));
    SharedPtr<Tracked>& alias = a;
    a = alias;
    a = a.GetPtr();
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(a->RefCount(), 1);
}

TEST(SharedPtr, AssignmentDeletesOldOnlyAfterNewIsAttached)
{
    // The old object holds the only reference to the new one: detaching the
    // old first would delete the new object before it is attached.
    auto* first = new Holder;
    auto* second = new Holder;
    SharedPtr<Holder> p(first);
    first->m_next = second;
    EXPECT_EQ(second->RefCount(), 1);
    p = first->m_next;
    ASSERT_EQ(p.GetPtr(), second);
    EXPECT_EQ(second->RefCount(), 1);
}

TEST(SharedPtr, AssigningOverLastReferenceDeletesOldObject)
{
    std::vector<int> deleted;
    SharedPtr<Tracked> p(new Tracked(deleted, 1));
    p = new Tracked(deleted, 2);
    EXPECT_EQ(deleted, std::vector<int>{1});
    p = nullptr;
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
}

TEST(SharedPtr, NullCanBeCopiedAssignedAndDestroyed)
{
    SharedPtr<Tracked> a;
    SharedPtr<Tracked> b(a);
    a = b;
    EXPECT_FALSE(a);
    EXPECT_EQ(b.GetPtr(), nullptr);
}

TEST(SharedPtr, RawPointerIsAdoptedOnlyWhenAskedFor)
{
    // An implicit conversion would let a function taking a SharedPtr adopt,
    // and then delete, an object on the stack.
    EXPECT_FALSE((std::is_convertible<Tracked*, SharedPtr<Tracked>>::value));
    EXPECT_TRUE((std::is_constructible<SharedPtr<Tracked>, Tracked*>::value));
    EXPECT_TRUE((std::is_convertible<std::nullptr_t, SharedPtr<Tracked>>::value));
}

}
}
