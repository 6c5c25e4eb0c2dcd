/*
 * Exercises intrusive reference counts and the weak reference proxies that outlive their objects.
 * An object gets a proxy at its first Acquire and holds one count on it, each weak reference holds
 * another, and the proxy's index is free again once all are gone. The proxy table is global to the
 * process, so the fixture destroys it around each test to make the indices predictable.
 */
#include "engine/core/refcount/WeakRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/refcount/RCObject.h"

namespace zyn {
namespace {

// Reports its own destruction through a counter owned by the test, which can still be read after
// the object is gone.
class Counted : public RCObject {
 public:
  explicit Counted(int* deletions = nullptr) : deletions_(deletions) {}
  ~Counted() override {
    if (deletions_ != nullptr) ++*deletions_;
  }

 private:
  int* deletions_;
};

// Each test starts from a fresh proxy table.
class WeakRefTest : public testing::Test {
 protected:
  void SetUp() override { WeakRefTable::Destroy(); }
  void TearDown() override { WeakRefTable::Destroy(); }
};

TEST_F(WeakRefTest, TheFirstProxyHasIndexOneAndIsSharedByTheObjectsWeakReferences) {
  EXPECT_FALSE(WeakRefTable::Exists());
  Counted object;
  EXPECT_EQ(object.GetWeakProxyIndex(), 0);
  WeakRefProxy* first = WeakRef::Acquire(&object);
  WeakRefProxy* second = WeakRef::Acquire(&object);
  EXPECT_TRUE(WeakRefTable::Exists());
  EXPECT_EQ(object.GetWeakProxyIndex(), 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->count, 3);  // the object and two references
  EXPECT_EQ(WeakRef::Resolve(first), &object);
  // Release takes the holder's pointer by reference and clears it, so a released reference cannot
  // be used again by mistake.
  WeakRef::Release(first);
  EXPECT_EQ(first, nullptr);
  WeakRef::Release(second);
  EXPECT_EQ(WeakRef::Acquire(nullptr), nullptr);
  WeakRefProxy* none = nullptr;
  EXPECT_EQ(WeakRef::Resolve(none), nullptr);
  WeakRef::Release(none);
}

TEST_F(WeakRefTest, ADeadTargetResolvesToNullOnceAndItsProxyIsReusedAfterTheLastRelease) {
  auto* object = new Counted;
  WeakRefProxy* weak = WeakRef::Acquire(object);
  WeakRefProxy* other = WeakRef::Acquire(object);
  // Read before the delete, since the index is needed after the object is gone.
  const uint16_t index = object->GetWeakProxyIndex();
  // The dying object clears the target and drops its own count, taking the proxy from 3 to 2.
  delete object;
  EXPECT_EQ(weak->target, nullptr);
  EXPECT_EQ(weak->count, 2);

  EXPECT_EQ(WeakRef::Resolve(weak), nullptr);
  EXPECT_EQ(weak, nullptr);  // the holder's reference was released and cleared
  Counted unrelated;
  EXPECT_NE(WeakRefTable::Allocate(&unrelated), index);  // still held by `other`
  // Resolve already took the count from 2 to 1, so this is the release that frees the index.
  WeakRef::Release(other);
  Counted next;
  EXPECT_EQ(WeakRefTable::Allocate(&next), index);  // back at the front of the free list
}

TEST_F(WeakRefTest, AHeldReferenceKeepsADeadTargetsProxyUntilItIsReleased) {
  auto* object = new Counted;
  WeakRefProxy* weak = WeakRef::Acquire(object);
  const uint16_t index = object->GetWeakProxyIndex();
  delete object;
  // Hold adds a reference to the proxy itself and does not need a live target: the count goes from
  // 1, left by the object's death, to 2.
  WeakRefProxy* held = WeakRef::Hold(weak);
  EXPECT_EQ(held, weak);
  EXPECT_EQ(held->count, 2);
  WeakRef::Release(weak);
  Counted unrelated;
  EXPECT_NE(WeakRefTable::Allocate(&unrelated), index);  // still held
  WeakRef::Release(held);
  Counted next;
  EXPECT_EQ(WeakRefTable::Allocate(&next), index);
  EXPECT_EQ(WeakRef::Hold(nullptr), nullptr);
}

TEST_F(WeakRefTest, AnObjectWithoutWeakReferencesFreesItsProxyWhenItDies) {
  Counted first;
  {
    Counted temporary;
    WeakRefProxy* weak = WeakRef::Acquire(&temporary);
    // Leaves the object's own count as the last one, so its destructor at the end of the block
    // frees index 1 for the next object.
    WeakRef::Release(weak);
    EXPECT_EQ(temporary.GetWeakProxyIndex(), 1);
  }
  WeakRefProxy* weak = WeakRef::Acquire(&first);
  EXPECT_EQ(first.GetWeakProxyIndex(), 1);
  WeakRef::Release(weak);
}

TEST_F(WeakRefTest, ProxiesHeldAfterTheTableIsReleasedAreIgnored) {
  Counted object;
  WeakRefProxy* weak = WeakRef::Acquire(&object);
  // The object also dies after this, at the end of the test, so its destructor runs without the
  // table too.
  WeakRefTable::Destroy();  // as at exit, before late statics die
  WeakRef::Release(weak);
  EXPECT_EQ(weak, nullptr);
}

// The statement runs in a child process, so neither the table it fills nor the exit touches the
// other tests.
TEST(WeakRefDeathTest, HandingOutMoreProxiesThanTheTableHoldsIsFatal) {
  EXPECT_EXIT(
      {
        WeakRefTable::Destroy();
        std::vector<std::unique_ptr<Counted>> objects;
        for (uint32_t i = 0; i < WeakRefTable::kDefaultCount; ++i) {
          // The objects are kept alive on purpose: a dead object with no weak references would
          // give its proxy back and the table would never fill.
          objects.push_back(std::make_unique<Counted>());
          WeakRef::Acquire(objects.back().get());
        }
      },
      testing::ExitedWithCode(1), "Out of weak references: all 8191 proxies are in use");
}

TEST(RCObjectTest, ReleaseDeletesThroughDeleteThisAtZero) {
  int deletions = 0;
  auto* object = new Counted(&deletions);
  object->AddRef();
  object->AddRef();
  EXPECT_EQ(object->GetRefCount(), 2);
  object->Release();
  EXPECT_EQ(deletions, 0);
  object->Release();
  EXPECT_EQ(deletions, 1);
}

// Dropping the old count first would take a self-assigned object from 1 to 0 and delete it while
// it is still wanted.
TEST(RCObjectTest, AnOwningReferenceRaisesTheNewCountBeforeDroppingTheOld) {
  int deletions = 0;
  auto* first = new Counted(&deletions);
  auto* second = new Counted(&deletions);
  {
    RCObjectRef<Counted> held(first);
    EXPECT_EQ(first->GetRefCount(), 1);
    held = first;  // the same object: must not be deleted on the way
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    RCObjectRef<Counted> copy(held);
    EXPECT_EQ(first->GetRefCount(), 2);
    // The first object falls from 2 to 1 and lives on through the copy. At the end of the block
    // the copy deletes it, and the holder deletes the second.
    held = second;
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(held.Get(), second);
  }
  EXPECT_EQ(deletions, 2);
}

TEST(RCObjectDeathTest, CountsThatWouldWrapAreFatal) {
  EXPECT_EXIT(
      {
        Counted object;
        for (int i = 0; i <= 0xFFFF; ++i) object.AddRef();
      },
      testing::ExitedWithCode(1), "Reference count overflow");
  EXPECT_EXIT(
      {
        Counted object;
        object.Release();
      },
      testing::ExitedWithCode(1), "Reference count underflow");
}

}  // namespace
}  // namespace zyn
