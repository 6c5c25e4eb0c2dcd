// The player's animation-graph variables: what her start binds, with which kinds and getter
// contexts, what a player without an animated component gets, and the old-animation blend
// getter.

#include <gtest/gtest.h>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "game/player/handlers/graph/PlayerGraphCondition.h"
#include "game/player/handlers/graph/PlayerGraphValues.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace player_animation_variables_test {

// The smallest player record with a controller: one definition on layer 0 with a single state,
// which is also its default.
constexpr const char* kOneController = R"(id 12
record player
control definition default=0 layer=0
control state
)";

// Returns null both when the instance has no variable table and when the table lacks the name.
// Looking a name up this way does not bind it, so the tests can use it to prove that a name is
// absent.
const zyn::VariableSlot* SlotOf(zyn::Instance& instance, const char* name) {
  const zyn::VariableRef ref = zyn::VariableRef::MakeInstanceVariable(instance, name);
  zyn::VariableTable* table = ref.FindTable();
  return table != nullptr ? table->Find(ref.Name()) : nullptr;
}

TEST(PlayerAnimationVariables, WithAnAnimatedComponentEveryNameIsBoundInItsKindWithItsOwnContext) {
  // The third argument gives her an animated component; the second is her net handle, where 0
  // makes her the local player. The variables are bound while the rig starts her, so they can be
  // read at once.
  test::PlayerStateControlRig p(kOneController, 0, true);
  zyn::PlayerStateControl& owner = p.Owner();
  EXPECT_EQ(owner.variablesBound, zyn::kPublishedGetterNames);
  struct Case {
    const char* name;
    // The slot's kind tells a getter, called on each read, from a plain stored value:
    // player_has_ghost and the two wind names are stored truth values, the others listed here are
    // getters.
    int32_t type;
  };
  const Case cases[] = {
      {"player_blendoldtonewsystem", zyn::VariableSlot::kFloatGetter},
      {"player_oldanim_blendvalue3", zyn::VariableSlot::kFloatGetter},
      {"player_cansprint", zyn::VariableSlot::kBoolGetter},
      {"player_actual_pos_worldspace", zyn::VariableSlot::kVectorGetter},
      {"player_actual_quat_worldspace", zyn::VariableSlot::kQuaternionGetter},
      {"player_moveaccel_total_amount", zyn::VariableSlot::kFloatGetter},
      {"player_movegoal_jumplanding_vector", zyn::VariableSlot::kVectorGetter},
      {"player_interact_allow_hitreact", zyn::VariableSlot::kBoolGetter},
      {"player_has_ghost", zyn::VariableSlot::kBool},
      {"wind_heavy", zyn::VariableSlot::kBool},
      {"wind_onclingsurface", zyn::VariableSlot::kBool},
      {"character_asdefender_isattackermeleecollisionon", zyn::VariableSlot::kBoolGetter},
  };
  for (const Case& c : cases) {
    const zyn::VariableSlot* slot = SlotOf(*p.hero, c.name);
    ASSERT_NE(slot, nullptr) << c.name;
    EXPECT_EQ(slot->type, c.type) << c.name;
  }
  EXPECT_EQ(SlotOf(*p.hero, "player_healthpercent"), nullptr) << "only interned";
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*p.hero, "wind_heavy").GetBool());
  // The quaternion is read through its getter, not from the slot; w = 1 is what the identity
  // rotation has.
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "player_actual_quat_worldspace").GetQuaternion().w, 1.0f);

  // Each getter has a context of its own naming its variable, with controller 0.
  const zyn::VariableSlot* cansprint = SlotOf(*p.hero, "player_cansprint");
  const zyn::VariableSlot* aim = SlotOf(*p.hero, "player_aim_pitch");
  ASSERT_NE(aim, nullptr);
  // If getters shared one context, a getter serving several names could not tell which of them it
  // was asked for. The symbol in the context is what tells them apart.
  EXPECT_NE(cansprint->getter.context, aim->getter.context);
  // The slot keeps its context as an untyped pointer. The cast is right only because the
  // publishing binds contexts of this type to her getters.
  const auto* context = static_cast<const zyn::PlayerVariableContext*>(aim->getter.context);
  EXPECT_EQ(context->instance, p.hero);
  EXPECT_EQ(context->control, owner.Controller(0));
  EXPECT_EQ(context->symbol, zyn::VariableRef::MakeInstanceVariable(*p.hero, "player_aim_pitch").Name().Id());
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "player_blendoldtonewsystem").GetFloat(), 0.0f);
}

