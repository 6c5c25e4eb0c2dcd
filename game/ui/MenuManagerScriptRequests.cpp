// What the scripts ask of the menu manager beyond the HUD's elements: UI objects let go and
// queued, the menus' sound cue, leaving an interaction, the status-menu request and the
// waypoint on the map marker.
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"

namespace zyn {

namespace {

constexpr const char* kInteractAbortEvent = "interact_use_abort";
constexpr const char* kDisableExitEffects = "DisableExitEffects";

// With no event manager the event is dropped without notice, so a caller can't tell whether it was
// sent.
void SendAbort(Instance* instance) {
  if (EventManager* events = GetEventManager()) events->SendByName(kInteractAbortEvent, instance, 0, nullptr, 0);
}

}  // namespace

// An object can be held in a movie group, still be waiting to load, or both, so both are cleared;
// kNoObject returns before either call.
void MenuManagerImpl::ReleaseMenuObject(uint32_t objectId) {
  if (objectId == MovieDefinitionGroups::kNoObject) return;
  groups_.RemoveMovieGroupOfObject(objectId);
  groups_.CancelPendingLoads(objectId);
}

void MenuManagerImpl::QueueObjectMovie(uint32_t objectId, int32_t key) {
  RequestMenuObject(objectId, false, key, kMenuObjectPriority);
}

// With no live front-end movie nothing is invoked, and the cue is not kept for a later one.
void MenuManagerImpl::NotifyMenuSoundComplete() {
  if (IScaleformMovieInstance* movie = Live(frontEndShared_)) movie->Invoke("SoundComplete", nullptr, nullptr, 0, "");
}

void MenuManagerImpl::LeaveInteraction(uint32_t player, uint32_t objectId, int32_t key) {
  SetFadeChannelTarget(kInteractionFadeChannel, kInteractionFadePercent, kInteractionFadeFrames);
  HudPlayerRecord& record = GetPlayerHud(player);
  if (Instance* target = FindInstanceByIntroID(record.interactionTarget)) {
    // Set before the abort is sent, so the variable is already in place whenever the event is
    // handled.
    VariableRef::MakeInstanceVariable(*target, kDisableExitEffects).SetBool(1);
    SendAbort(target);
  }
  // The player's abort, the queued movie and the closing steps below run even when the target id
  // finds no instance.
  if (record.player != nullptr && record.player->instance != nullptr) SendAbort(record.player->instance);
  QueueObjectMovie(objectId, key);
  CloseHudElement(player, kHudMovieCampsiteGroup);
  RequestStatusMenuShutdown(player);
}

void MenuManagerImpl::RequestStatusMenu(uint32_t player, int32_t mode) {
  // Any other mode leaves an earlier request standing; nothing here clears it.
  if (mode == kStatusRequestScript) GetPlayerHud(player).statusRequested = true;
}

bool MenuManagerImpl::SetWaypoint(uint32_t player, const float (&position)[4], uint16_t unit, uint32_t introId) {
  // The cast keeps the bits, so an id of 0xFFFFFFFF arrives as -1.
  return PlaceMapMarker(player, position, unit, static_cast<int32_t>(introId), true);
}

}  // namespace zyn
