// The dynamic points: registration under a dynamic id, resolution, and handing a point back.
#include "game/npc/markers/MarkerRegistry.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/npc/markers/UnitMarkers.h"

namespace zyn {
namespace {

// An owner that records what it is asked and removes a point only when told to.
class RecordingOwner final : public DynamicPointOwner {
 public:
  // Returns whatever removes is set to, so a test chooses which way ReturnPoint goes. Points are
  // recorded by address and are not owned.
  bool RemovePoint(const SquadMarker& point, bool checkAge) override {
    removals.push_back({&point, checkAge});
    return removes;
  }
  void FlagPoint(const SquadMarker& point) override { flagged.push_back(&point); }

  struct Removal {
    const SquadMarker* point;
    bool checkAge;
  };
  bool removes = false;
  std::vector<Removal> removals;
  std::vector<const SquadMarker*> flagged;
};

class MarkerRegistryTest : public ::testing::Test {
 protected:
  // The registry is shared between tests, so it is cleared on both sides; an id left behind by one
  // test would be refused to the next.
  MarkerRegistryTest() { GetMarkerRegistry().Clear(); }
  ~MarkerRegistryTest() override { GetMarkerRegistry().Clear(); }
  MarkerRegistry& registry = GetMarkerRegistry();
};

TEST_F(MarkerRegistryTest, APointIsFoundUnderItsIdWhileRegisteredAndCarriesTheMarkWhileItIs) {
  SquadMarker a = {}, b = {};
  EXPECT_TRUE(registry.Register(41, a, nullptr));
  EXPECT_TRUE(registry.Register(-7, b, nullptr));
  EXPECT_FALSE(registry.Register(41, b, nullptr)) << "the id is taken";
  EXPECT_FALSE(registry.Register(0, b, nullptr)) << "0 names no dynamic point";
  // The refused second registration of 41 did not replace the first, so the id still leads to a.
  EXPECT_EQ(registry.Find(41), &a);
  EXPECT_EQ(registry.Find(-7), &b);
  EXPECT_EQ(registry.Find(0), nullptr);
  EXPECT_EQ(registry.IdOf(&b), -7);
  EXPECT_EQ(ResolveSquadMarker({-1, -1}, 41), &a) << "a dynamic id wins over the unit reference";
  EXPECT_NE(a.flags & SquadMarker::kRegistered, 0u);

  registry.Unregister(41);
  EXPECT_EQ(registry.Find(41), nullptr);
  EXPECT_EQ(registry.Find(-7), &b) << "the others stay";
  EXPECT_EQ(a.flags & SquadMarker::kRegistered, 0u);
  // 0 is the answer for a point that is not listed, which is why Register cannot accept 0 as an
  // id.
  EXPECT_EQ(registry.IdOf(&a), 0);
  registry.Unregister(99);  // unknown: nothing
  EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(MarkerRegistryTest, TheRegistryRefusesPointsBeyondItsRoom) {
  // One point more than the registry holds. The ids start at i + 1 because 0 would be refused for
  // a different reason than lack of room.
  static SquadMarker points[MarkerRegistry::kMostPoints + 1] = {};
  for (uint32_t i = 0; i < MarkerRegistry::kMostPoints; ++i)
    EXPECT_TRUE(registry.Register(static_cast<int32_t>(i + 1), points[i], nullptr));
  EXPECT_FALSE(registry.Register(1000, points[MarkerRegistry::kMostPoints], nullptr));
  EXPECT_EQ(registry.Count(), MarkerRegistry::kMostPoints);
}

TEST_F(MarkerRegistryTest, AReturnedPointIsRemovedByItsOwnerWithTheAgeCheckElseFlagged) {
  SquadMarker point = {}, stranger = {};
  RecordingOwner owner;
  ASSERT_TRUE(registry.Register(5, point, &owner));
  // The owner is asked to remove the point first, and FlagPoint follows only if RemovePoint
  // returns false.
  registry.ReturnPoint(point);
  ASSERT_EQ(owner.removals.size(), 1u);
  EXPECT_TRUE(owner.removals[0].checkAge);
  EXPECT_EQ(owner.flagged, (std::vector<const SquadMarker*>{&point})) << "nothing was removed: flagged";
  owner.removes = true;
  // The first return left the point registered, so it reaches the owner again, which makes two
  // removal requests in total.
  registry.ReturnPoint(point);
  EXPECT_EQ(owner.flagged.size(), 1u) << "removed: not flagged";
  registry.ReturnPoint(stranger);
  // The count stays at the two requests made for point: without an entry for stranger there is no
  // owner to ask.
  EXPECT_EQ(owner.removals.size(), 2u) << "a point not listed goes to nobody";
}

}  // namespace
}  // namespace zyn
