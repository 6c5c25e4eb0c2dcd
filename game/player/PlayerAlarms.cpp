/*
 * One callback receives the alarms of the layer's channels and sorts them by type. Finished,
 * looped and interpolated animations become deferred messages on the player, while instruction
 * alarms are carried out at once and may change the value handed back. Installing stores a bare
 * pointer to the player in each channel, so removal has to run before she goes away. Foot steps
 * enter by the same door: their effects are collected from a table and raised on channel 0 as
 * object instructions, so they pass the same surface test as alarms from an animation.
 */
#include "game/player/PlayerAlarms.h"

#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "game/player/FootEffects.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerEffectService.h"

namespace zyn {

namespace player_alarms {

constexpr EventId kAnimationDone = MakeEventId("evAnimationDone");
constexpr EventId kAnimationDoneEx = MakeEventId("evAnimationDoneEx");
constexpr EventId kRollOver = MakeEventId("evAnimationRollOver");
constexpr EventId kRollOverEx = MakeEventId("evAnimationRollOverEx");
constexpr EventId kInterpDone = MakeEventId("evAnimationInterpDone");
constexpr EventId kAlarmDoneEvent = MakeEventId("evAnimationAlarmDone");
constexpr EventId kPatternEnding = MakeEventId("evAnimationPatternEnding");

// The value word of an instruction alarm: its action in the low four bits, the surface it
// asks for in bits 8-15, the bone in bits 16-23.
constexpr uint32_t kActionMask = 0xF;
constexpr uint32_t kSurfaceShift = 8;
constexpr uint32_t kBoneShift = 16;
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kActionEffect = 1;
constexpr uint32_t kActionPlayer = 2;

// Foot steps play at most this many effects of one key.
constexpr uint32_t kMaxFootPlays = 16;

// The message that tells the state control an animation of controller 0 is done; it lives in
// the scratch ring until the deferred queue is drained next frame.
const AnimDoneRecord* AlarmMessage(Player& player) {
  auto* message = static_cast<AnimDoneRecord*>(QueryScratchBuffer::Alloc(sizeof(AnimDoneRecord)));
  *message = {player.instance, 0, AnimDoneRecord::kFromOldAlarm};
  return message;
}

// A plain id of 0 skips the first event, leaving just the one that carries the message. Where both
// are queued, the plain one goes in first.
void QueueDone(Player& player, EventId plain, EventId withMessage) {
  if (plain != 0) player.QueueDeferred(plain, 0);
  player.QueueDeferred(withMessage, reinterpret_cast<uintptr_t>(AlarmMessage(player)));
}

// Splits the value word and acts on it. For 0x00050301 the action is 1, the surface 3 and the bone
// 5, so the effect spawns only if bone 5 reports surface 3. Actions other than 1 hand back their
// handler's result, which becomes the callback's answer.
uint32_t Instruction(Player& player, AnimLayer& layer, const AnimAlarm& alarm) {
  const uint32_t surface = (alarm.value >> kSurfaceShift) & kByteMask;
  const uint32_t bone = (alarm.value >> kBoneShift) & kByteMask;
  // Surface 0 skips the test and fits any ground; on a mismatch the value goes back untouched and
  // nothing is played.
  if (surface != 0 && surface != player.GetSurfaceIdForBone(bone)) return alarm.value;
  switch (alarm.value & kActionMask) {
    case kActionEffect:
      GetPlayerEffectService().SpawnAlarmEffect(*player.instance, bone, alarm.instruction, alarm.instructionBytes,
                                                alarm.type == kAlarmObjectInstruction);
      return alarm.value;
    case kActionPlayer:
      return player.HandleAnimAlarm(layer, alarm);
    default:
      return DefaultAlarmHandler(layer, alarm);
  }
}

}  // namespace player_alarms

using namespace player_alarms;

uint32_t PlayerAlarmCallback(AnimLayer& layer, const AnimAlarm& alarm, void* user) {
  auto* player = static_cast<Player*>(user);
  // The branches below use the instance unchecked, so an alarm without a player or instance ends
  // here with its value unchanged.
  if (player == nullptr || player->instance == nullptr) return alarm.value;
  switch (alarm.type) {
    case kAlarmAnimationDone:
      QueueDone(*player, kAnimationDone, kAnimationDoneEx);
      break;
    case kAlarmRollOver:
      QueueDone(*player, kRollOver, kRollOverEx);
      break;
    case kAlarmInterpDone: {
      // An alarm may name a channel the layer does not have, or one without a clip; the message
      // then carries animation 0.
      const AnimChannel* channel = alarm.channel < layer.channels.size() ? &layer.channels[alarm.channel] : nullptr;
      const uint32_t animation = channel != nullptr && channel->clip != nullptr ? channel->clip->animationId : 0;
      player->QueueDeferred(kInterpDone, animation);
      break;
    }
    case kAlarmDone:
      // Clearing this lets PlayFootEffects raise on channel 0 again, as it stops while an alarm is
      // pending there.
      if (alarm.channel < layer.channels.size()) layer.channels[alarm.channel].pendingAlarm = nullptr;
      player->QueueDeferred(kAlarmDoneEvent, 0);
      break;
    case kAlarmInstruction:
    case kAlarmObjectInstruction:
      return Instruction(*player, layer, alarm);
    case kAlarmPatternEnding:
      QueueDone(*player, 0, kPatternEnding);
      break;
    case kAlarmClearPattern:
      // Resets the record's contents in place; the player's pointer to it stays as it was.
      if (player->pattern != nullptr) *player->pattern = {};
      break;
    default:
      // Layer requests (type 4) are resolved from the instruction by the instance's request
      // tables, which the layered player does not read yet: nothing is played.
      break;
  }
  return alarm.value;
}

void InstallPlayerAlarms(Player& player, AnimLayer& layer) {
  for (uint32_t n = 0; n < layer.channels.size(); ++n) SetChannelAlarmCallback(layer, n, &PlayerAlarmCallback, &player);
  // Her channels' ends, loops and animation events reach her as alarms.
  layer.SetEventCallbackAll(&RaiseEventAlarm, nullptr);
  layer.ResetCurrentChannelMotion();
}

// Reaches the layer through her instance, so it must run while that is still set; without it the
// channels keep their callback.
void RemovePlayerAlarms(Player& player) {
  AnimComponent* animation = player.instance != nullptr ? FindLayeredInstance(*player.instance) : nullptr;
  if (animation == nullptr || animation->LayerCount() == 0) return;
  AnimLayer& layer = *animation->GetLayer(0);
  for (uint32_t n = 0; n < layer.channels.size(); ++n)
    if (layer.channels[n].alarmUser == &player) SetChannelAlarmCallback(layer, n, nullptr, nullptr);
}

void PlayFootEffects(Player& player, uint8_t key, uint8_t bone, uint32_t mask) {
  AnimComponent* animation = player.instance != nullptr ? FindLayeredInstance(*player.instance) : nullptr;
  if (animation == nullptr || animation->LayerCount() == 0) return;
  AnimLayer& layer = *animation->GetLayer(0);
  // Channel 0 supplies the direction and the pending test below, so a layer without channels plays
  // nothing.
  if (layer.channels.empty()) return;
  const uint8_t* table = nullptr;
  uint32_t bytes = 0;
  if (!GetPlayerEffectService().GetEffectTable(*player.instance, &table, &bytes)) return;
  FootEffectPlay plays[kMaxFootPlays];
  const uint32_t count = CollectFootEffects(table, bytes, {key, bone, mask, layer.channels[0].direction}, plays, kMaxFootPlays);
  // The pending alarm is tested before each raise, not just once: if three effects were collected
  // and one is pending after the first, the other two are dropped.
  for (uint32_t n = 0; n < count && layer.channels[0].pendingAlarm == nullptr; ++n)
    RaiseAlarm(layer, {0, kAlarmObjectInstruction, plays[n].value, plays[n].instruction, plays[n].instructionBytes});
}

}  // namespace zyn
