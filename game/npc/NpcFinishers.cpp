// An NPC's finisher availability and icon, its own attack cooldown and its proxy's level-of-detail bit.
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/ConductorTime.h"
#include "game/npc/NpcSteps.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace {

// State-control property entries the finisher reads.
constexpr uint32_t kFinisherAllowedEntry = 652;
constexpr uint32_t kFinisherModeOneEntry = 270;
constexpr uint32_t kFinisherModeTwoEntries[2] = {267, 268};
constexpr uint32_t kFinisherFlagEntry = 271;
// The control kind of the players a finisher is offered to.
constexpr uint32_t kFinisherControlKind = 1;
// Together with 0 for none, these values index kFinisherIconEvents, so both must keep the same
// order.
constexpr int32_t kFinisherNear = 1;
constexpr int32_t kFinisherAvailable = 2;
// The events that show the icon, by availability (none, near, available), and the one that
// starts it.
constexpr const char* kFinisherIconEvents[] = {"display_finisher_icon_stop", "display_finisher_icon_npc_ready",
                                               "display_finisher_icon_ready"};
constexpr const char* kFinisherIconStart = "display_finisher_icon_start";
// The proxy mask bit of a proxy switched off for its level of detail.
constexpr uint32_t kLodMaskBit = 7;

}  // namespace

// Gives the best answer over the players: an available finisher ends the search at once, while a
// near one is only remembered, since a later player may still have it available.
int32_t NpcComponent::FinisherAvailability() {
  NpcSteps& steps = GetNpcSteps();
  if (!steps.StateProperty(*this, kFinisherAllowedEntry)) return 0;
  int32_t mode = 0;
  // Mode one wins when entries for both modes are set; with neither, the mode stays 0.
  if (steps.StateProperty(*this, kFinisherModeOneEntry)) mode = 1;
  else if (steps.StateProperty(*this, kFinisherModeTwoEntries[0]) || steps.StateProperty(*this, kFinisherModeTwoEntries[1]))
    mode = 2;
  NpcDeathSteps& death = GetNpcDeathSteps();
  if (!death.IsVulnerable(*this)) return 0;
  const bool flag = steps.StateProperty(*this, kFinisherFlagEntry);
  const float reach = npcData->finisherDistance;
  int32_t result = 0;
  zyn::PlayerList& players = zyn::GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    zyn::Player& player = players.At(i);
    if (player.controlKind != kFinisherControlKind || player.instance == nullptr) continue;
    const NpcFinisherTest test = death.FinisherTest(*player.instance, *this, mode, flag);
    if (test == NpcFinisherTest::kAvailable) return kFinisherAvailable;
    const float distance = DistanceTo(player.instance->position);
    // The exact zero test lets a player at no distance count as near even when the reach is 0.
    if (test == NpcFinisherTest::kEligibleNotReady && (distance < reach || distance == 0.0f)) result = kFinisherNear;
  }
  return result;
}

// Sends events only when the availability changes, so it can be called repeatedly. Going from 0 to
// 2 sends the start event and then the ready event; going from 2 to 1 sends just the near event.
void NpcComponent::UpdateFinisherIcon() {
  const int32_t availability = FinisherAvailability();
  if (availability == finisherIcon) return;
  // Must be read before finisherIcon is overwritten, or the start event would be lost.
  const bool starting = finisherIcon == 0;
  finisherIcon = availability;
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  if (starting) events->SendByName(kFinisherIconStart, instance, 0, nullptr, 0);
  events->SendByName(kFinisherIconEvents[availability], instance, 0, nullptr, 0);
}

void NpcComponent::StartOwnCooldown(zyn::Instance* target) {
  const int32_t channel = npcData->cooldownChannel;
  const uint32_t now = NpcNow();
  // A negative channel means the NPC has no cooldown of its own. A cooldown still running is left
  // alone, so repeated calls don't extend it.
  if (channel < 0 || now < ownCooldownUntil) return;
  BattleConductor& conductor = BattleConductor::Get();
  conductor.SetCooldowns(target, channel, -1.0f, -1.0f, false, false);
  const CooldownChannelDef* def = conductor.FindChannelDef(channel);
  // A channel without a definition counts as zero duration.
  ownCooldownUntil = ConductorTimeAfter(now, def != nullptr ? def->duration : 0.0f);
}

// Switches the proxy by distance with a gap between the two limits, so a viewer hovering near one
// limit doesn't toggle it repeatedly. With a near limit of 40 and a far limit of 50, collision
// goes off beyond 50 and returns only below 40; at 45 it stays as it was.
void NpcComponent::UpdateProxyDistance() {
  zyn::ProxyComponent* proxy = zyn::FindProxyComponent(instance);
  if (proxy == nullptr) return;
  // Kept squared, and compared with squared limits, to avoid a square root.
  const float distanceSquared = DistanceSquaredTo(GetNpcSteps().PlayerViewOf(*instance));
  const bool colliding = (proxy->flags & zyn::ProxyComponent::kCollisionOn) != 0;
  if (colliding && distanceSquared > proxy->lodFarDistance * proxy->lodFarDistance)
    SetProxyMaskBit(false, kLodMaskBit);
  else if (!colliding && distanceSquared < proxy->lodNearDistance * proxy->lodNearDistance)
    SetProxyMaskBit(true, kLodMaskBit);
}

// The mask bit has the opposite sense to `on`: setting it switches the proxy off, so turning on
// clears it. proxyNear is updated even when the instance has no proxy.
void NpcComponent::SetProxyMaskBit(bool on, uint32_t bit) {
  proxyNear = on;
  if (zyn::ProxyComponent* proxy = zyn::FindProxyComponent(instance)) proxy->SetMaskBit(!on, bit);
}
