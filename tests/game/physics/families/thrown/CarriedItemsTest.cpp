// The grapple item's set-up and hooked target, the personal light's frame routine and state
// switch, and the water-level test of a carried object.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/thrown/CarriedItemParts.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/PersonalLight.h"
#include "tests/support/InstanceFixtures.h"

namespace {

// The tests run the carried-item functions on a small scene: a light that records its messages, a
// player, and FakeItemParts in the service slot for everything the functions ask of the game.
// ItemScene points this global at its own message list, because the handler is a plain function
// and cannot reach the scene otherwise. The light tests set fields in FamilyState and
// PersonalLightFamilyData, call the update or the state switch, and then read state, messages and
// recorded calls. Messages are recorded but not acted on, so a test has to change the flags
// itself.
std::vector<uint32_t>* g_lightMessages = nullptr;
// The reattach record's bytes the receivers read: the onto word (byte 8), the bone (byte 12)
// and the instance (byte 16).
struct ReattachBytes {
  int32_t onto = 0;
  int16_t bone = 0;
  zyn::Instance* instance = nullptr;
} g_reattach;

void RecordLightMessage(zyn::Instance*, uint32_t id, const void* data) {
  if (g_lightMessages != nullptr) g_lightMessages->push_back(id);
  // Other messages do not have this layout and may come without data, so nothing is copied for
  // them.
  if (id != zyn::kEventReattach || data == nullptr) return;
  const auto* bytes = static_cast<const std::byte*>(data);
  // Copied from fixed byte offsets and not through the sender's type, so the test fails if a field
  // leaves the place where receivers look for it.
  std::memcpy(&g_reattach.onto, bytes + 8, sizeof(g_reattach.onto));
  std::memcpy(&g_reattach.bone, bytes + 12, sizeof(g_reattach.bone));
  std::memcpy(&g_reattach.instance, bytes + 16, sizeof(g_reattach.instance));
}

class FakeItemParts final : public zyn::CarriedItemParts {
 public:
  zyn::Instance* PlayerOwner(zyn::Instance&) override { return owner; }
  bool WaterLevelAround(zyn::Instance&, float* level) override {
    *level = waterLevel;
    // The level is written even when the answer is false, so a caller that ignores the return
    // value would be caught using it.
    return inWater;
  }
  uint32_t ControllerFlags(zyn::Instance&) override { return controllerFlags; }
  bool StateControlBool(zyn::Instance&, int32_t id) override { return id == zyn::kHoldLightStateControl && held; }
  void Detach(zyn::Instance&) override { ++detaches; }
  void PlayLooped(zyn::Instance&, uint8_t animation) override { played.push_back(animation); }
  zyn::GrappleItemState* GrappleState(zyn::Instance&) override { return &grapple; }
  zyn::GrappleRope* CreateGrappleRope(zyn::Instance&) override {
    // The addresses of two ints serve as distinct, non-null ropes. They may be compared but not
    // dereferenced, and a third creation would hand out the first one again.
    return reinterpret_cast<zyn::GrappleRope*>(&ropes[created++ % 2]);
  }
  // Just notes the pointer: the ropes are members of this fake, so there is nothing to delete.
  void FreeGrappleRope(zyn::GrappleRope* rope) override { freed.push_back(rope); }

