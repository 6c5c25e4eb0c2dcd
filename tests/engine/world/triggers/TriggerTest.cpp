// Trigger registries, activators, trigger links and the trigger volume test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "engine/world/triggers/TriggerVolumeTest.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

Vector3 At(float x, float y, float z) { return {x, y, z, 0.0f}; }

// Counts the references the links hold on instances' script objects.
class CountingRefs final : public TriggerScriptRefs {
 public:
  // The map adds a zero entry on first use, so an instance that was never retained has no entry at
  // all; the link test relies on that.
  void RetainInstanceObject(Instance& instance) override { ++held[&instance]; }
  void ReleaseInstanceObject(Instance& instance) override { --held[&instance]; }
  void RetainHandle(uint32_t) override {}
  void ReleaseHandle(uint32_t) override {}
  std::map<Instance*, int> held;
};

// The link pool, the registries, the frame sets and the filter are global, so they are cleared
// around each test to keep one from seeing another's entries.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTriggerLinkPool();
    ClearTriggerRegistries();
  }
  void TearDown() override {
    // Runs after the test body's locals are destroyed. Removing a component also unlinks it from
    // volume lists, so a test with local volumes must release their links before it returns.
    for (Instance* instance : made_) RemoveTriggerComponent(*instance);
    ClearTriggerRegistries();
    ClearTriggerFrameSets();
    ResetTriggerLinkPool();
    SetTriggerFilter(nullptr);
  }
  // Each instance is allocated on its own, so its address stays the same while the vector grows;
  // links and registries refer to instances by address.
  Instance& Make() {
    instances_.push_back(std::make_unique<Instance>());
    made_.push_back(instances_.back().get());
    return *instances_.back();
  }

  CountingRefs refs_;
  // Lives until after TearDown, so references released there still reach refs_.
  ScopedService<TriggerScriptRefs> useRefs_{TriggerScriptRefsSlot(), refs_};
  std::vector<std::unique_ptr<Instance>> instances_;
  std::vector<Instance*> made_;
};

TEST_F(TriggerTest, PlanesRegisterOnceUpToTheCapacityAndTheirOwnersAnswerTheTriggerQuery) {
  ::test::InstanceWorld world;
  Instance& owner = world.Add(0x51);
  // One plane more than fits, so that the last one can be refused.
  std::vector<TriggerPlane> planes(kTriggerPlaneCapacity + 1);
  planes[0].owner = &owner;
  EXPECT_EQ(RegisterTriggerPlane(&planes[0]), 0);
  EXPECT_EQ(RegisterTriggerPlane(&planes[0]), 0);  // the same index again
  for (uint32_t i = 1; i < kTriggerPlaneCapacity; ++i) EXPECT_EQ(RegisterTriggerPlane(&planes[i]), int32_t(i));
  EXPECT_EQ(RegisterTriggerPlane(&planes.back()), -1);  // full: ignored
  EXPECT_EQ(GetTriggerPlaneCount(), kTriggerPlaneCapacity);

  ObjectComponent* object = GetObjectComponent(&owner);
  // Asked through the owner's handler, with the plane already registered; the next query id must
  // still get 0.
  EXPECT_EQ(object->handlers.query(&owner, kIsTriggerOwnerQuery), 1u);
  EXPECT_EQ(object->handlers.query(&owner, kIsTriggerOwnerQuery + 1), 0u);  // others as before

  EXPECT_EQ(UnregisterTriggerPlane(&planes[0]), 0u);
  // Removal changes the index of the plane that was last, so an index is not a lasting name for a
  // plane.
  EXPECT_EQ(GetTriggerPlane(0), &planes[kTriggerPlaneCapacity - 1]);  // the last fills the gap
  // With N for the capacity, N - 1 planes remain at indices 0 to N - 2, so the returned N - 1
  // cannot be mistaken for a live index.
  EXPECT_EQ(UnregisterTriggerPlane(&planes[0]), kTriggerPlaneCapacity - 1);  // absent: the count
}