// The publishing binds a name with a provider to the provider's getter (the least getter
// otherwise) and installs the graph's condition callback with controller 0 as its data.
TEST(PlayerAnimationVariables, ProvidersAreBoundAndTheConditionCallbackInstalled) {
  test::PlayerStateControlRig p(kOneController, 0, true);
  const zyn::VariableSlot* stick = SlotOf(*p.hero, "player_analogl_forward");
  ASSERT_NE(stick, nullptr);
  // The call member has one function pointer per kind of result, so the test must read the one
  // that fits the slot: real for a float getter, vector for a position.
  EXPECT_EQ(stick->getter.call.real, &zyn::PlayerVars::GetAnalogStick);
  const zyn::VariableSlot* position = SlotOf(*p.hero, "player_actual_pos_worldspace");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->getter.call.vector, &zyn::PlayerVars::GetPosition);
  zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(*p.hero);
  ASSERT_NE(animated, nullptr);
  // A condition of controller 0 that holds (entry 0 has the default condition) reaches her
  // controller through the callback; a follower's does not hold without a follower.
  const zyn::StateControlCondition holds = test::ConditionRecord(0, 0);
  // The callback is asked with a selector and a condition record. The same record is used for both
  // selectors, so the different answers come from whose controller is asked: she has one, but no
  // follower.
  EXPECT_TRUE(animated->AskConditionHook(zyn::kGraphConditionController, &holds));
  EXPECT_FALSE(animated->AskConditionHook(zyn::kGraphConditionFollower, &holds));
  // Taking the callback away shows that the earlier true came from it: without one, the same
  // record is answered with false.
  animated->SetConditionHook(nullptr, nullptr);
  EXPECT_FALSE(animated->AskConditionHook(zyn::kGraphConditionController, &holds));
}

TEST(PlayerAnimationVariables, WithoutAnAnimatedComponentOnlyTheGhostIsSet) {
  test::PlayerStateControlRig p(kOneController);
  // Without an animated component the publishing binds none of its getters, but the ghost variable
  // is still set.
  EXPECT_EQ(p.Owner().variablesBound, 0u);
  const zyn::VariableSlot* ghost = SlotOf(*p.hero, "player_has_ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->type, zyn::VariableSlot::kBool);
  // The list mixes getters with wind_heavy, a plain stored value, so it also shows that the stored
  // wind values are left out, not only the getters.
  for (const char* name : {"player_cansprint", "player_blendoldtonewsystem", "wind_heavy", "player_aim_pitch",
                           "character_asdefender_isattackermeleecollisionon"})
    EXPECT_EQ(SlotOf(*p.hero, name), nullptr) << name;
}

TEST(PlayerAnimationVariables, AReplicaReadsItsCameraThroughTheGetterFixedAtItsStart) {
  using Getter = zyn::VariableSlot::FloatGetter;
  struct Read {
    Getter camera, aim, ceiling;
  };
  // Each call builds a whole player and destroys her on return. Only function pointers are handed
  // back, and these stay valid after the rig and its variable table are gone.
  const auto readsOf = [](uint32_t netHandle) {
    test::PlayerStateControlRig p(kOneController, netHandle, true);
    // A handle other than 0 makes her a replica. Checked here because the comparison below would
    // mean nothing if both players were started as the same kind.
    EXPECT_EQ(p.player->controlKind, netHandle != 0 ? zyn::Player::kControlRemote : zyn::Player::kControlLocal);
    return Read{SlotOf(*p.hero, "player_camera_worldpitch")->getter.call.real,
                SlotOf(*p.hero, "player_aim_pitch")->getter.call.real,
                SlotOf(*p.hero, "player_ceilingheight")->getter.call.real};
  };
  const Read local = readsOf(0);
  const Read replica = readsOf(9);
  EXPECT_NE(local.camera, replica.camera);
  EXPECT_NE(local.aim, replica.aim);
  // The ceiling height serves as the control sample: it shows that local and remote players do not
  // simply get two separate sets of getters.
  EXPECT_EQ(local.ceiling, replica.ceiling) << "only the camera names differ";
}

TEST(PlayerAnimationVariables, TheOldAnimationGetterReadsZeroWithoutItsLayerOrForAnotherName) {
  test::PlayerStateControlRig p(kOneController, 0, true);
  // A context made by hand in the order instance, symbol, controller. Symbol 0 takes the place of
  // a bound variable's id.
  zyn::PlayerVariableContext context{p.hero, 0, p.Owner().Controller(0)};
  EXPECT_EQ(zyn::OldAnimationBlendGetter(&context), 0.0f) << "no old animation component";
  // A null context must be answered as well, with the same 0 as one whose instance has nothing to
  // blend.
  EXPECT_EQ(zyn::OldAnimationBlendGetter(nullptr), 0.0f);
}

}  // namespace player_animation_variables_test
