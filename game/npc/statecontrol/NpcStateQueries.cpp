// What other code asks of an NPC's state control: whether it is locked or busy, whether the
// NPC may be hurt, whether a motion slot may write a channel, the NPC's answers to instance
// queries and conditions, and the target cooldown an attack state's exit starts.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr int32_t kConditionFramesSince = 20;
constexpr int32_t kConditionStateControl = 21;
// Motion slot kinds and animated-component channels.
constexpr int32_t kFirstFreeKind = 6, kLastFreeKind = 10;
constexpr int32_t kMoverKind = 1;
constexpr int32_t kLocomotionKind = 0;
constexpr int32_t kRootChannel = 4;
// Instance queries.
constexpr int32_t kQueryEither = 221, kQueryFirst = 222, kQuerySecond = 223, kQueryVector = 229;
constexpr float kQueryVectorHeight = 100.0f;
// Definition flags that let the other attack kinds start a cooldown.
constexpr uint32_t kCooldownOtherKinds = 0x100;

zyn::StateControl* Ready(const NpcComponent& npc) {
  zyn::StateControl* control = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
  return control != nullptr && control->IsReady() ? control : nullptr;
}

bool Truth(const zyn::StateControl* control, int16_t entry) {
  uint8_t on = 0;
  return control != nullptr && control->GetPropertyBool(entry, &on) && on != 0;
}

bool TakesRequests(const zyn::StateControl& control) { return Truth(&control, npc_entries::kAcceptsRequests); }

}  // namespace

bool NpcComponent::IsControlLocked() const {
  if (stateFlags.scriptHold && !stateFlags.scriptHoldReleased) return true;
  const zyn::StateControl* control = Ready(*this);
  return control == nullptr || !TakesRequests(*control);
}

bool NpcComponent::StatePropertyTrue(int16_t entry) const { return Truth(Ready(*this), entry); }

bool NpcComponent::AcceptsCommands() const {
  const zyn::StateControl* control = Ready(*this);
  return control != nullptr && TakesRequests(*control);
}

bool NpcComponent::MayNotMove() const { return (tossMoveHold && !tossMoveRelease) || !AcceptsCommands(); }

bool NpcComponent::IsStateBusy() const {
  const zyn::StateControl* control = Ready(*this);
  return control != nullptr && !TakesRequests(*control);
}

bool NpcComponent::IsVulnerable() const {
  if (GetNpcNetwork().Role() != NpcNetRole::kOffline || !active) return false;
  const zyn::StateControl* control = Ready(*this);
  if (Truth(control, npc_entries::kArmsInterval) || Truth(control, npc_entries::kFlag268)) return true;
  return NpcNow() < stateFlags.vulnerableUntil;
}

bool NpcComponent::MayWriteMotion(int32_t kind, int32_t channel) const {
  if (kind >= kFirstFreeKind && kind <= kLastFreeKind) return true;
  if (kind == kMoverKind) return true;
  if (kind == kLocomotionKind && Truth(Ready(*this), npc_entries::kRefuseLocomotionMotion)) return false;
  switch (channel) {
    case NpcComponent::kMotionRotationChannel:
      return kind != kLocomotionKind;
    case NpcComponent::kMotionTranslationChannel:
      return kind == kLocomotionKind || kind == 12 || kind == 13 || kind == 14 || kind == 16;
    case kRootChannel:
      return kind == kLocomotionKind;
    default:
      return true;
  }
}

int32_t NpcComponent::AnswerQuery(int32_t queryId, zyn::Vector3* vector) const {
  const zyn::StateControl* control = Ready(*this);
  const bool first = Truth(control, npc_entries::kFlag267);
  const bool second = Truth(control, npc_entries::kFlag268);
  switch (queryId) {
    case kQueryEither:
      return first || second ? 1 : 0;
    case kQueryFirst:
      return first ? 1 : 0;
    case kQuerySecond:
      return second ? 1 : 0;
    case kQueryVector:
      if (vector != nullptr) *vector = {0.0f, 0.0f, kQueryVectorHeight, 0.0f};
      return 1;
    default:  // 224 (a target-sense record is held) too: the NPC keeps none yet
      return 0;
  }
}

bool NpcComponent::EvaluateCondition(int32_t kind, const zyn::StateControlCondition& record, uint32_t stampMs,
                                     bool* handled) const {
  *handled = kind == kConditionFramesSince || kind == kConditionStateControl;
  zyn::StateControl* control = Ready(*this);
  if (!*handled || control == nullptr) return false;
  if (kind == kConditionStateControl) return control->EvaluateCondition(&record, record.HandlerEntry());
  const uint32_t elapsedMs = NpcNow() - stampMs;
  const auto frames = static_cast<int32_t>(static_cast<int64_t>(elapsedMs) * kNpcFrameRate / 1000);
  // The record's second flag word carries its comparison (0 equal, 1 at least, 2 at most).
  return zyn::StateControl::CompareInt(control, nullptr, &record, frames, static_cast<int32_t>(record.flagWord));
}

void NpcComponent::StartTargetCooldown(int32_t mode) {
  if (mode != 0 && (npcData->flags & kCooldownOtherKinds) == 0) return;
  zyn::Instance* on = GetAttackTarget();
  if (on == nullptr) on = GetTarget();
  if (on == nullptr || npcData->cooldownChannel < 0) return;
  // The definition's durations: the NPC data names the channel only.
  BattleConductor::Get().SetCooldowns(on, npcData->cooldownChannel, -1.0f, -1.0f, false, false);
}
