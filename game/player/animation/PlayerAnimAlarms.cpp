// The player's own animation alarm opcodes: each instruction is a 16-bit opcode and a signed
// 16-bit argument. The opcodes she knows set her flags, fade, gravity, root blend, layer holds,
// proxy mask, motion targets, limb locks, push-pull stamp and melee strike, end her animation,
// and drive her items, arrows and stimuli (PlayerItemAlarms.h); every other opcode goes to the
// layer's generic handler. Opcodes that need records she does not keep yet do nothing: the
// rope arrow's pull (92) and the attack's ropes (72). The seize opcodes go to the seize alarm
// entry (MeleeSeizeAlarm.h).
#include <cstring>

#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/memory/FrameScratch.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/animation/PlayerItemAlarms.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/objects/MeleeSeizeAlarm.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_anim_alarms {

constexpr uint32_t kInstructionBytes = 4;
constexpr uint32_t kLastOpcode = 155;
// The pass-through word reaches the generic handler with these bits cleared.
constexpr uint32_t kPassThroughClear = 0xFF00;
constexpr float kDefaultFade = 1.0f;
constexpr uint32_t kAllFlags = 0xFFFFFFFF;
constexpr int32_t kFlagBits = 32;
// The melee strike reaches a target within 150 units in front of her.
constexpr float kStrikeRangeSquared = 22500.0f;
constexpr float kStrikeDamage = 50.0f;
constexpr int32_t kStrikeKind = 3;
constexpr uint8_t kNoExtra = 0xFF;
// Opcode 107's arguments.
constexpr int32_t kGravityOff = 0, kGravityDefault = 1, kGravityWithVelocity = 2;

constexpr EventId kInvUseOn = MakeEventId("evControlInvUseOn");
constexpr EventId kInvUseOff = MakeEventId("evControlInvUseOff");
constexpr EventId kObjectIdle = MakeEventId("evObjectIdle");
constexpr EventId kBecomeRagdoll = MakeEventId("evActionBecomeRagdoll");
constexpr EventId kGrappleRelease = MakeEventId("evGrappleRelease");
constexpr uintptr_t kGrappleReleaseWord = 10;
constexpr EventId kTransitionOut = MakeEventId("evAnimationTransitionOut");
// Opcode 93 times her rope arrow out unless her instance variable keeps it.
constexpr const char* kIgnoreRopeRemove = "ignore_roperemove";
constexpr const char* kForcedTimeout = "projectileForcedTimeout";
// Opcode 86 sets her push-pull stamp this far back, as if the last pull were long over.
constexpr uint32_t kPushPullLapsedMs = 10000;

// The kind opcodes 12 and 13 hand the seize alarm entry.
constexpr int32_t kSeizeAlarmKind = 2;
// Opcodes 16 and 17 switch this bit of her proxy's collision mask.
constexpr uint32_t kAlarmProxyMaskBit = 8;
// Frames of a layer's channels are in hundredths.
constexpr float kFrameUnits = 100.0f;
// Opcodes 100 to 102: what of her animation target the layer is aimed at.
enum class TargetPart { kBoth, kRotation, kPosition };

struct Instruction {
  uint16_t opcode;
  int16_t argument;
};

bool ReadInstruction(const AnimAlarm& alarm, Instruction* out) {
  if (alarm.instruction == nullptr || alarm.instructionBytes < kInstructionBytes) return false;
  std::memcpy(&out->opcode, alarm.instruction, sizeof out->opcode);
  std::memcpy(&out->argument, alarm.instruction + sizeof out->opcode, sizeof out->argument);
  return true;
}

uint32_t Generic(AnimLayer& layer, const AnimAlarm& alarm) {
  return DefaultAlarmHandler(layer, {alarm.channel, alarm.type, alarm.value & ~kPassThroughClear, alarm.instruction,
                                     alarm.instructionBytes});
}

void Send(Player& player, EventId id, uintptr_t data = 0) {
  Instance::SendMessage(player.instance, id, reinterpret_cast<const void*>(data));
}

void SetFlagBits(uint32_t& word, int32_t argument, bool on) {
  const uint32_t mask = argument >= 0 && argument < kFlagBits ? 1u << argument : kAllFlags;
  word = on ? word | mask : word & ~mask;
}

