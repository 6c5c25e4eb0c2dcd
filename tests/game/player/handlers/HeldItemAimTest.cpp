// The held-item aim of entry 11 with an aiming item (the side value across her facing, through
// the edge with the mirror's phase shift, the big turn, the pitch to her combat target, the
// whole-circle blend of item type 3 and the carry-over when the item kind changes), its pending
// side (entry 49) and big turn (condition 340), the stick frame of entry 56, and where the
// aim, facing and stick-frame handlers are bound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/attach/AttachStickFrame.h"
#include "game/player/handlers/HeldItemAim.h"
#include "game/player/handlers/MeleeTargetFacing.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace held_item_aim_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// What her held item answers to query 53 (non-zero: it aims).
uintptr_t g_aimAnswer = 1;
uintptr_t AnswerAimQuery(zyn::Instance*, uint32_t query) { return query == 53 ? g_aimAnswer : 0; }

// Her inventory with held items of given item types, each answering query 53 as told; her
// facing heading 0 (forward (0, -1, 0)), the aim rate (entry 39) 0.2 a frame and the camera's
// direction as the aim while she has no combat target.
class AimRig {
 public:
  AimRig() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    inventory.owner = rig.hero;
    rig.player->inventory = &inventory;
    rig.player->moveHeading = 0.0f;
    rig.camera.present = true;
    rig.SetFloat(39, 0.2f);
  }
  ~AimRig() {
    for (const auto& [object, handlers] : saved_) object->handlers = handlers;
    rig.player->inventory = nullptr;
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    g_aimAnswer = 1;
  }
  /// An item of the type in its own slot (key 20 + type), made current.
  void Hold(int32_t itemType) {
    const uint32_t key = 20u + static_cast<uint32_t>(itemType);
    if (inventory.FindSlot(key) == nullptr) {
      packer::ItemDefinitionContents definition;
      definition.fields.itemKind = itemType;
      definition.fields.stowed = definition.fields.equipped = definition.fields.holstered = packer::PlainStateRecord();
      packer::ByteLayout layout;
      packer::AppendItemDefinition(layout, definition);
      layouts_.push_back(std::make_unique<test::LowPlacedLayout>(layout));
      zyn::Instance& item = rig.p.rig.world.Add(7100 + static_cast<uint32_t>(itemType));
      zyn::CreateInventoryMemberComponent(item, layouts_.back()->As<zyn::ItemDefinition>(0));
      zyn::ObjectComponent* object = zyn::GetObjectComponent(&item);
      saved_.push_back({object, object->handlers});
      object->handlers.query = &AnswerAimQuery;
      zyn::InventorySlotItems& slot = inventory.slots.FindOrInsert(key);
      slot.items[0] = item.handle;
      slot.itemCount = 1;
    }
    inventory.currentSlotKey = key;
  }
  void Aim(const zyn::Vector3& direction) { rig.camera.state.viewDirection = direction; }
  test::RecordingLayer& Layer() { return rig.p.rig.ownerSide.layers[0]; }
  float Side() { return Layer().parameters[1]; }
  float Pitch() { return Layer().parameters[2]; }
  zyn::HeldItemAimState& State() { return rig.sc->work.heldItemAim; }

  ActivityRig rig;
  zyn::InventoryComponent inventory;

 private:
  std::vector<std::unique_ptr<test::LowPlacedLayout>> layouts_;
  std::vector<std::pair<zyn::ObjectComponent*, zyn::ObjectFamilyHandlers>> saved_;
};

constexpr float kDiagonal = 0.70710678f;
// Ahead and to her left, ahead and to her right, straight behind her.
const zyn::Vector3 kAheadLeft = {kDiagonal, -kDiagonal, 0.0f, 0.0f};
const zyn::Vector3 kAheadRight = {-kDiagonal, -kDiagonal, 0.0f, 0.0f};
const zyn::Vector3 kBehind = {0.0f, 1.0f, 0.0f, 0.0f};