TEST_F(TriggerTest, VolumesSwapOutOfTheirRegistryAndAreRefusedPastItsCapacity) {
  std::vector<TriggerVolume> volumes(kTriggerVolumeCapacity + 1);
  volumes[0].name = 700;
  volumes[2].name = 702;
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(RegisterTriggerVolume(&volumes[i]), int32_t(i));
  // Only volumes 0 and 2 were given a name; volume 1 is registered but not counted here.
  EXPECT_EQ(GetNamedTriggerVolumeCount(), 2u);
  EXPECT_EQ(UnregisterTriggerVolume(&volumes[0]), 0u);
  // The order goes from 0, 1, 2 to 2, 1, and the named count drops because volume 0 had a name.
  EXPECT_EQ(GetTriggerVolume(0), &volumes[2]);  // the third moved into slot 0
  EXPECT_EQ(GetTriggerVolumeCount(), 2u);
  EXPECT_EQ(GetNamedTriggerVolumeCount(), 1u);
  EXPECT_EQ(UnregisterTriggerVolume(&volumes[0]), 2u);

  // Two volumes are still registered, and this adds the capacity less two, which fills the
  // registry exactly. Volume 0 stays out for the refusal below.
  for (uint32_t i = 3; i < kTriggerVolumeCapacity + 1; ++i) RegisterTriggerVolume(&volumes[i]);
  EXPECT_EQ(GetTriggerVolumeCount(), kTriggerVolumeCapacity);
  EXPECT_EQ(RegisterTriggerVolume(&volumes[0]), -1);  // refused, as planes are
  EXPECT_EQ(GetTriggerVolumeCount(), kTriggerVolumeCapacity);
  // The last slot still holds the last volume accepted, so the refused one overwrote nothing.
  EXPECT_EQ(GetTriggerVolume(kTriggerVolumeCapacity - 1), &volumes[kTriggerVolumeCapacity]);
}

TEST_F(TriggerTest, ActivatorsKeepTheirOrderAndGetATriggerComponent) {
  Instance& a = Make();
  Instance& b = Make();
  Instance& c = Make();
  TriggerComponent* component = RegisterTriggerActivator(a);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->owner, &a);
  EXPECT_EQ(FindTriggerComponent(a), component);
  RegisterTriggerActivator(b);
  RegisterTriggerActivator(c);
  UnregisterTriggerActivator(a);
  ASSERT_EQ(GetTriggerActivatorCount(), 2u);
  // Unlike planes and volumes, the entries close up in order: filling the gap with the last one
  // would have put c first.
  EXPECT_EQ(GetTriggerActivator(0).instance, &b);
  EXPECT_EQ(GetTriggerActivator(1).instance, &c);
  // Unregistering took a off the list but left its component in place.
  EXPECT_EQ(RegisterTriggerActivator(a), component);  // the component it has already
}