void Gravity(Player& player, int32_t argument) {
  PlayerForceTable& forces = player.forceTable;
  switch (argument) {
    case kGravityWithVelocity: {
      player.physicsFlags |= Player::kPhysicsGroundCollision;
      const Vector3 velocity = forces.GetBodyVelocity(PlayerForceTable::kFrameWorld);
      forces.SetGravityAndBodyVelocity(PlayerForceTable::kFrameWorld, kDefaultGravity, velocity.x, velocity.y, velocity.z,
                                       "Anim Alarm: Override Gravity with Velocity");
      forces.SetGravityEnabled(1);
      break;
    }
    case kGravityDefault:
      player.physicsFlags |= Player::kPhysicsGroundCollision;
      forces.SetGravity(kDefaultGravity, "Anim Alarm: Reset Gravity to Default");
      forces.SetGravityEnabled(1);
      break;
    case kGravityOff:
      player.physicsFlags &= ~Player::kPhysicsGroundCollision;
      forces.ClearSlot(PlayerForceTable::kGravitySlot, "Anim Alarm: Turn off Gravity");
      forces.SetGravityEnabled(0);
      break;
    default:
      break;
  }
}

// A damage message to her combat target when it stands within reach in front of her.
void MeleeStrike(Player& player) {
  if (player.combat == nullptr) return;
  const InstanceHandle handle = player.combat->combatTarget;
  Instance* target = FindInstance(handle.slotIndex, handle.uniqueId);
  if (target == nullptr || target == player.instance) return;
  const Instance& self = *player.instance;
  const Vector3 d = {target->position.x - self.position.x, target->position.y - self.position.y,
                     target->position.z - self.position.z, 0.0f};
  if (!(d.LengthSquared() < kStrikeRangeSquared)) return;
  Matrix world;
  player.instance->GetWorldMatrix(world);
  const float ahead = -(d.x * world.m[1][0] + d.y * world.m[1][1] + d.z * world.m[1][2]);
  if (!(ahead > 0.0f)) return;
  SendDamageMessage(target, MakeDamageMessage(player.instance, kStrikeDamage, kStrikeKind, 1, 0, nullptr, nullptr,
                                              kNoExtra, nullptr));
}

void EffectOverride(Player& player, uint16_t opcode, int32_t argument) {
  PlayerEffectOverride& effect = player.effectOverride;
  effect.activeBits |= kEffectOverrideStepped;
  if (opcode == 105) {
    float value = effect.savedValue;
    if (GetPlayerEffectService().GetEffectValue(*player.instance, &value)) effect.savedValue = value;
    effect.value = static_cast<float>(argument);
  } else {
    effect.elapsed = 0.0f;
    effect.timer = static_cast<float>(argument);
  }
}

// Opcodes 20 and 21: the hold of the controller (0 or 1) whose animation plays on the layer.
void SetLayerHold(Player& player, const AnimLayer& layer, uint32_t controller, bool on) {
  StateControl* control = player.stateControl != nullptr ? player.stateControl->Controller(controller) : nullptr;
  if (control == nullptr || layer.component == nullptr || control->definition == nullptr) return;
  const uint32_t index = control->definition->layer;
  if (index >= layer.component->LayerCount() || layer.component->GetLayer(index) != &layer) return;
  player.holdBytes[controller] = on ? 1 : 0;
  control->holdFlag = on ? 1 : 0;
}

void SetProxyMask(Player& player, bool on) {
  if (ProxyComponent* proxy = FindProxyComponent(player.instance)) proxy->SetMaskBit(on, kAlarmProxyMaskBit);
}

// Opcodes 100 to 102: the layer's root reaches her animation target at its current frame plus
// 100 x the argument, or at once for an argument of 0 or below.
void AimLayerAtTarget(const Player& player, AnimLayer& layer, TargetPart part, int32_t argument) {
  const uint32_t current = layer.currentChannel < layer.channels.size() ? layer.currentChannel : 0;
  const float now = current < layer.channels.size() ? static_cast<float>(layer.channels[current].CurrentFrame()) : 0.0f;
  const float time = argument > 0 ? now + kFrameUnits * static_cast<float>(argument) : now;
  switch (part) {
    case TargetPart::kBoth:
      layer.SetMotionTarget(player.animTargetPosition, player.animTargetRotation, time);
      break;
    case TargetPart::kRotation:
      layer.SetMotionTargetRotation(player.animTargetRotation, time);
      break;
    case TargetPart::kPosition:
      layer.SetMotionTargetTranslation(player.animTargetPosition, time);
      break;
  }
}