  zyn::Instance* owner = nullptr;
  bool inWater = false;
  float waterLevel = 0.0f;
  uint32_t controllerFlags = 0;
  bool held = false;
  int detaches = 0;
  std::vector<uint8_t> played;
  zyn::GrappleItemState grapple;
  int ropes[2] = {};
  int created = 0;
  std::vector<zyn::GrappleRope*> freed;
};

struct ItemScene {
  ItemScene() {
    g_lightMessages = &messages;
    family = new zyn::FamilyState;
    // The component is given the state the light functions work on; the scene keeps a plain
    // pointer for the checks and does not delete it.
    zyn::GetOrCreateUserDataComponent(light).Push(family);
    data.head.tag = zyn::ObjectFamilyTag::kTag;
    // Single use is off by default, so its message does not mix with those of the drain and hold
    // tests.
    data.singleUseTime = zyn::kNoSingleUse;
    // With all transitions marked missing, a state switch plays nothing until a test fills in a
    // record.
    for (zyn::LightTransitionRecord& t : data.transitions) t = {0, zyn::LightTransitionRecord::kMissing};
  }
  // The message list is destroyed before the world, so the global is cleared first; a message sent
  // while the instances go away is then dropped instead of written to a dead list.
  ~ItemScene() { g_lightMessages = nullptr; }

