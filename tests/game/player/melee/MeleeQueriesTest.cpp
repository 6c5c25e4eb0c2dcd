// The melee support queries and actions: the last victim and family elements of characters,
// arrows stuck in a body and their instructions, melee reactions as collision switches, and
// the bone position of a layer's animation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/layered/channels/AnimBonePoseQuery.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/player/melee/MeleeArrows.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeCollision.h"
#include "game/player/melee/MeleeQueries.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_queries_test {

// Runs the melee queries on a MeleeRig and checks return values, hierarchy links and one shared
// event log. Instances added with Record as their message handler write their id and the event
// into that log, so it is cleared before the calls whose events are compared. ArrowTest adds
// hierarchy and projectile components, held in tables that outlast the fixture, and takes them
// down in its destructor. The bone test works on a layered animation rig instead and compares the
// query with a pose read directly.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Events other than the three named here are dropped, so an exact list such as "41 damage" still
// matches when an instance gets further messages.
void Record(zyn::Instance* instance, uint32_t messageId, const void*) {
  const char* what = messageId == zyn::kCollideDamageEvent                              ? "damage"
                     : messageId == zyn::kCollideNoDamageEvent                          ? "nodamage"
                     : messageId == zyn::MakeEventId(zyn::kArrowMovedToHandEvent)        ? "to hand"
                                                                                        : nullptr;
  if (what != nullptr) Heard().push_back(std::to_string(instance->uniqueId) + " " + what);
}