TEST(HeldItemAim, TheSideValueCrossesHerFacingThroughTheEdgeAndMirrors) {
  AimRig a;
  a.Hold(1);
  a.Aim(kAheadLeft);
  a.Layer().length = 4000.0f;
  a.Layer().frame = 1000.0f;
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  EXPECT_NEAR(a.Side(), kDiagonal, 1e-4f) << "Enter snaps to the target";
  EXPECT_EQ(a.Pitch(), 0.0f) << "the camera's direction has no pitch";
  EXPECT_EQ(a.State().bigTurn, 0);

  // The aim moves to her right: the value first goes out toward the edge on its own side...
  a.Aim(kAheadRight);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), kDiagonal + 0.2f, 1e-4f);
  EXPECT_FALSE(a.Layer().flag20);
  // ...then passes it, comes back in by the rest of the step and the layer mirrors a quarter
  // cycle on...
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), 1.0f - (0.2f - (1.0f - kDiagonal - 0.2f)), 1e-4f);
  EXPECT_TRUE(a.Layer().flag20);
  ASSERT_EQ(a.Layer().channelFrames.size(), 1u);
  EXPECT_NEAR(a.Layer().channelFrames[0], 2000.0f, 1e-3f);
  // ...and approaches the target on the mirrored side.
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), kDiagonal, 1e-4f);
  EXPECT_EQ(a.State().bigTurn, 0);
  EXPECT_EQ(a.State().pendingSideFlag, 0);
}

TEST(HeldItemAim, ATurnBeyondAQuarterIsABigTurnWithAPendingSide) {
  AimRig a;
  a.Hold(1);
  a.Aim(kAheadLeft);
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  a.Aim(kBehind);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_EQ(a.Side(), -1.0f) << "straight to the target";
  EXPECT_EQ(a.State().bigTurn, 1);
  EXPECT_EQ(a.State().pendingSideFlag, 1);
  EXPECT_EQ(a.State().pendingSide, 0);
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition condition = test::ConditionRecord(340, 0);
  EXPECT_TRUE(zyn::HeldItem_IsBigTurn(a.rig.sc, &cache, &condition));
  // The next frame, no longer turning, clears the flag.
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_EQ(a.State().bigTurn, 0);
}

TEST(HeldItemAim, HerCombatTargetGivesThePitch) {
  AimRig a;
  a.Hold(1);
  zyn::Instance& target = a.rig.p.rig.world.Add(7200);
  target.position = {30.0f, -30.0f, 42.42641f, 0.0f};  // ahead-left, 45 degrees up
  a.rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  a.rig.player->combat->combatTarget = target.handle;
  a.Aim(kBehind);  // the camera is not asked
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  EXPECT_NEAR(a.Pitch(), kDiagonal, 1e-3f);
  EXPECT_NEAR(a.Side(), 0.5f, 1e-3f) << "half of her forward lies along the aim";
  a.rig.player->combat->combatTarget = {0, 0};
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Pitch(), kDiagonal - 0.2f, 1e-3f) << "back toward no pitch at the rate";
}

// Ahead-left as a whole-circle value of item type 3.
constexpr float kHalfOffAhead = (1.0f - kDiagonal) * 0.5f;

TEST(HeldItemAim, ItemTypeThreeBlendsOverTheCircleUnmirrored) {
  AimRig a;
  a.Hold(3);
  a.Aim(kAheadLeft);
  a.Layer().flag20 = true;
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  EXPECT_NEAR(a.Side(), kHalfOffAhead, 1e-4f);
  EXPECT_FALSE(a.Layer().flag20) << "the layer is made unmirrored";
  EXPECT_EQ(a.Layer().mirrorResolves, 1);
  EXPECT_EQ(a.State().previousType3, 1);
  // To her right the value runs on through zero (inner half: no pass over the edge).
  a.Aim(kAheadRight);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), kHalfOffAhead - 0.2f, 1e-4f);
  EXPECT_FALSE(a.Layer().flag20);
}