// Opcode 120's message: the animation-done record her state control reads (controller 0, an
// alarm's), then the instruction and the alarm that carried it. It lives in the frame
// scratch until her deferred messages are handled.
struct AlarmTransitionRecord {
  AnimDoneRecord done;
  const uint8_t* instruction;
  AnimAlarm alarm;
};

// The transition-out goes to her once: her message routing hands it to the state control as an
// animation done, so passing it there as well would signal the same end twice.
void SendTransitionOut(Player& player, const AnimAlarm& alarm) {
  auto* record = static_cast<AlarmTransitionRecord*>(ScratchAlloc(sizeof(AlarmTransitionRecord)));
  if (record == nullptr) return;
  *record = {{player.instance, 0, AnimDoneRecord::kFromOldAlarm}, alarm.instruction, alarm};
  Instance::SendMessage(player.instance, kTransitionOut, record);
}

// Opcode 93: her rope arrow times out and she forgets it.
void RemoveRopeArrow(Player& player) {
  Instance* rope = GetInstance(player.ropeArrow);
  if (rope == nullptr || activity::OwnerBool(*player.instance, kIgnoreRopeRemove)) return;
  if (EventManager* events = GetEventManager()) events->SendByName(kForcedTimeout, rope, 0, nullptr, 0);
  player.ropeArrow = {0, 0};
}

// Opcodes 94, 95, 97 and 98: the points of her rope interpolation and of her rope arrow's
// rope, and whether that rope is drawn (94 and 95 also catch and let go of her zipline rope's
// points). A point outside 0 to 31 names none.
constexpr int32_t kRopePoints = 32;
void SwitchBit(uint32_t& word, int32_t bit, bool on) {
  word = on ? word | 1u << bit : word & ~(1u << bit);
}
void SetRopePoint(Player& player, int32_t point, bool on) {
  if (point < 0 || point >= kRopePoints) return;
  SwitchBit(player.ropePointsOn, point, on);
  if (ProjectileComponent* rope = FindProjectileComponent(GetInstance(player.ropeArrow))) SwitchBit(rope->ropePointsOn, point, on);
}
void MakeRopePointCurrent(Player& player, int32_t point) {
  if (point < 0 || point >= kRopePoints) return;
  player.currentRopePoint = point;
  if (ProjectileComponent* rope = FindProjectileComponent(GetInstance(player.ropeArrow))) rope->currentRopePoint = point;
}
void ShowRope(Player& player, bool shown) {
  if (ProjectileComponent* rope = FindProjectileComponent(GetInstance(player.ropeArrow))) rope->ropeVisible = shown ? 1 : 0;
}

// Opcode 96: another station's player only lets her rope arrow go. Her own would also pin it
// on the markup her grab record names, which her state control does not keep yet. Then the
// rope is shown or hidden as opcode 98 does.
void ReleaseRopeArrow(Player& player, int32_t argument) {
  if (player.controlKind != Player::kControlLocal) {
    if (ProjectileComponent* rope = FindProjectileComponent(GetInstance(player.ropeArrow))) ReleaseProjectileWithDataMode(*rope);
  }
  ShowRope(player, argument != 0);
}

void SetBlendSide(Player& player, uint8_t side) {
  player.blendSide = side;
  player.rootBlend.sideMode = side;
}

}  // namespace player_anim_alarms

using namespace player_anim_alarms;

