// Object transition nodes: a plain kind fires on every transition of its object and follows
// a new object, the word tests, the damage filter of kind 17 with its outputs, the counter
// modes of kind 18, and the tilt edges of kinds 11 and 12.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/interact/InteractServices.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace transition_nodes {

using zyn::AGValue;

// The nodes watch the crate; the barrel serves as the wrong object or attacker, and the shooter as
// the attacker the filters want.
constexpr uint32_t kCrateId = 70;
constexpr uint32_t kBarrelId = 71;
constexpr uint32_t kShooterId = 72;

class TransitionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The pointers are kept while more instances are added, so the world must leave earlier ones
  // where they are.
  TransitionNodesTest() {
    crate = &world.Add(kCrateId);
    barrel = &world.Add(kBarrelId);
    shooter = &world.Add(kShooterId);
  }
  void Send(zyn::Instance* to, uint32_t kind, std::vector<uint32_t> words = {}) {
    // The event always carries six words, 24 bytes, so a test lists just the words it cares about
    // and the rest are zero.
    words.resize(6);
    // The kind is part of the event's name: kind 17 is sent as "ObjTrans_17".
    zyn::GetEventManager()->SendByName(("ObjTrans_" + std::to_string(kind)).c_str(), to, 24, words.data(), 0);
    Drain();
  }
  // The payload is made of integer words, so a float amount travels as its bit pattern, not as a
  // converted number.
  static uint32_t Bits(float f) {
    uint32_t w;
    memcpy(&w, &f, sizeof w);
    return w;
  }
  // Offset 0 holds the watched object and 16 the kind. The words at 4, 8 and 12 are left for the
  // kind's own parameters, which the tests add.
  static Record Kind(uint32_t kind, uint32_t object = kCrateId) { return Record().U32(0, object).U32(16, kind).Size(28); }

  test::InstanceWorld world;
  zyn::Instance* crate = nullptr;
  zyn::Instance* barrel = nullptr;
  zyn::Instance* shooter = nullptr;
};

TEST_F(TransitionNodesTest, APlainKindFiresOnEveryTransitionOfItsObjectAndFollowsANewOne) {
  Build(470, Kind(4), 2, 1);
  Send(crate, 4);
  Send(crate, 4);
  Send(crate, 5);   // another kind
  Send(barrel, 4);  // another object
  Frames(2);        // its frames do nothing
  EXPECT_EQ(On(0).size(), 2u);

  Clear();
  // The id written to input 0 takes over from the record's object, so the crate's next event must
  // pass unnoticed.
  Write(0, AGValue::Unsigned(kBarrelId));
  Drain();
  Send(crate, 4);
  EXPECT_TRUE(Outputs().empty());
  Send(barrel, 4);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(TransitionNodesTest, WordTestsCompareThePayloadWithTheInputs) {
  // Kind 3 compares payload word 1 with the parameter at offset 4: 6 is refused and 7 passes.
  Build(470, Kind(3).I32(4, 7), 2, 1);
  Send(crate, 3, {0, 6});
  Send(crate, 3, {0, 7});
  EXPECT_EQ(On(0).size(), 1u);
  // Kind 13 needs words 1 to 3 to match all three parameters. The first event differs in the last
  // word alone, so a test that stopped early would let it through.
  Rebuild(470, Kind(13).I32(4, 1).I32(8, 2).I32(12, 3), 4, 1);
  Send(crate, 13, {0, 1, 2, 4});
  Send(crate, 13, {0, 1, 2, 3});
  EXPECT_EQ(On(0).size(), 1u);
}

TEST_F(TransitionNodesTest, DamageFiresWhenTheFilterTheObjectAndTheAttackerAgree) {
  // At least 10 of type 4, or (from the list) at least 50 of any type.
  const std::vector<float> pairs = {std::bit_cast<float>(50u), std::bit_cast<float>(0xFFFFFFFFu)};
  // Offset 20 counts the extra pairs that begin at 24, each a least amount and a type. They are
  // integers passed through a float writer, so the bits matter and the float values do not.
  const Record record = Kind(17).U32(4, kShooterId).U32(8, 10).I32(12, 4).U32(20, 1).Floats(24, pairs);
  Build(470, record, 4, 5);
  struct Case {
    float amount;
    uint32_t type;
    uint32_t victim;
    uint32_t attacker;
    bool fires;
  };
  // The row with 12 of type 5 fails both filters: it is not type 4 and is below the list's 50. The
  // row with 60 of type 5 gets in through the list. An attacker of 0xFFFFFFFF passes although the
  // shooter is wanted. The barrel as victim fails even though the event itself goes to the crate.
  const Case cases[] = {
      {12, 4, kCrateId, kShooterId, true},   {12, 4, kCrateId, 0xFFFFFFFF, true}, {9, 4, kCrateId, kShooterId, false},
      {12, 5, kCrateId, kShooterId, false},  {60, 5, kCrateId, kShooterId, true}, {12, 4, kBarrelId, kShooterId, false},
      {12, 4, kCrateId, kBarrelId, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Clear();
    Send(crate, 17, {Bits(c.amount), c.type, c.victim, c.attacker});
    ASSERT_EQ(On(2).size(), 1u);  // the amount goes out first in any case
    EXPECT_EQ(On(0).size(), c.fires ? 1u : 0u);
    if (!c.fires) continue;
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 1, 3, 4, 0}));
    // No last damage source: the payload's attacker stands in.
    EXPECT_EQ(On(3).at(0).words[0], c.attacker);
  }
}

