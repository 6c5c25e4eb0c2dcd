// The notifications an NPC sends about its fight: incapacitation and its end, hitting a
// player, and its removal; and the seize it applies.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/player/Player.h"
#include "game/player/melee/seize/MeleeSeizeService.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// Tells the rest of the game about changes in an NPC's fight by sending notifications and named
// events from the NPC's own instance. SetIncapacitated and EndIncapacitation form a pair: the
// first sets a flag, a deadline and a zero speed in the live mover settings, and the second clears
// the flag and copies the speeds back from npcData. A hit on a player picks one event name by
// alliance, and ApplySeize hands the stored seize record to the seize service.
constexpr const char* kHitOpposingPlayer = "combat_notify_npc_hit_opposing_player";
constexpr const char* kHitFriendlyPlayer = "combat_notify_npc_hit_friendly_player";
constexpr const char* kHitNeutralPlayer = "combat_notify_npc_hit_neutral_player";

}  // namespace

// Calling this while the NPC is already down sets a new deadline, counts again and notifies again.
void NpcComponent::SetIncapacitated() {
  const NpcIncapacitationSettings& settings = npcData->incapacitation;
  if ((settings.flags & NpcIncapacitationSettings::kAllowed) == 0) return;
  const float seconds = NpcByDifficulty(settings.baseSeconds, settings.easySeconds, settings.hardSeconds);
  combatFlags.incapacitated = true;
  combatFlags.incapacitatedUntil = NpcArmFor(seconds);
  ++GetNpcThreatCounts().incapacitations;
  // The walk speed leads the mover's values: at 0 the NPC stands where it fell.
  if (locomotion.settings != nullptr) {
    locomotion.settings->speeds[0] = 0.0f;
    PushMoverSettings();
  }
  SendNpcNotification(instance, kNpcNoteIncapacitated, nullptr);
}

// The flag check keeps the recovery notice paired with an earlier incapacitation. The deadline is
// not read here, so the caller decides when the time is up.
void NpcComponent::EndIncapacitation() {
  if (!combatFlags.incapacitated) return;
  combatFlags.incapacitated = false;
  if (zyn::NavMoverSettings* settings = locomotion.settings.get()) {
    // The tuning follows the combat state at recovery, not at the fall: an NPC that fell calm and
    // recovers in combat gets the combat speeds. Copying the whole set also overwrites the zero in
    // speeds[0].
    const NpcMovementTuning& tuning =
        npcData->moveTuning[locomotion.combat ? NpcData::kCombatTuning : NpcData::kNormalTuning];
    std::copy(std::begin(tuning.speeds), std::end(tuning.speeds), settings->speeds);
    settings->turnRate = tuning.turnRate;
    std::copy(std::begin(tuning.style), std::end(tuning.style), settings->style);
    PushMoverSettings();
  }
  SendNpcNotification(instance, kNpcNoteRecovered, nullptr);
}

void NpcComponent::NotifyHitPlayer(const zyn::Instance& player) const {
  zyn::EventManager* events = zyn::GetEventManager();
  const zyn::Player* record = zyn::Player::Of(&player);
  if (events == nullptr || instance == nullptr) return;
  const int32_t other = record != nullptr ? record->alliance : AllianceOf(&player);
  zyn::SenseWorld& world = zyn::GetSenseWorld();
  // Hostility is tested first, so it wins over friendship; a pair that is neither counts as
  // neutral.
  const char* name = world.AreAlliancesHostile(alliance, other)    ? kHitOpposingPlayer
                     : world.AreAlliancesFriendly(alliance, other) ? kHitFriendlyPlayer
                                                                   : kHitNeutralPlayer;
  events->SendByName(name, instance, 0, nullptr, 0);
}

void NpcComponent::Remove() {
  // The notification goes out before RemoveInstance, while the NPC still has its instance to send
  // from.
  SendNpcNotification(instance, kNpcNoteRemoved, nullptr);
  RemoveInstance();
}

void NpcComponent::ApplySeize() {
  if (instance == nullptr) return;
  zyn::Instance* attacked = GetAttackTarget();
  // Without an attack target the seize still runs, with a null target and a default position.
  const zyn::Vector3 at = attacked != nullptr ? attacked->position : zyn::Vector3{};
  zyn::GetMeleeSeizeService().Run(*instance, combatFlags.seizeRecord, attacked, at, true);
  combatFlags.seizePending = false;
  StoreRecordId(combatFlags.seizeRecord, recordFlag);
}