TEST_F(TriggerTest, LinksArePooledSharedPerInstanceAndReleasedFromEitherSide) {
  TriggerVolume door, hall;
  Instance& crate = Make();
  EXPECT_TRUE(AddTriggerLink(&door.links, crate));
  EXPECT_TRUE(AddTriggerLink(&door.links, crate));  // one link for the same instance
  // The second add reported success without taking another link from the pool or another
  // reference.
  EXPECT_EQ(GetFreeTriggerLinkCount(), kTriggerLinkCapacity - 1);
  EXPECT_EQ(refs_.held[&crate], 1);
  EXPECT_TRUE(AddTriggerLink(&hall.links, crate));
  TriggerComponent* component = FindTriggerComponent(crate);
  ASSERT_NE(component, nullptr);
  // A new link goes to the front of the instance's chain, so the hall comes before the older door.
  EXPECT_EQ(component->firstLink->volumeList, &hall.links);
  EXPECT_EQ(component->firstLink->nextInInstance->volumeList, &door.links);

  // Removing from the door leaves the hall's link on the instance's chain.
  RemoveTriggerLink(&door.links, crate);
  EXPECT_EQ(door.links.first, nullptr);
  EXPECT_EQ(component->firstLink->nextInInstance, nullptr);
  // The hall's link still holds the crate's script object.
  EXPECT_EQ(refs_.held[&crate], 1);

  // A link past the pool is refused; freeing one makes room.
  std::vector<Instance*> others;
  // The hall's link already takes one place, so the door gets the rest, one link for each new
  // instance.
  while (GetFreeTriggerLinkCount() > 0) {
    others.push_back(&Make());
    ASSERT_TRUE(AddTriggerLink(&door.links, *others.back()));
  }
  Instance& late = Make();
  EXPECT_FALSE(AddTriggerLink(&door.links, late));
  // The refused link took no reference. Asking through held[] would create the entry and hide
  // that, hence count.
  EXPECT_EQ(refs_.held.count(&late), 0u);
  // Frees exactly one link, from the instance's side, which is the room that late needs.
  ReleaseInstanceLinks(*FindTriggerComponent(*others.front()));
  EXPECT_TRUE(AddTriggerLink(&door.links, late));

  ReleaseVolumeLinks(&door.links);
  EXPECT_EQ(door.links.first, nullptr);
  // Releasing from the volume's side must also clear the instance's chain, or it would point at
  // links returned to the pool.
  EXPECT_EQ(FindTriggerComponent(late)->firstLink, nullptr);
  RemoveTriggerComponent(crate);  // the instance goes: its hall link goes with it
  EXPECT_EQ(hall.links.first, nullptr);
  EXPECT_EQ(FindTriggerComponent(crate), nullptr);
  // Both sides have let go: the pool is full again, and retains and releases balance for each
  // instance.
  EXPECT_EQ(GetFreeTriggerLinkCount(), kTriggerLinkCapacity);
  for (const auto& [instance, count] : refs_.held) EXPECT_EQ(count, 0);
}

// A sphere volume of radius 2 around an owner at the origin.
class VolumeTestTest : public TriggerTest {
 protected:
  void SetUp() override {
    TriggerTest::SetUp();
    volume_.owner = &owner_;
    volume_.shape = TriggerVolume::kSphere;
    volume_.radius = 2.0f;
  }
  // Writes both positions before testing, so calls do not depend on an earlier walk. The two flags
  // say whether the volume is enabled in this pass and in the previous one; both default to on.
  TriggerResult Move(Instance& walker, const Vector3& from, const Vector3& to, bool current = true,
                     bool previousPass = true) {
    walker.previousPosition = from;
    walker.position = to;
    return TestTriggerVolume(walker, volume_, current, previousPass);
  }
  Instance owner_;
  TriggerVolume volume_;
};

// The enable flags matter when they differ: the pass in which the volume is off then counts as
// outside. Off in both passes does not turn inside into outside, as the seventh case shows.
TEST_F(VolumeTestTest, ResultsFollowTheTwoInsideTestsAndTheEnableFlags) {
  Instance& walker = Make();
  const Vector3 in = At(1, 0, 0), out = At(5, 0, 0);
  struct Case {
    Vector3 from, to;
    bool current, previousPass;
    TriggerResult result;
  } cases[] = {
      {out, out, true, true, kTriggerOutside},
      {out, in, true, true, kTriggerEntered},
      {in, in, true, true, kTriggerInside},
      {in, out, true, true, kTriggerLeft},
      {in, in, true, false, kTriggerEntered},   // switched on: those inside enter
      {in, in, false, true, kTriggerLeft},      // switched off: those inside leave
      {in, in, false, false, kTriggerInside},   // off in both passes
      {out, out, false, true, kTriggerOutside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Move(walker, c.from, c.to, c.current, c.previousPass), c.result)
        << c.from.x << "->" << c.to.x << " " << c.current << c.previousPass;
  }
  // Explicit points replace the instance's own.
  walker.position = out;
  const Vector3 before = out, now = in;
  // The walker's own points are both outside after the last case, so only the explicit ones can
  // give an entry.
  EXPECT_EQ(TestTriggerVolume(walker, volume_, true, true, &before, &now), kTriggerEntered);
  // A teleported instance is tested from where it left.
  RecordTeleport(walker, in);
  // Without the teleport record, going from out to in would be an entry; the recorded point
  // replaces the previous position.
  EXPECT_EQ(Move(walker, out, in), kTriggerInside);
}

