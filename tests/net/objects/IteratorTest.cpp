// Filters and the store's iterator: handle bounds of every filter kind, walks that stay
// inside them, the published-only default, the reference held on the current object, and
// the well-known registry's questions to the store.

#include <gtest/gtest.h>

#include <memory>

#include "net/kit/errors/LastError.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/builtin/WellKnownObjects.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DOFilter;
using Corvane::DOIterator;

constexpr uint32_t kOtherThingClass = 21;

// A filter is reference counted and starts with the reference that new gives it. Dropping that one
// through a unique_ptr frees it even when an expectation fails. Only the outer filter of a
// combination is released here, never its operands.
struct FilterRelease {
  void operator()(DOFilter* f) const { f->Release(); }
};
using FilterRef = std::unique_ptr<DOFilter, FilterRelease>;

// The world supplies the store and the local station that masters the test objects. A second
// class, with a higher id than the thing class, lets a filter that picks the wrong class show up
// in the results.
class IteratorTest : public ::testing::Test {
 protected:
  // Starts wherever the iterator stands and does not rewind, so it leaves the iterator at its end.
  // A second call needs a Rewind first.
  std::vector<uint32_t> Walk(DOIterator& it) {
    std::vector<uint32_t> handles;
    for (; !it.IsAtEnd(); it.Advance()) handles.push_back(it.GetCurrent()->PeekHandle().GetValue());
    return handles;
  }
  // A null filter is allowed and means no restriction. The iterator is gone before this returns,
  // so a caller may pass a filter owned by a temporary in the same expression.
  std::vector<uint32_t> WalkAll(DOFilter* filter) {
    DOIterator it(&world.store.GetAll(), filter);
    return Walk(it);
  }
  static uint32_t H(uint32_t classId, uint32_t objectId) { return DOHandle::Make(classId, objectId).GetValue(); }

  ObjectWorld world;
  TestClass others{kOtherThingClass, u"OtherThing"};
};