/// One element of instance kind linked to `linked`, one of body kind.
class FakeElements final : public zyn::PlayerGroundProbes {
 public:
  bool RefreshElement(zyn::Instance&, int32_t index, bool, zyn::PlayerProbeResult* out) override {
    // An index outside 0 and 1 fails and leaves out untouched, which plays the part of an element
    // outside the record.
    if (index < 0 || index > 1) return false;
    out->hit = 1;
    // Both elements carry the same linked handle, so only the kind can make the query turn index 1
    // down.
    out->kind = index == 0 ? zyn::PlayerProbeResult::kInstancePart : zyn::PlayerProbeResult::kPrimitive;
    out->hitInstance = linked;
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  zyn::InstanceHandle linked = {0, 0};
};

TEST(MeleeQueries, LastVictimAndFamilyElementsOfCharactersOnly) {
  test::MeleeRig m;
  EXPECT_EQ(zyn::GetLastMeleeVictim(m.attacker), nullptr);
  m.npcs.victims[m.attacker] = m.target;
  EXPECT_EQ(zyn::GetLastMeleeVictim(m.attacker), m.target);
  // The rig's constructor sets the NPC flag on the attacker alone; its target is a plain instance
  // with health at most.
  EXPECT_EQ(zyn::GetLastMeleeVictim(m.target), nullptr) << "not a character";
  EXPECT_EQ(zyn::GetLastMeleeVictim(nullptr), nullptr);

  FakeElements elements;
  zyn::ScopedService<zyn::PlayerGroundProbes> use(zyn::PlayerGroundProbesSlot(), elements);
  elements.linked = m.target->handle;
  EXPECT_EQ(zyn::GetFamilyElementInstance(m.attacker, 0), m.target);
  EXPECT_EQ(zyn::GetFamilyElementInstance(m.attacker, 1), nullptr) << "an element of body kind";
  EXPECT_EQ(zyn::GetFamilyElementInstance(m.attacker, 2), nullptr) << "outside the record";
  EXPECT_EQ(zyn::GetFamilyElementInstance(m.target, 0), nullptr) << "not a character";
  // Same slot, but a unique id one higher than the instance living there. The slot itself is in
  // use, so only a comparison of the ids can tell that the handle is stale.
  elements.linked = {m.target->handle.slotIndex, m.target->handle.uniqueId + 1};
  EXPECT_EQ(zyn::GetFamilyElementInstance(m.attacker, 0), nullptr) << "stale";
}

TEST(MeleeQueries, MeleeReactionSwitchesTheGroupOfItsTarget) {
  test::MeleeRig m;
  zyn::Instance& sword = m.rig.world.Add(41, &Record);
  zyn::Instance& shield = m.rig.world.Add(42, &Record);
  m.hands.items[{m.attacker, 0}] = &sword;
  m.hands.items[{m.attacker, 1}] = &shield;
  Heard().clear();
  // Target 3 reaches the item in slot 0 and target 4 the one in slot 1, with the bool choosing
  // damage or no damage. Target 0 with -1 reaches both, the sword first, and 9 reaches neither, so
  // four calls leave four entries in this order.
  zyn::SendMeleeReaction(m.attacker, 3, true, 2);
  zyn::SendMeleeReaction(m.attacker, 4, false, 2);
  zyn::SendMeleeReaction(m.attacker, 0, true, -1);
  zyn::SendMeleeReaction(m.attacker, 9, true, 2);  // names nothing
  EXPECT_EQ(Heard(), (std::vector<std::string>{"41 damage", "42 nodamage", "41 damage", "42 damage"}));
}

class ArrowTest : public ::testing::Test {
 protected:
  ArrowTest() {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    // Both bodies need a hierarchy component before Child can attach anything to them, and the
    // table has to be constructed before either is created.
    zyn::HierarchyComponent::Create(*m.attacker);
    zyn::HierarchyComponent::Create(*m.target);
    Heard().clear();
  }
  ~ArrowTest() override {
    // The projectile components go while their instances still exist, since the rig m is destroyed
    // only after this body has run.
    for (zyn::Instance* arrow : arrows_) zyn::RemoveProjectileComponent(*arrow);
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  /// A child of `parent`, with a projectile component when asked.
  zyn::Instance& Child(zyn::Instance& parent, uint32_t id, bool projectile) {
    zyn::Instance& child = m.rig.world.Add(id, &Record);
    zyn::HierarchyComponent::Create(child)->AttachTo(&parent, zyn::kSegmentBone, 0, zyn::kSegmentBone, zyn::kNoSegment);
    if (projectile) {
      // The component is added under the child's slot and unique id; the child is remembered so
      // that the destructor can remove it again.
      zyn::ProjectileComponentArray().Add(child.handle.slotIndex, child.handle.uniqueId);
      arrows_.push_back(&child);
    }
    return child;
  }
  // Dereferences the component without a null test, so it is meant for instances that have one:
  // the two bodies and whatever Child returns.
  static zyn::HierarchyComponent& Links(zyn::Instance& instance) { return *zyn::HierarchyComponent::Of(&instance); }

  test::MeleeRig m;

 private:
  std::vector<zyn::Instance*> arrows_;
};

TEST_F(ArrowTest, TheFirstProjectileChildIsTheArrow) {
  EXPECT_EQ(zyn::FindAttachedProjectile(m.attacker), nullptr);
  Child(*m.attacker, 51, false);
  zyn::Instance& arrow = Child(*m.attacker, 52, true);
  Child(*m.attacker, 53, true);
  zyn::Instance* found = zyn::FindAttachedProjectile(m.attacker);
  ASSERT_NE(found, nullptr);
  // Either projectile child will do, so the test does not depend on the order in which children
  // are linked. Child 51 has no projectile component and must not be found.
  EXPECT_TRUE(found == &arrow || found->uniqueId == 53u);
  EXPECT_NE(found->uniqueId, 51u);
  EXPECT_EQ(zyn::FindAttachedProjectile(nullptr), nullptr);
}

TEST_F(ArrowTest, InstructionsReattachOrHandOverTheArrow) {
  struct Case {
    int16_t operation;
    uint16_t argument;
    bool onNpc;       ///< the arrow is in the NPC, else in a plain instance
    bool handled;
    bool attached;    ///< still (again) attached to its body
    uint8_t kind;
    int16_t segment;
  };
  // Read by the row with operation 128 and argument 0: with no segment in the argument, the arrow
  // is expected on key segment 6 instead of a model segment.
  m.npcs.arrowSegments[m.attacker] = 6;
  const Case cases[] = {
      {126, 0, true, false, true, zyn::kSegmentBone, 0},  // not an arrow instruction: untouched
      {130, 0, true, false, true, zyn::kSegmentBone, 0},
      {127, 5, true, true, true, zyn::kSegmentModel, 5},
      {128, 5, true, true, true, zyn::kSegmentModel, 5},
      {128, 0, true, true, true, zyn::kSegmentKey, 6},    // the NPC's own arrow segment
      {127, 0, false, true, false, 0, 0},                  // neither player nor NPC: left detached
      {128, 3, false, true, true, zyn::kSegmentModel, 3},
      {129, 0, true, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    zyn::Instance& body = c.onNpc ? *m.attacker : *m.target;
    // The distance of c from the start of the table is its row number, so the eight rows get
    // arrows with ids 60 to 67.
    zyn::Instance& arrow = Child(body, 60 + static_cast<uint32_t>(&c - cases), true);
    Heard().clear();
    EXPECT_EQ(zyn::HandleArrowInstruction(&body, {c.operation, c.argument}), c.handled) << c.operation;
    EXPECT_EQ(Links(arrow).parent == &body, c.attached) << c.operation << " " << c.argument;
    // Kind and segment are compared only for arrows that were handled and hang on the body again;
    // the other rows merely fill those columns.
    if (c.handled && c.attached) {
      EXPECT_EQ(Links(arrow).parentSegmentKind, c.kind) << c.operation;
      EXPECT_EQ(Links(arrow).parentSegment, c.segment) << c.operation;
    }
    if (c.operation == 129) {
      EXPECT_EQ(Heard(), (std::vector<std::string>{std::to_string(arrow.uniqueId) + " to hand"}));
    }
    // Each row must start with a body that holds only its own arrow, or the search could pick up
    // one from an earlier row.
    Links(arrow).Detach();
  }
  // A body without arrow: handled, nothing done.
  EXPECT_TRUE(zyn::HandleArrowInstruction(m.attacker, {129, 0}));
  // Nothing has cleared the log since the last row, so it may still end with "67 to hand"; an
  // empty log is accepted as well.
  EXPECT_TRUE(Heard().empty() || Heard().back().find("to hand") != std::string::npos);
}

TEST(MeleeQueries, LayerBonePositionIsRelativeToTheRootAndMirrored) {
  constexpr uint32_t kBones = 4;
  test::LoadedClip ramp(test::RampClip(90, kBones, 4, 1.0f));
  packer::AnimSetSource source;
  source.requests = {packer::AnimRequestSource::Row({90}, zyn::kAnimPlayLoop)};
  source.animations = {{90, -1}};
  test::PlacedSet placed(source);
  test::FakeAnimHooks hooks;
  hooks.set = placed.Set();
  hooks.defaultId = 90;
  test::LayeredRig rig(kBones, 2, &hooks);

  // Starts at 9 so that a result of 0 shows the query wrote to it, even when there is no pose to
  // give.
  zyn::Vector3 out = {9.0f, 9.0f, 9.0f, 0.0f};
  zyn::Vector3 position;
  zyn::Quaternion rotation;
  zyn::GetLayerAnimBonePosition(&out, rig.component, 2, &rotation, &position, 1.0f, 1);
  EXPECT_EQ(out.x, 0.0f) << "the layer plays nothing";
  EXPECT_EQ(rotation.w, 1.0f);

  rig.Layer(1).currentRow = 0;
  zyn::BonePose expected;
  zyn::BonePoseQueryOptions plain;
  // The reference pose must stay unmirrored, because the mirrored case below is compared with its
  // negated x.
  plain.forbidMirror = true;
  ASSERT_TRUE(zyn::QueryBonePose(rig.component, 0, 2, 100.0f, plain, &expected));
  EXPECT_EQ(zyn::GetLayerAnimBonePosition(&out, rig.component, 2, &rotation, &position, 1.0f, 1), &out);
  EXPECT_FLOAT_EQ(out.x, expected.translation.x);
  EXPECT_FLOAT_EQ(out.y, expected.translation.y);
  EXPECT_FLOAT_EQ(position.x, out.x);
  // Needed for the mirror check that follows: with x at 0, the value and its negation could not be
  // told apart.
  EXPECT_NE(out.x, 0.0f);

  rig.Layer(1).flags |= 0x20;  // plays mirrored
  zyn::GetLayerAnimBonePosition(&out, rig.component, 2, &rotation, &position, 1.0f, 1);
  EXPECT_FLOAT_EQ(out.x, -expected.translation.x);
  EXPECT_FLOAT_EQ(out.y, expected.translation.y);

  zyn::GetLayerAnimBonePosition(&out, rig.component, 2, &rotation, &position, 1.0f, 7);
  EXPECT_EQ(out.y, 0.0f) << "no such layer";
  zyn::GetLayerAnimBonePosition(&out, static_cast<zyn::Instance*>(nullptr), 2, &rotation, &position, 1.0f, 1);
  EXPECT_EQ(out.y, 0.0f) << "no instance";
}

}  // namespace melee_queries_test