TEST_F(TransitionNodesTest, HealthChangesPassByTheRecordsModeAndValue) {
  struct Case {
    int32_t mode;
    int32_t value;
    std::vector<uint32_t> words;
    bool fires;
  };
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  // The mode picks the payload word and the comparison. In mode 0 word 1 is held against 40, so 30
  // passes and 50 does not, while a value of 0 lets 90 through. In mode 2 word 3 must reach 5. In
  // mode 3 a loss must be at least as large as the value, so -7 passes -5 and -3 does not; with 0
  // a change of -1 passes and a gain of 2 does not.
  const Case cases[] = {
      {0, 40, {0, 30, 0, 0}, true},  {0, 40, {0, 50, 0, 0}, false}, {0, 0, {0, 90, 0, 0}, true},
      {1, 40, {0, 0, 41, 0}, false}, {2, 5, {0, 0, 0, 5}, true},    {2, 5, {0, 0, 0, 4}, false},
      {3, -5, {0, 0, 0, u(-7)}, true}, {3, -5, {0, 0, 0, u(-3)}, false}, {3, 0, {0, 0, 0, u(-1)}, true},
      {3, 0, {0, 0, 0, 2}, false},   {4, 0, {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.value);
    Rebuild(470, Kind(18).I32(4, c.mode).I32(8, c.value), 3, 1);
    Send(crate, 18, c.words);
    EXPECT_EQ(On(0).size(), c.fires ? 1u : 0u);
  }
}

TEST_F(TransitionNodesTest, TiltFiresOnTheEdgesOnly) {
  // The angles are zeroed but the rotation order stays as the instance had it.
  crate->rotation = {0, 0, 0, crate->rotation.order};
  Build(470, Kind(11).F32(4, 30), 2, 1);
  Frames(3);
  EXPECT_TRUE(Outputs().empty());  // upright from the start
  crate->rotation.x = 1.0f;        // about 57 degrees over
  Frames(2);
  EXPECT_TRUE(Outputs().empty());
  // 0.2 radians is about 11 degrees, inside the limit of 30. Kind 11 fires on this return, and the
  // second frame checks that it does not fire again while the crate stays upright.
  crate->rotation.x = 0.2f;
  Frames(2);
  EXPECT_EQ(On(0).size(), 1u);  // back within, once

  Rebuild(470, Kind(12).F32(4, 30), 2, 1);
  // The crate is still at 0.2 radians, so these frames let the node see it inside the limit before
  // it tips; kind 12 fires on the way out.
  Frames(2);
  crate->rotation.x = 1.0f;
  Frames(2);
  EXPECT_EQ(On(0).size(), 1u);
}

TEST_F(TransitionNodesTest, ArmourHitsPassThePieceDamageObjectAndAttackerFilters) {
  // Hits of at least 10 of any type on piece (1, any), by the shooter.
  Build(434, Record().U32(0, 2).U32(12, kCrateId).U32(16, kShooterId).U32(20, 10).I32(24, -1).U32(28, 0).I32(32, 1).I32(36, -1), 4, 3);
  struct Case {
    zyn::Instance* source;
    zyn::Instance* owner;
    int32_t amount;
    int32_t region;
    bool fires;
  };
  // Each refused row changes one thing from the first: the amount, the piece, the source or the
  // owner. A hit without a source passes although the record names the shooter.
  const Case cases[] = {
      {shooter, crate, 12, 1, true}, {nullptr, crate, 12, 1, true}, {shooter, crate, 9, 1, false},
      {shooter, crate, 12, 0, false}, {barrel, crate, 12, 1, false}, {shooter, barrel, 12, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Clear();
    // Turned a quarter about x, the hit's up axis points down y.
    const zyn::Quaternion quarterAboutX{0.70710677f, 0.0f, 0.0f, 0.70710677f};
    const zyn::ArmourPayload hit{c.source, c.owner, 3, c.amount, {1, 2, 3, 0}, quarterAboutX, {0, 0}, c.region, 5};
    // Both events always go to the crate; the owner filter is tested through the payload's owner
    // alone.
    zyn::GetEventManager()->SendByName("ArmorHitButNotDestroyed", crate, sizeof hit, &hit, 0);
    zyn::GetEventManager()->SendByName("ArmorDestroy", crate, sizeof hit, &hit, 0);  // not its event
    Drain();
    if (!c.fires) {
      EXPECT_TRUE(Outputs().empty());
      continue;
    }
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
    float at[3];
    memcpy(at, On(1).at(0).words, sizeof at);
    EXPECT_EQ(at[2], 3.0f);
    float direction[3];
    memcpy(direction, On(2).at(0).words, sizeof direction);
    // The quaternion is a turn of 90 degrees about x, which carries the z axis (0, 0, 1) to (0,
    // -1, 0).
    EXPECT_NEAR(direction[0], 0.0f, 1e-5f);
    EXPECT_NEAR(direction[1], -1.0f, 1e-5f);
    EXPECT_NEAR(direction[2], 0.0f, 1e-5f);
  }
}

// Groups of character types: group -5 holds the player's type (10).
class PlayerGroup final : public zyn::InteractServices {
 public:
  static constexpr int32_t kGroup = -5;
  // The one membership the cases depend on; the other overrides below are there because the
  // interface requires them.
  bool IsInGroup(int32_t group, int32_t type) override { return group == kGroup && type == 10; }
  bool HasScript(const zyn::Instance&) override { return false; }
  void CallScript(zyn::Instance&, zyn::InteractScriptEvent, zyn::Instance&, const char*) override {}
  bool InHeldItemRegistry(const zyn::Instance&) override { return false; }
  void AddToHeldItemRegistry(zyn::Instance&) override {}
  void RemoveFromHeldItemRegistry(zyn::Instance&) override {}
  void AwardExperience(zyn::Instance&, int32_t, const char*) override {}
  int32_t TakeRegionReward(zyn::Instance&, int32_t, int32_t, bool) override { return 0; }
  uint32_t TakeRegionItem(zyn::Instance&, bool) override { return 0; }
  int32_t EmbeddedArrows(const zyn::Instance&) override { return -1; }
  void SetModelPartVisible(zyn::Instance&, int32_t, bool) override {}
  void ShowSalvagePickup(zyn::Instance&, uint32_t, int32_t) override {}
};

TEST_F(TransitionNodesTest, CharacterKindsPassTheTypeAnyTypeOrAGroupHoldingIt) {
  PlayerGroup groups;
  // Declared after groups, so it is destroyed first and the slot never points at a dead object.
  const zyn::ScopedService<zyn::InteractServices> useGroups(zyn::InteractServicesSlot(), groups);
  shooter->flags |= zyn::Instance::kPlayerFlag;
  struct Case {
    uint32_t kind;
    int32_t wanted;
    zyn::Instance* character;
    bool fires;
  };
  // A wanted value of 0 takes any character, a positive one must equal the type, and a negative
  // one is looked up as a group. The shooter has type 10 and is in group -5; group -6 holds
  // nobody, so the last row fails.
  const Case cases[] = {
      {25, 0, barrel, true},                   {26, 10, shooter, true}, {27, 10, barrel, false},
      {28, PlayerGroup::kGroup, shooter, true}, {25, PlayerGroup::kGroup, barrel, false},
      {26, PlayerGroup::kGroup - 1, shooter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.wanted);
    Rebuild(470, Kind(c.kind).I32(4, c.wanted), 2, 2);
    // The character travels as a handle in the last two words, slot index first, while output 1
    // sends its unique id.
    Send(crate, c.kind, {0, 0, 0, 0, c.character->handle.slotIndex, c.character->handle.uniqueId});
    if (!c.fires) {
      EXPECT_TRUE(Outputs().empty());
      continue;
    }
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(On(1).at(0).words[0], c.character->uniqueId);
  }
}

TEST_F(TransitionNodesTest, ShardsAreSentOldestFirstAndAFullRingDropsTheOldest) {
  Build(467, Record().U32(0, kCrateId), 1, 2);
  // All 33 are sent before any frame runs, so the node has to hold them; it has room for 32.
  for (uint64_t id = 1; id <= 33; ++id) zyn::GetEventManager()->SendByName("ShardSpawned", crate, sizeof id, &id, 0);
  // Forty frames are more than the 32 held ids need, even if one leaves per frame.
  Frames(40);
  std::vector<uint32_t> ids;
  for (const AGValue& value : On(1)) ids.push_back(value.words[0]);
  ASSERT_EQ(ids.size(), 32u);
  EXPECT_EQ(ids.front(), 2u);  // the thirty-third replaced the first
  EXPECT_EQ(ids.back(), 33u);
  EXPECT_EQ(On(0).size(), 32u);
}

}  // namespace transition_nodes
}  // namespace nodetest