uint32_t Player::HandleAnimAlarm(AnimLayer& layer, const AnimAlarm& alarm) {
  Instruction in = {};
  if (instance == nullptr || !ReadInstruction(alarm, &in) || in.opcode == 0 || in.opcode > kLastOpcode)
    return Generic(layer, alarm);
  const int32_t arg = in.argument;
  ++alarmsHandled;
  switch (in.opcode) {
    case 1:
      GetPlayerEffectService().SetFadeWord(*instance, 0.0f);
      break;
    case 2:
      GetPlayerEffectService().SetFadeWord(*instance, arg > 0 ? static_cast<float>(arg) / kPercent : kDefaultFade);
      break;
    case 3:
      GetPlayerEffectService().SetFadeWord(*instance, kDefaultFade);
      break;
    case 7:
      Send(*this, kInvUseOn);
      break;
    case 8:
      Send(*this, kInvUseOff);
      break;
    case 12:
    case 13:
      // Sub-kind 0 or 1; a mirrored layer's value is one more.
      GetMeleeSeizeAlarm().Run(*instance, kSeizeAlarmKind, in.opcode - 12, arg + (IsLayerMirrored(layer) ? 1 : 0));
      break;
    case 16:
    case 17:
      SetProxyMask(*this, in.opcode == 16);
      break;
    case 20:
    case 21:
      SetLayerHold(*this, layer, 0, in.opcode == 20);
      SetLayerHold(*this, layer, 1, in.opcode == 20);
      break;
    case 42: case 43: case 44: case 45: case 49: case 50: case 59: case 60: case 61: case 62:
    case 63: case 64: case 65: case 66: case 116: case 117: case 118: case 119:
      HandleLimbOpAlarm(layer, in.opcode, arg);
      break;
    case 100:
      AimLayerAtTarget(*this, layer, TargetPart::kBoth, arg);
      break;
    case 101:
      AimLayerAtTarget(*this, layer, TargetPart::kRotation, arg);
      break;
    case 102:
      AimLayerAtTarget(*this, layer, TargetPart::kPosition, arg);
      break;
    case 10:
      rootBlend.held = 0;
      rootBlend.sideMode = RootBlend::kSideNone;
      break;
    case 11:
      rootBlend.Hold(*instance);
      break;
    case 46:
    case 48: {
      const bool mirrored = IsLayerMirrored(layer);
      SetBlendSide(*this, (in.opcode == 46) == mirrored ? RootBlend::kSideSecond : RootBlend::kSideFirst);
      break;
    }
    case 47:
      SetBlendSide(*this, RootBlend::kSideNone);
      break;
    case 51:
      Send(*this, kGrappleRelease, kGrappleReleaseWord);
      break;
    case 74:
      Send(*this, kObjectIdle);
      break;
    case 82:
      alarmStance = kAlarmStanceFirst;
      break;
    case 83:
      alarmStance = kAlarmStanceSecond;
      break;
    case 84:
      alarmStance = kAlarmStanceThird;
      break;
    case 85:
    case 86:
      if (StateControl* first = stateControl != nullptr ? stateControl->Controller(0) : nullptr) {
        // The push and pull's window, on the clock its update reads.
        const uint32_t now = GetShellNeighbour().PlayClockMs();
        first->work.pushPull.windowStart = in.opcode == 85 ? now : now - kPushPullLapsedMs;
      }
      break;
    case 87:
      Send(*this, kBecomeRagdoll);
      break;
    case 89:
      SetFlagBits(alarmFlags, arg, false);
      break;
    case 90:
    case 91:
      alarmHold = in.opcode == 90 ? 1 : 0;
      break;
    case 93:
      RemoveRopeArrow(*this);
      break;
    case 94:
    case 95:
      SetRopePoint(*this, arg, in.opcode == 94);
      ropeRenderer.SetPointHeld(arg, in.opcode == 94);
      break;
    case 96:
      ReleaseRopeArrow(*this, arg);
      break;
    case 97:
      MakeRopePointCurrent(*this, arg);
      break;
    case 98:
      ShowRope(*this, arg != 0);
      break;
    case 105:
    case 106:
      EffectOverride(*this, in.opcode, arg);
      break;
    case 107:
      Gravity(*this, arg);
      break;
    case 108:
      alarmFloat = static_cast<float>(arg);
      break;
    case 112:
      SetFlagBits(alarmFlags, arg, true);
      break;
    case 120:
      SendTransitionOut(*this, alarm);
      break;
    case 151:
      MeleeStrike(*this);
      break;
    case 4: case 5: case 6: case 9: case 14: case 15: case 18: case 19:
    case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
    case 36: case 37: case 38: case 39: case 40: case 41: case 68: case 69: case 70: case 71: case 73:
    case 75: case 76: case 78: case 79: case 80: case 88: case 99: case 103: case 104: case 110: case 111:
    case 113: case 114: case 115: case 121: case 127: case 128: case 129: case 150: case 152: case 153:
      --alarmsHandled;
      return Generic(layer, alarm);
    default:
      // 22, 109, 154 and 155 do nothing; so do those whose records she does not keep yet
      // (see the top of this file).
      HandleItemAlarm(*this, layer, in.opcode, arg);
      break;
  }
  return alarm.value;
}

}  // namespace zyn