TEST_F(VolumeTestTest, ABoxTurnsWithItsOwnerAndTestsTheProbePoint) {
  volume_.shape = TriggerVolume::kBox;
  // The reach has to cover the box, whose corners lie about 4.24 from its centre.
  volume_.radius = 10.0f;
  volume_.halfExtents = At(4, 1, 1);
  owner_.rotation = {0, 0, 1.5707964f, kEulerOrderDefault};  // a quarter turn: long along y
  // Kept equal, so that the owner does not turn between the two passes.
  owner_.previousRotation = owner_.rotation;
  Instance& walker = Make();
  // In the turned box, x = 3 is beyond the half extent of 1 and y = 3 is within 4. Unturned, the
  // same walk would be leaving.
  EXPECT_EQ(Move(walker, At(3, 0, 0), At(0, 3, 0)), kTriggerEntered);
  EXPECT_NE(volume_.flags & TriggerVolume::kInverseRotationsValid, 0u);
  // At 1.5 the probe is above the half height of 1, although the walker's position has not
  // changed.
  walker.objectTuning = 1.5f;  // the probe point rises above the box
  EXPECT_EQ(Move(walker, At(0, 3, 0), At(0, 3, 0)), kTriggerOutside);
  // The pre-check: a walker beyond the reach never gets the box test.
  walker.objectTuning = 0.0f;
  // The walker is 3 away, still within the box but beyond this reach.
  volume_.radius = 1.0f;
  EXPECT_EQ(Move(walker, At(0, 3, 0), At(0, 3, 0)), kTriggerOutside);
  volume_.radius = 10.0f;
  volume_.shape = 7;  // an unknown shape is never inside
  // At the very centre, so neither the reach nor the extents can explain the result.
  EXPECT_EQ(Move(walker, At(0, 0, 0), At(0, 0, 0)), kTriggerOutside);
}

bool g_accept = false;
// The filter is a plain function pointer and can carry no state, so the tests change its answer
// through the global.
bool Filter(void*) { return g_accept; }

TEST_F(VolumeTestTest, TheGamesFilterCanRefuseAndNamedVolumesGiveTheRegion) {
  Instance& walker = Make();
  SetTriggerFilter(&Filter);
  int record = 0;
  owner_.gameData = &record;
  g_accept = false;
  EXPECT_EQ(Move(walker, At(5, 0, 0), At(1, 0, 0)), kTriggerOutside);
  g_accept = true;
  EXPECT_EQ(Move(walker, At(5, 0, 0), At(1, 0, 0)), kTriggerEntered);
  // g_accept is still true, so the missing record alone causes the refusal.
  owner_.gameData = nullptr;  // no record: refused
  EXPECT_EQ(Move(walker, At(1, 0, 0), At(1, 0, 0)), kTriggerOutside);
  owner_.gameData = &record;

  TriggerVolume far;
  Instance farOwner;
  farOwner.position = farOwner.previousPosition = At(100, 0, 0);
  far.owner = &farOwner;
  far.shape = TriggerVolume::kSphere;
  far.radius = 2.0f;
  far.name = 41;
  volume_.name = 42;
  // Registered first, so the lookup must pass over a volume that does not contain the walker
  // before it finds 42.
  RegisterTriggerVolume(&far);
  RegisterTriggerVolume(&volume_);
  uint32_t name = 0;
  EXPECT_TRUE(FindRegionOfInstance(&name, walker));
  EXPECT_EQ(name, 42u);
  // Far from both spheres, which lie at 0 and 100 with radius 2.
  walker.position = walker.previousPosition = At(50, 0, 0);
  EXPECT_FALSE(FindRegionOfInstance(&name, walker));
}

}  // namespace
}  // namespace zyn