  ::test::InstanceWorld world;
  FakeItemParts parts;
  zyn::ScopedService<zyn::CarriedItemParts> useParts{zyn::CarriedItemPartsSlot(), parts};
  // The player has no recorder, so the list holds only what the light was sent.
  zyn::Instance& light = world.Add(8, &RecordLightMessage);
  zyn::Instance& player = world.Add(9);
  zyn::FamilyState* family = nullptr;
  zyn::PersonalLightFamilyData data{};
  std::vector<uint32_t> messages;
};

TEST(GrappleItem, SetUpMakesARopeAndDropsTheHookedTarget) {
  ItemScene scene;
  auto* target = new zyn::RCObject;
  // The second field starts at 5 and a target is hooked, so the checks can see both being reset.
  scene.parts.grapple = {0, 5, nullptr, zyn::WeakRef::Acquire(target)};
  zyn::SetUpGrappleItem(scene.player);
  EXPECT_EQ(scene.parts.grapple.flags, zyn::GrappleItemState::kSetUp);
  EXPECT_EQ(scene.parts.grapple.second, 0u);
  // The target is still alive here, so it is the set-up that lets go of the reference, not the
  // target's death.
  EXPECT_EQ(scene.parts.grapple.hookedTarget, nullptr);
  EXPECT_NE(scene.parts.grapple.rope, nullptr);
  delete target;

  // Taken away: only the rope goes.
  zyn::GetObjectComponent(&scene.player)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  // Saved before the call, which frees the rope and sets the field to null.
  zyn::GrappleRope* rope = scene.parts.grapple.rope;
  zyn::SetUpGrappleItem(scene.player);
  EXPECT_EQ(scene.parts.freed, std::vector<zyn::GrappleRope*>{rope});
  EXPECT_EQ(scene.parts.grapple.rope, nullptr);
  // Still 1: an item being removed gets no new rope.
  EXPECT_EQ(scene.parts.created, 1);
  EXPECT_EQ(scene.parts.grapple.flags, zyn::GrappleItemState::kSetUp);
}

TEST(GrappleItem, ADeadHookedTargetResolvesToNullAndClearsTheReference) {
  zyn::GrappleItemState state;
  auto* target = new zyn::RCObject;
  state.hookedTarget = zyn::WeakRef::Acquire(target);
  EXPECT_EQ(zyn::ResolveHookedTarget(state), target);
  // The weak reference does not keep the target alive. The next resolve finds it dead and clears
  // the field, and the one after that starts from a null reference.
  delete target;
  EXPECT_EQ(zyn::ResolveHookedTarget(state), nullptr);
  EXPECT_EQ(state.hookedTarget, nullptr);
  EXPECT_EQ(zyn::ResolveHookedTarget(state), nullptr);
}

TEST(CarriedItems, AnItemIsBelowTheWaterLevelOnlyInAPlayersWaterVolume) {
  ItemScene scene;
  scene.light.position = {0.0f, 0.0f, 4.0f, 0.0f};
  scene.parts.inWater = true;
  scene.parts.waterLevel = 5.0f;
  EXPECT_FALSE(zyn::IsBelowOwnersWaterLevel(scene.light));  // no owner
  scene.parts.owner = &scene.player;
  EXPECT_FALSE(zyn::IsBelowOwnersWaterLevel(scene.light));  // the owner is no player
  scene.player.flags |= zyn::Instance::kPlayerFlag;
  EXPECT_TRUE(zyn::IsBelowOwnersWaterLevel(scene.light));
  // The item is at z 4 too, and a level equal to its height does not count as below.
  scene.parts.waterLevel = 4.0f;
  EXPECT_FALSE(zyn::IsBelowOwnersWaterLevel(scene.light));
  scene.parts.waterLevel = 5.0f;
  scene.parts.inWater = false;
  EXPECT_FALSE(zyn::IsBelowOwnersWaterLevel(scene.light));
}

TEST(PersonalLight, DrainsWhileOnAndIsDeactivatedWhenEmptyButNeverRechargesWithoutARechargeTime) {
  ItemScene scene;
  scene.data.drainTime = 30;
  scene.family->charge = 0.5f;
  scene.family->stateFlags = zyn::kLightSwitchedOn;
  EXPECT_EQ(zyn::UpdatePersonalLight(scene.light, scene.data, 6.0f), zyn::kLightOn);
  // 6 units of time out of a drain time of 30 cost 0.2, so 0.5 falls to 0.3. The next 9 cost 0.3
  // and empty it, which sends the deactivation.
  EXPECT_FLOAT_EQ(scene.family->charge, 0.3f);
  zyn::UpdatePersonalLight(scene.light, scene.data, 9.0f);
  EXPECT_EQ(scene.family->charge, 0.0f);
  EXPECT_EQ(scene.messages, std::vector<uint32_t>{zyn::kEventDeactivate});
  scene.family->stateFlags = 0;
  EXPECT_EQ(zyn::UpdatePersonalLight(scene.light, scene.data, 9.0f), zyn::kLightOff);
  EXPECT_EQ(scene.family->charge, 0.0f);
  // Two updates of 6 at a recharge time of 10 would add 1.2 in total, so the charge has to stop at
  // 1.
  scene.data.rechargeTime = 10;
  zyn::UpdatePersonalLight(scene.light, scene.data, 6.0f);
  zyn::UpdatePersonalLight(scene.light, scene.data, 6.0f);
  EXPECT_EQ(scene.family->charge, 1.0f);
}

TEST(PersonalLight, SingleUseRunsDownOnlyWhileOnWithoutBoost) {
  ItemScene scene;
  scene.data.singleUseTime = 2;
  zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  // The update with the light off loads the timer with the full 2 but takes nothing from it.
  EXPECT_EQ(scene.family->personalLight.singleUseTimer, 2.0f);
  scene.family->stateFlags = zyn::kLightSwitchedOn;
  scene.family->singleUseWord = 77;
  // Two updates bring the timer from 2 to 0; the third shows that it stays there and that the
  // message is not sent again.
  for (int i = 0; i < 3; ++i) zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  EXPECT_EQ(scene.family->personalLight.singleUseTimer, 0.0f);
  EXPECT_EQ(scene.family->singleUseWord, 0u);
  EXPECT_EQ(scene.messages, std::vector<uint32_t>{zyn::kEventSingleUse});
}

TEST(PersonalLight, HoldModeDetachesOrReattachesOnChange) {
  ItemScene scene;
  scene.parts.owner = &scene.player;
  scene.parts.controllerFlags = zyn::kHoldLightControllerFlag;
  zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  EXPECT_EQ(scene.family->personalLight.holdMode, 2);
  scene.parts.controllerFlags = 0;
  scene.parts.held = true;
  zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  EXPECT_EQ(scene.family->personalLight.holdMode, 1);
  // One detach for each change of mode, including the change from 2 to 1, where the light was
  // already detached.
  EXPECT_EQ(scene.parts.detaches, 2);
  scene.parts.held = false;
  scene.data.ownerSegment = 7;
  // The global outlives a test, so it is reset to keep old values from passing the checks below.
  g_reattach = {};
  zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  // The mode does not change on this second update, so a single reattach message is expected.
  zyn::UpdatePersonalLight(scene.light, scene.data, 1.0f);
  EXPECT_EQ(scene.messages, std::vector<uint32_t>{zyn::kEventReattach});
  // Back onto the owner's segment, where the gear's handler reads them.
  EXPECT_GT(g_reattach.onto, 0);
  EXPECT_EQ(g_reattach.bone, 7);
  EXPECT_EQ(g_reattach.instance, &scene.player);
}

TEST(PersonalLight, SwitchesPlayTheirRecordOrTheOtherOfThePair) {
  ItemScene scene;
  zyn::FamilyState::PersonalLight& state = scene.family->personalLight;
  state.lightState = zyn::kLightOn;
  // The low byte of the second field is the animation, here 5. The stored transition value has the
  // second field in its upper half and the first in its lower: 0x0105 and 0x22 give 0x01050022.
  scene.data.transitions[3] = {0x22, 0x0105};  // D: on to boost
  EXPECT_EQ(zyn::SetPersonalLightState(scene.light, scene.data, zyn::kLightOff), zyn::kLightOff);
  EXPECT_EQ(scene.parts.played, std::vector<uint8_t>{5});  // C missing: D plays
  EXPECT_EQ(scene.family->transitionValue, 0x01050022u);

  scene.family->stateFlags = 0;
  // A low byte of 0xFF means no animation: the flag is set and nothing is played, yet the
  // transition value is still stored.
  scene.data.transitions[0] = {0x11, 0x00FF};  // A: off to on, no animation
  zyn::SetPersonalLightState(scene.light, scene.data, zyn::kLightOn);
  EXPECT_NE(scene.family->stateFlags & zyn::kLightNoStateAnimation, 0u);
  EXPECT_EQ(scene.family->transitionValue, 0x00FF0011u);

  state.lightState = zyn::kLightBoosted;  // E and F both missing: only the state changes
  zyn::SetPersonalLightState(scene.light, scene.data, zyn::kLightOff);
  EXPECT_EQ(state.lightState, zyn::kLightOff);
  EXPECT_EQ(scene.parts.played.size(), 1u);
  EXPECT_EQ(scene.family->transitionValue, 0x00FF0011u);

  // A state of 7 has no transition records, so it must not be used to index them.
  state.lightState = 7;  // out of the table: only stored
  zyn::SetPersonalLightState(scene.light, scene.data, zyn::kLightOn);
  EXPECT_EQ(state.lightState, zyn::kLightOn);
}

TEST(PersonalLight, TheFamilyDataReaderRefusesShortOrUntaggedBytes) {
  std::vector<std::byte> bytes(sizeof(zyn::PersonalLightFamilyData));
  const uint16_t tag = zyn::ObjectFamilyTag::kTag;
  // The family tag is at offset 4 and the drain time at 556; the other bytes stay zero.
  std::memcpy(bytes.data() + 4, &tag, sizeof(tag));
  const int16_t drain = 30;
  std::memcpy(bytes.data() + 556, &drain, sizeof(drain));
  zyn::PersonalLightFamilyData data{};
  const char* why = nullptr;
  EXPECT_FALSE(zyn::ReadPersonalLightFamilyData(std::span(bytes).first(597), &data, &why));
  EXPECT_NE(why, nullptr);
  // A refused read leaves the output as it was, here zero.
  EXPECT_EQ(data.drainTime, 0);
  ASSERT_TRUE(zyn::ReadPersonalLightFamilyData(bytes, &data, &why));
  EXPECT_EQ(data.drainTime, 30);
  bytes[4] = std::byte{0};
  // Reset so that the second refusal has to supply its own reason.
  why = nullptr;
  EXPECT_FALSE(zyn::ReadPersonalLightFamilyData(bytes, &data, &why));
  EXPECT_NE(why, nullptr);
}

}  // namespace
