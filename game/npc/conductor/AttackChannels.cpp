// Whether an NPC's attack may use a channel on its target: the channel and its linked ones
// must be open on the target's record, a holder may be taken over only when it allows it and
// stands well farther off, and the target itself may refuse. Also the conductor's standing
// rules that need no record: which attack kinds it lets be made at all (and by which NPC on
// which target), and which targets.

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/player/Player.h"

namespace {

/// A holder this much farther from the target than the requester gives its channel up.
constexpr float kTakeOverMargin = 150.0f;

float DistanceBetween(const zyn::Instance& a, const zyn::Instance& b) {
  const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y, dz = a.position.z - b.position.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool BattleConductor::ChannelRefused(const CooldownChannelDef& def) const {
  if ((def.flags & CooldownChannelDef::kRefused) != 0) return true;
  const uint8_t* linked = LinkedKeysOf(*settings_, def);
  for (uint32_t k = 0; k < def.linkedCount; ++k) {
    const int32_t key = static_cast<int8_t>(linked[k]);
    if (!IsChannelKey(key)) continue;
    const CooldownChannelDef* own = FindChannelDef(key);
    if (own != nullptr && (own->flags & CooldownChannelDef::kRefused) != 0) return true;
  }
  return false;
}

bool BattleConductor::ChannelOpen(EngagementRecord& record, const CooldownChannelDef& def, int32_t channel,
                                  zyn::Instance* attacker, zyn::Instance* target, uint32_t now) {
  if (ChannelRefused(def)) return false;
  if (IsChannelKey(channel) && record.channels[channel].cooldownEnd > now) return false;
  const uint8_t* linked = LinkedKeysOf(*settings_, def);
  for (uint32_t k = 0; k < def.linkedCount; ++k) {
    const int32_t key = static_cast<int8_t>(linked[k]);
    if (IsChannelKey(key) && record.channels[key].cooldownEnd > now) return false;
  }
  if (!IsChannelKey(channel)) return true;
  CooldownChannel& wanted = record.channels[channel];
  if ((wanted.flags & CooldownChannel::kHeld) == 0) return true;
  if (attacker != nullptr && wanted.holder == attacker->handle) return true;
  zyn::Instance* holder = zyn::GetInstance(wanted.holder);
  if (holder == nullptr) {
    wanted.flags &= ~CooldownChannel::kHeld;
    return true;
  }
  if ((wanted.flags & CooldownChannel::kTakeOverAllowed) == 0 || attacker == nullptr) return false;
  return DistanceBetween(*holder, *target) - DistanceBetween(*attacker, *target) > kTakeOverMargin;
}

bool BattleConductor::AllowsAttackKind(const zyn::Instance* target, int32_t kind) const {
  if (target == nullptr || !TargetAllowed(*target)) return false;
  const CooldownChannelDef* def = FindChannelDef(kind);
  return def == nullptr || !ChannelRefused(*def);
}

bool BattleConductor::CanAttackType(NpcComponent& npc, zyn::Instance& target, int32_t kind) const {
  if (!AllowsAttackKind(&target, kind)) return false;
  return (target.flags & zyn::Instance::kPlayerFlag) == 0 || zyn::Player::Of(&target) == nullptr ||
         npc.CanAttackWith(&target, kind);
}

bool BattleConductor::TargetAllowed(const zyn::Instance& target) const {
  return (target.flags & zyn::Instance::kPlayerFlag) == 0 || (controlFlags & kAttacksOnPlayers) != 0;
}

bool BattleConductor::AllowsTarget(const zyn::Instance& target) const {
  if (!TargetAllowed(target)) return false;
  const NpcComponent* npc = GetInstanceNpcComponent(&target);
  if (npc != nullptr && npc->dead) return false;
  return !IsStateFlagSet(&target);
}

bool BattleConductor::RequestAttackChannel(zyn::Instance* attacker, zyn::Instance* target, int32_t channel,
                                           AttackChannelMode mode, bool takeOverAllowed, float cooldownSeconds) {
  const bool granted = [&] {
    // An attack on nothing has no channel to use.
    if (target == nullptr) return false;
    if (!TargetAllowed(*target)) return false;
    int32_t r = FindRecord(target);
    if (r < 0 && mode != AttackChannelMode::kAskOnly) {
      RequestEngagement(attacker, target, false);
      r = FindRecord(target);
    }
    const CooldownChannelDef* def = FindChannelDef(channel);
    const uint32_t now = NpcNow();
    if (r >= 0 && def != nullptr && !ChannelOpen(records_[r], *def, channel, attacker, target, now)) return false;
    if (mode == AttackChannelMode::kAskOnly) return true;
    const AttackQuery query = {zyn::HandleOf(attacker), channel};
    if (zyn::Instance::QueryWithData(target, kRefuseAttackQuery, &query) != 0) return false;
    // The target's answer may have changed the records.
    if (r >= 0 && (r >= recordCount_ || records_[r].object != target->handle)) r = FindRecord(target);
    if (r < 0 || def == nullptr) return true;
    if (mode == AttackChannelMode::kTakeBriefly && (def->flags & CooldownChannelDef::kShared) == 0) {
      SetCooldowns(target, channel, cooldownSeconds, -1.0f, false, false);
      return true;
    }
    if (!IsChannelKey(channel)) return true;
    CooldownChannel& taken = records_[r].channels[channel];
    const bool holds = attacker != nullptr && taken.holder == attacker->handle;
    if (holds && mode == AttackChannelMode::kTakeAndHold) return true;
    taken.flags = static_cast<uint8_t>((taken.flags & ~(CooldownChannel::kHeld | CooldownChannel::kTakeOverAllowed)) |
                                       (mode == AttackChannelMode::kTakeAndHold ? CooldownChannel::kHeld : 0) |
                                       (takeOverAllowed ? CooldownChannel::kTakeOverAllowed : 0));
    taken.holder = zyn::HandleOf(attacker);
    return true;
  }();
  ++(granted ? counts.channelsGranted : counts.channelsRefused);
  return granted;
}