TEST(HeldItemAim, AChangeOfItemKindCarriesTheSideValueOver) {
  // An item of another type held ahead-left; then type 3: its side value is the previous angle
  // re-expressed as a whole-circle value, and back again.
  AimRig a;
  a.Hold(1);
  a.Aim(kAheadLeft);
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  EXPECT_NEAR(a.Side(), kDiagonal, 1e-4f);
  a.Hold(3);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), kHalfOffAhead, 1e-4f);
  EXPECT_EQ(a.State().previousType3, 1);
  a.Hold(1);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_NEAR(a.Side(), kDiagonal, 1e-4f);
  EXPECT_EQ(a.State().previousType3, 0);
}

TEST(HeldItemAim, AnItemThatDoesNotAimChangesNothing) {
  AimRig a;
  g_aimAnswer = 0;
  a.Hold(1);
  a.Aim(kAheadLeft);
  a.Layer().parameters[1] = a.Layer().parameters[2] = 7.0f;
  zyn::HeldItem_AimDirectionBlend_Enter(a.rig.sc);
  zyn::HeldItem_AimDirectionBlend(a.rig.sc);
  EXPECT_EQ(a.Side(), 7.0f);
  EXPECT_EQ(a.Pitch(), 7.0f);
  EXPECT_EQ(a.State().previousAngle, 0.0f);
}

TEST(HeldItemAim, PendingSideWaitsForATrueBoolean) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  layer.length = 4000.0f;
  layer.frame = 1000.0f;
  zyn::HeldItemAimState& s = rig.sc->work.heldItemAim;
  s.pendingSideFlag = 1;
  s.pendingSide = 1;
  struct Case {
    uint16_t type;
    uint32_t payload;
    bool applied;
  };
  // A false boolean and a non-boolean leave the side pending; a true one mirrors the layer a
  // quarter cycle on and clears the flag.
  const Case cases[] = {{zyn::StateControlValue::kBool, 0, false},
                        {zyn::StateControlValue::kInt, 1, false},
                        {zyn::StateControlValue::kBool, 1, true}};
  for (const Case& c : cases) {
    const zyn::StateControlValue value{49, c.type, c.payload, 0, 0};
    zyn::HeldItem_ApplyPendingSide(rig.sc, &value);
    EXPECT_EQ(layer.flag20, c.applied) << c.type << " " << c.payload;
    EXPECT_EQ(s.pendingSideFlag, c.applied ? 0 : 1) << c.type << " " << c.payload;
  }
  ASSERT_EQ(layer.channelFrames.size(), 1u);
  EXPECT_NEAR(layer.channelFrames[0], 2000.0f, 1e-3f);
  // Without a pending side a true boolean changes nothing.
  const zyn::StateControlValue on{49, zyn::StateControlValue::kBool, 1, 0, 0};
  layer.flag20 = false;
  zyn::HeldItem_ApplyPendingSide(rig.sc, &on);
  EXPECT_FALSE(layer.flag20);
}

TEST(HeldItemAim, BigTurnConditionIsCachedPerTick) {
  ActivityRig rig;
  zyn::StateControlConditionCache cache{};
  const zyn::StateControlCondition plain = test::ConditionRecord(340, 0);
  const zyn::StateControlCondition negated = test::ConditionRecord(340, 0, true);
  rig.sc->work.heldItemAim.bigTurn = 1;
  EXPECT_TRUE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &plain));
  // The same tick keeps its cached answer.
  rig.sc->work.heldItemAim.bigTurn = 0;
  EXPECT_TRUE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &plain));
  EXPECT_FALSE(zyn::HeldItem_IsBigTurn(rig.sc, &cache, &negated));
  zyn::StateControlConditionCache fresh{};
  EXPECT_FALSE(zyn::HeldItem_IsBigTurn(rig.sc, &fresh, &plain));
}

TEST(HeldItemAim, WithoutAnAimingItemNothingChanges) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  layer.parameters[1] = layer.parameters[2] = 7.0f;
  rig.sc->work.heldItemAim.sideBlend = 0.25f;
  zyn::HeldItem_AimDirectionBlend_Enter(rig.sc);
  zyn::HeldItem_AimDirectionBlend(rig.sc);
  EXPECT_EQ(layer.parameters[1], 7.0f);
  EXPECT_EQ(layer.parameters[2], 7.0f);
  EXPECT_EQ(rig.sc->work.heldItemAim.sideBlend, 0.25f);
}

