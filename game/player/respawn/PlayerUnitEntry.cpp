// The players' entry into units: the per-frame check of each player's unit, and the unit of
// the first local player.

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/PlayerUnitEntryShell.h"

namespace zyn {

namespace {

constexpr const char* kEnteredNewUnitEvent = "evPlayerEnteredNewUnit";
// The message that tells the player's instance its unit changed.
constexpr EventId kUnitChangedMessage = 0xf7cb40ef;
constexpr int32_t kNoPlayerUnit = -1;
constexpr int32_t kFirstLocalSlot = 0;

// One player's check; true when she entered a unit. The stream component's previous unit is
// the unit this check last saw: whatever moves her to another unit leaves it behind, and the
// check brings it up to date.
bool EnterUnit(Player& player, uint32_t index) {
  Instance* instance = player.instance;
  StreamComponent* stream = GetStreamComponent(instance);
  if (stream == nullptr || stream->currentUnitId == stream->previousUnitId) return false;
  const int32_t unit = stream->currentUnitId;
  const bool firstUnit = stream->previousUnitId == StreamComponent::kNoUnit;
  Log("[Player] Player %u entered unit %d%s", index, unit, firstUnit ? " (her first)" : "");
  PlayerUnitEntryShell& shell = GetPlayerUnitEntryShell();
  shell.AddVisitedUnit(stream->previousUnitId);
  SetCurrentStreamUnitId(unit);
  shell.OnCurrentUnitChanged(unit, firstUnit);
  if (player.unitEntryDone == 0) shell.RunUnitEntryBehaviour(instance, index, unit);
  EventManager* events = GetEventManager();
  if (events != nullptr) events->Send(EventManager::MakeEventId(kEnteredNewUnitEvent), instance, 0, nullptr, 0);
  stream->previousUnitId = static_cast<uint16_t>(unit);
  shell.SetUnitAppearance(shell.GetUnitAppearance(unit));
  if (events != nullptr) events->SendMessage(instance, kUnitChangedMessage, 0);
  return true;
}

}  // namespace

int32_t PlayerList::UpdateUnitEntry() {
  // A handler may remove a player: the count is read again each time.
  for (uint32_t i = 0; i < Count(); ++i) {
    if (EnterUnit(At(i), i)) ++unitEntries;
  }
  if (Count() != 0) return static_cast<int32_t>(Count());
  GetPlayerUnitEntryShell().RunUnitEntryBehaviour(nullptr, 0, GetStreamingFocusPoints().currentUnitId);
  return 0;
}

int32_t GetFirstLocalPlayerUnit() {
  const PlayerInfo* info = GetPlayerInfoList().FindBySlot(kFirstLocalSlot);
  const Player* player = info != nullptr ? info->player : nullptr;
  const StreamComponent* stream = player != nullptr ? GetStreamComponent(player->instance) : nullptr;
  return stream != nullptr ? stream->currentUnitId : kNoPlayerUnit;
}

ServiceSlot<PlayerUnitEntryShell>& PlayerUnitEntryShellSlot() {
  static LeastPlayerUnitEntryShell least;
  static ServiceSlot<PlayerUnitEntryShell> slot(least);
  return slot;
}

}  // namespace zyn