TEST_F(IteratorTest, FiltersBoundTheHandlesThatCanMatch) {
  struct Case {
    const char* name;
    DOFilter* filter;
    uint32_t lowest;
    uint32_t highest;
  };
  using namespace Corvane;
  // A handle keeps the class id above 22 bits of object id. Class 5 therefore starts at 5 << 22 =
  // 0x01400000 and ends one below class 6, at 0x017FFFFF. And takes the higher low bound and the
  // lower high one, so two different classes give lowest > highest, an empty range. Or takes the
  // outermost bounds. Not, master and user cannot narrow the range and span every handle.
  const Case cases[] = {
      {"IsA 5", new IsADOFilter(5), 0x01400000u, 0x017FFFFFu},
      {"IsA 5 and IsA 6", new AndDOFilter(new IsADOFilter(5), new IsADOFilter(6)), 0x01800000u, 0x017FFFFFu},
      {"IsA 5 or IsA 6", new OrDOFilter(new IsADOFilter(5), new IsADOFilter(6)), 0x01400000u, 0x01BFFFFFu},
      {"not IsA 5", new NotDOFilter(new IsADOFilter(5)), 0u, 0xFFFFFFFFu},
      {"last class", new IsADOFilter(1023), 0xFFC00000u, 0xFFFFFFFFu},
      {"kind of RootDO", new IsAKindOfDOFilter(RootDO::kClassId), H(kStationClass, 0), H(kOtherThingClass + 1, 0) - 1},
      {"kind of thing", new IsAKindOfDOFilter(kThingClass), H(kThingClass, 0), H(kThingClass + 1, 0) - 1},
      {"kind of no class", new IsAKindOfDOFilter(77), 0xFFFFFFFFu, 0u},
      {"master", new IsADuplicationMasterDOFilter, 0u, 0xFFFFFFFFu},
      {"user", new UserDOFilter, 0u, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    FilterRef hold(c.filter);
    EXPECT_EQ(c.filter->LowestHandle(), c.lowest) << c.name;
    EXPECT_EQ(c.filter->HighestHandle(), c.highest) << c.name;
  }
}

TEST_F(IteratorTest, WalksInHandleOrderWithinTheFilter) {
  world.AddStation(2);
  // The ids are added out of order on purpose: 4, 2, 9 must come back as 2, 4, 9, which shows that
  // the walk follows handle values and not creation.
  for (uint32_t id : {4u, 2u, 9u}) world.AddThing(id);
  DuplicatedObject* other = DuplicatedObject::CreateWithID(world.local, kOtherThingClass, 1);
  other->Publish(0);

  using namespace Corvane;
  std::vector<uint32_t> things{H(kThingClass, 2), H(kThingClass, 4), H(kThingClass, 9)};
  EXPECT_EQ(WalkAll(FilterRef(new IsADOFilter(kThingClass)).get()), things);
  EXPECT_EQ(WalkAll(FilterRef(new IsAKindOfDOFilter(kThingClass)).get()), things);
  EXPECT_EQ(WalkAll(FilterRef(new AndDOFilter(new IsADOFilter(5), new IsADOFilter(6))).get()),
            std::vector<uint32_t>{});
  // The negation's bounds span all handles, so here the match on each object has to drop the
  // things, not the range.
  EXPECT_EQ(WalkAll(FilterRef(new NotDOFilter(new IsADOFilter(kThingClass))).get()),
            (std::vector<uint32_t>{H(kStationClass, 2), H(kOtherThingClass, 1)}));
  // The bounds run from the station class to the other class and may enclose classes that neither
  // operand names. The things must still be left out, so being within the bounds is not enough to
  // match.
  EXPECT_EQ(WalkAll(FilterRef(new OrDOFilter(new IsADOFilter(kStationClass), new IsADOFilter(kOtherThingClass))).get()),
            (std::vector<uint32_t>{H(kStationClass, 2), H(kOtherThingClass, 1)}));
  EXPECT_EQ(WalkAll(FilterRef(new UserDOFilter).get()),
            (std::vector<uint32_t>{H(kThingClass, 2), H(kThingClass, 4), H(kThingClass, 9), H(kOtherThingClass, 1)}));
  EXPECT_EQ(WalkAll(FilterRef(new CoreDOFilter).get()), std::vector<uint32_t>{H(kStationClass, 2)});
  // The station is a copy of its own master's object, not this station's.
  EXPECT_EQ(WalkAll(FilterRef(new IsADuplicationMasterDOFilter).get()),
            (std::vector<uint32_t>{H(kThingClass, 2), H(kThingClass, 4), H(kThingClass, 9), H(kOtherThingClass, 1)}));
  // One station, three things and one object of the other class.
  EXPECT_EQ(WalkAll(nullptr).size(), 5u);

  // The three selections of the store, and none.
  DOIterator masters(false, true);
  // The three things and the object of the other class are mastered here; the station is not.
  EXPECT_EQ(masters.Count(), 4u);
  DOIterator duplicas(true, false);
  EXPECT_EQ(Walk(duplicas), std::vector<uint32_t>{H(kStationClass, 2)});
  DOIterator nothing(false, false);
  EXPECT_TRUE(nothing.IsAtEnd());
  EXPECT_EQ(nothing.Count(), 0u);
  // Reading past the end is defined: it yields null and records an error code instead of failing
  // hard.
  EXPECT_EQ(nothing.GetCurrent(), nullptr);
  EXPECT_EQ(GetLastErrorCode(), 0xA0000007u);
}

TEST_F(IteratorTest, FiltersAnswerForHandlesThroughTheStore) {
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* thing = world.AddThing(3);
  Corvane::WellKnownDOHandle entry;
  entry.Register(kOtherThingClass);
  DuplicatedObject* known = DuplicatedObject::CreateWellKnown(entry);  // mastered here, station 1
  ASSERT_NE(known, nullptr);

  using namespace Corvane;
  struct Case {
    const char* name;
    DOFilter* filter;
    bool station, thing, known, absent;
  };
  // The absent handle shows which filters need the object. Master and both well-known filters say
  // no when the store has none, and Not turns that no into a yes. The kind-of filter says yes
  // because the class id inside the handle is enough.
  const Case cases[] = {
      {"master", new IsADuplicationMasterDOFilter, false, true, true, false},
      {"well-known", new IsAWellKnownDOFilter(true), false, false, true, false},
      {"not well-known", new IsAWellKnownDOFilter(false), true, true, false, false},
      {"not master", new NotDOFilter(new IsADuplicationMasterDOFilter), true, false, false, true},
      {"kind of thing", new IsAKindOfDOFilter(kThingClass), false, true, false, true},
  };
  DOHandle absent = DOHandle::Make(kThingClass, 77);
  for (const Case& c : cases) {
    FilterRef hold(c.filter);
    EXPECT_EQ(c.filter->MatchesHandle(station->PeekHandle()), c.station) << c.name;
    EXPECT_EQ(c.filter->MatchesHandle(thing->PeekHandle()), c.thing) << c.name;
    EXPECT_EQ(c.filter->MatchesHandle(known->PeekHandle()), c.known) << c.name;
    EXPECT_EQ(c.filter->MatchesHandle(absent), c.absent) << c.name;
    // Asked twice, so the kind-of filter answers from its cache the second time.
    EXPECT_EQ(c.filter->MatchesObject(thing), c.thing) << c.name;
    EXPECT_EQ(c.filter->MatchesObject(thing), c.thing) << c.name;
  }
  uint32_t firstUser = DDLDeclarations::GetFirstUserClassID();
  // The first user class id itself counts as user, so the user and core filters must give opposite
  // answers exactly at this boundary.
  EXPECT_TRUE(FilterRef(new UserDOFilter)->MatchesHandle(DOHandle::Make(firstUser, 1)));
  EXPECT_FALSE(FilterRef(new CoreDOFilter)->MatchesHandle(DOHandle::Make(firstUser, 1)));
  EXPECT_FALSE(FilterRef(new IsADuplicationMasterDOFilter)->MatchesObject(nullptr));
  known->DeleteMain();
  // The registry is static and outlives the test. An entry left in it would break a later test
  // that expects nothing to be registered.
  WellKnownDOHandle::ResetAll();
}

TEST_F(IteratorTest, YieldsOnlyPublishedObjectsUnlessAskedAndHoldsTheCurrentOne) {
  DuplicatedObject* published = world.AddThing(1);
  DuplicatedObject* unpublished = DuplicatedObject::CreateWithID(world.local, kThingClass, 2);
  ASSERT_TRUE(world.store.GetAll().Contains(unpublished->PeekHandle()));
  world.AddThing(3);

  DOIterator it(&world.store.GetAll(), nullptr);
  EXPECT_EQ(it.Count(), 2u);
  // Creating an object puts it in the store at once, but the default walk skips it until it is
  // published: 2 objects become 3 when the restriction is lifted.
  it.SetPublishedOnly(false);
  EXPECT_EQ(it.Count(), 3u);

  it.Rewind();
  ASSERT_EQ(it.GetCurrent(), published);
  // The iterator's hold is one system reference, taken on becoming current and given back by
  // Advance.
  EXPECT_EQ(published->GetSystemReferences(), 1);
  it.Advance();
  EXPECT_EQ(published->GetSystemReferences(), 0);
  ASSERT_EQ(it.GetCurrent(), unpublished);
  // The current object may leave the store under the iterator: the walk goes on after it.
  unpublished->DeleteMain();
  // Either result is accepted: the object has left the store, or it is still there without its
  // main reference. Reading it is valid because the iterator still holds it.
  EXPECT_FALSE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 2)) &&
               unpublished->HasFlag(DuplicatedObject::kFlagMainRef));
  it.Advance();
  ASSERT_FALSE(it.IsAtEnd());
  EXPECT_EQ(it.GetCurrentHandle(), DOHandle::Make(kThingClass, 3));
  it.Advance();
  EXPECT_TRUE(it.IsAtEnd());
  EXPECT_EQ(it.GetCurrentHandle(), DOHandle());

  // A new filter takes effect at the next rewind; the caller's reference is its own.
  DOFilter* only3 = new Corvane::NotDOFilter(new Corvane::IsADuplicationMasterDOFilter);
  it.SetFilter(only3);
  only3->Release();
  // Things 1 and 3 are both mastered here, so the negated filter rejects them. Count applies the
  // new filter without an explicit Rewind.
  EXPECT_EQ(it.Count(), 0u);
  it.SetFilter(nullptr);
  // Thing 2 was deleted above, so 2 are left although unpublished objects are still let through.
  EXPECT_EQ(it.Count(), 2u);
}