TEST(HeldItemAim, StickFrameNeedsATargetMarkup) {
  ActivityRig rig;
  zyn::Player& player = *rig.player;
  player.attachDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  player.moveGoalDirection = {0.0f, 0.0f, 0.0f, 0.0f};
  rig.controls.device = 0;
  // Without a target markup no frame is given.
  zyn::Attach_SetStickFrame(rig.sc);
  EXPECT_TRUE(rig.controls.frames.empty());
}

TEST(HeldItemAim, StickFrameTiltsUpTheAttachDirectionByHerGoal) {
  test::MarkupDataBlock block({{0, 0, 0, 0}, {100, 0, 0, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  struct Case {
    const char* what;
    zyn::Vector3 attach;
    zyn::Vector3 goal;
    bool remote;
    int32_t device;
    bool given;
    zyn::Vector3 up, right;
  };
  const float r = 1.0f / std::sqrt(0.4f * 0.4f + 0.6f * 0.6f);
  const float q = 1.0f / std::sqrt(1.6f * 1.6f + 0.6f * 0.6f);
  const Case cases[] = {
      {"goal along the attach direction", {0, 1, 0, 0}, {0, 1, 0, 0}, false, 0, true, {0, 0.4f * r, 0.6f * r, 0},
       {-1, 0, 0, 0}},
      {"no goal", {0, 2, 0, 0}, {}, false, 0, true, {0, 1, 0, 0}, {-1, 0, 0, 0}},
      {"a near-zero direction: her forward", {1e-5f, 0, 0, 0}, {0, 1, 0, 0}, false, 0, true,
       {0, -1.6f * q, -0.6f * q, 0}, {1, 0, 0, 0}},
      {"straight up: no horizontal part", {0, 0, 1, 0}, {0, 1, 0, 0}, false, 0, false, {}, {}},
      {"a remote player", {0, 1, 0, 0}, {0, 1, 0, 0}, true, 0, false, {}, {}},
      {"no input device", {0, 1, 0, 0}, {0, 1, 0, 0}, false, -1, false, {}, {}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::Player& player = *rig.player;
    player.markup = &ledge;
    player.attachDirection = c.attach;
    player.moveGoalDirection = c.goal;
    if (c.remote) player.controlKind = zyn::Player::kControlRemote;
    rig.controls.device = c.device;
    zyn::Attach_SetStickFrame(rig.sc);
    ASSERT_EQ(rig.controls.frames.size(), c.given ? 1u : 0u) << c.what;
    if (!c.given) continue;
    EXPECT_TRUE(test_activities::Near(rig.controls.frames[0].up, c.up, 1e-3f)) << c.what;
    EXPECT_TRUE(test_activities::Near(rig.controls.frames[0].right, c.right, 1e-3f)) << c.what;
    EXPECT_TRUE(test_activities::Near(rig.controls.frames[0].forward, {})) << c.what;
  }
}

TEST(HeldItemAim, EntriesBindTheirHandlers) {
  for (uint32_t c : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(c, 11, Role::kEnter), &zyn::HeldItem_AimDirectionBlend_Enter) << c;
    EXPECT_EQ(BoundHandler(c, 11, Role::kUpdate), &zyn::HeldItem_AimDirectionBlend) << c;
    const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(c).onSets;
    while (r->id != 0 && r->id != 49) ++r;
    EXPECT_EQ(r->onSet, &zyn::HeldItem_ApplyPendingSide) << c;
  }
  EXPECT_EQ(BoundHandler(0, 163, Role::kUpdate), &zyn::Combat_FaceMeleeTarget_Update);
  EXPECT_EQ(BoundHandler(0, 56, Role::kUpdate), &zyn::Attach_SetStickFrame);
  const zyn::ConditionHandlerRecord* r = zyn::PlayerHandlerLists(0).conditions;
  while (r->id != 0 && r->id != 340) ++r;
  EXPECT_EQ(r->condition, &zyn::HeldItem_IsBigTurn);
}

}  // namespace held_item_aim_test