TEST_F(IteratorTest, WellKnownObjectsAreAskedOfTheStore) {
  using Corvane::WellKnownObjects;
  EXPECT_FALSE(WellKnownObjects::AnyExists());
  EXPECT_TRUE(WellKnownObjects::AllPublished());  // nothing registered
  Corvane::WellKnownDOHandle first;
  Corvane::WellKnownDOHandle second;
  first.Register(kThingClass);
  second.Register(kOtherThingClass);
  EXPECT_FALSE(WellKnownObjects::AnyExists());
  // A registered handle without an object counts as not published, while an empty registry counts
  // as all published.
  EXPECT_FALSE(WellKnownObjects::AllPublished());

  DuplicatedObject* a = DuplicatedObject::CreateWellKnown(first);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(WellKnownObjects::AnyExists());
  EXPECT_TRUE(a->Publish(0));
  EXPECT_FALSE(WellKnownObjects::AllPublished());  // the second is not made yet
  DuplicatedObject* b = DuplicatedObject::CreateWellKnown(second);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(WellKnownObjects::AllPublished());
  EXPECT_TRUE(b->Publish(0));
  EXPECT_TRUE(WellKnownObjects::AllPublished());

  // Touching must leave the reference count balanced; a reference kept here would keep the object
  // alive after DeleteMain.
  uint16_t total = a->GetTotalReferences();
  WellKnownObjects::TouchAll();
  EXPECT_EQ(a->GetTotalReferences(), total);
  a->DeleteMain();
  b->DeleteMain();
  Corvane::WellKnownDOHandle::ResetAll();
}

}  // namespace
}  // namespace objects_test
