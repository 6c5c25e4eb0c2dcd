// The main HUD's network pop-ups beside the messages: the countdowns the participants' player
// infos bring, the team goals, the adaptation banner and its duration bar, the collectibles
// pop-up and its queue, and the objects kept for world indicators.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/AdaptationCatalogue.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/map/MapCollectibleCatalogue.h"

namespace zyn {
namespace {
// Feeds the main HUD's network pop-ups from match data and the catalogues. Countdowns are added
// from player infos and are not restarted while one with the same id exists. Adaptations keep two
// lists per player, the icons with their duration bars and the active ids, which adding and
// removing must change together with the movie. Collectible pop-ups show at once or wait in a
// queue while one is up, and indicator objects live as long as some indicator refers to their key.
constexpr uint64_t kMillisecondsPerSecond = 1000;
}  // namespace

void MenuManagerImpl::OnPlayerInfoCountdown(const PlayerInfo& info) {
  UiMatchServices& match = GetUiMatchServices();
  const uint64_t endMs = match.CountdownEndMs(info);
  // An end already past is dropped; one that falls exactly on the current session clock still goes
  // through.
  if (endMs < match.SessionClockMs()) return;
  if (match.IsOwnedByLocalStation(info)) {
    const Player* owner = match.PlayerOfInfo(info);
    if (owner == nullptr || owner->instance == nullptr) return;
    const bool down = match.ReadStateControlBool(*owner, UiMatchServices::kStateBoolC);
    const uint32_t key = owner->instance->uniqueId;
    // Standing and down have separate ids, so a player who goes down gets the down countdown even
    // if the standing one is still there.
    const int32_t id = down ? kCountdownDown : kCountdownStanding;
    if (GetPlayerHud(key).countdowns.Has(id)) return;
    AddCountdown(key, id, endMs);
    // The second countdown starts from the end of the first: with a rule duration of 30 seconds it
    // ends at endMs + 30000.
    if (down) AddCountdown(key, kCountdownRulesEnd, endMs + match.RuleDurationSeconds() * kMillisecondsPerSecond);
    return;
  }
  const HudPlayerRecord& local = records_[0];
  // For another station's player the countdown is shown to the local player, and only if the info
  // carries the flag and the local player is on the watching team.
  if (!match.HasInfoFlag(info, kPlayerInfoFlagCountdown) || local.playerInstanceId == 0 || local.player == nullptr)
    return;
  const PlayerInfo* localInfo = local.player->GetPlayerInfo();
  if (localInfo == nullptr || match.TeamOf(*localInfo) != kCountdownWatchingTeam) return;
  // There is one flagged countdown at a time: while it exists, another flagged player's end time
  // neither replaces nor extends it.
  if (!local.countdowns.Has(kCountdownFlagged)) AddCountdown(local.playerInstanceId, kCountdownFlagged, endMs);
}

int32_t MenuManagerImpl::GetTeamGoal(int32_t team) const {
  // Uses find rather than indexing, so asking about a team without a goal adds no entry.
  const auto found = teamGoals_.find(team);
  return found == teamGoals_.end() ? kNoGoal : found->second;
}

void MenuManagerImpl::DisplayAdaptation(uint32_t player, uint32_t adaptationId) {
  const AdaptationDefinition* definition = GetAdaptationCatalogue().Find(adaptationId);
  if (definition == nullptr) return;
  HudMessageCalls::DisplayAdaptation(GetHudMovie(player, kHudMovieMain), GetLocalizedString(definition->nameId),
                                     GetLocalizedString(definition->descriptionId), definition->firstValue,
                                     definition->secondValue);
}

void MenuManagerImpl::SetAdaptationDuration(uint32_t player, uint32_t adaptationId, float fraction) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // The stored bars are display objects inside the main movie, so they are touched only while it
  // is live.
  if (Live(record.mainHud) == nullptr) return;
  // The bar is moved, not scaled: fraction 0 puts it at kAdaptationBarTop and 1 a full
  // kAdaptationBarTravel from there. Icons whose clip was not found are passed over.
  for (HudPlayerRecord::AdaptationIcon& icon : record.adaptations)
    if (icon.id == adaptationId && icon.duration.IsDisplayObject())
      icon.duration.SetMember("_y", flashkit::Value(static_cast<double>(fraction * kAdaptationBarTravel +
                                                                           kAdaptationBarTop)));
}

void MenuManagerImpl::AddAdaptation(uint32_t player, uint32_t adaptationId, float fraction) {
  const AdaptationDefinition* definition = GetAdaptationCatalogue().Find(adaptationId);
  // Ids are stored in one byte; 256 would become 0 and be mistaken for another adaptation.
  if (definition == nullptr || adaptationId > UINT8_MAX) return;
  HudPlayerRecord& record = GetPlayerHud(player);
  IScaleformMovieInstance* main = Live(record.mainHud);
  const uint8_t id = static_cast<uint8_t>(adaptationId);
  Array<HudPlayerRecord::AdaptationIcon>& icons = record.adaptations;
  // The icons stay sorted by id, which this search relies on. With 3 and 9 present, 5 lands at
  // index 1; a repeated id is found in place and gets no second icon.
  auto at = std::lower_bound(icons.begin(), icons.end(), id,
                             [](const HudPlayerRecord::AdaptationIcon& icon, uint8_t key) { return icon.id < key; });
  if (main != nullptr && (at == icons.end() || at->id != id)) {
    const flashkit::Value args[] = {flashkit::Value(static_cast<double>(id)),
                                    flashkit::Value(static_cast<double>(definition->firstValue)),
                                    flashkit::Value(static_cast<double>(definition->secondValue))};
    main->Invoke("_root.AddAdaptation", nullptr, args, 3, "");
    char path[kAdaptationPathSize];
    std::snprintf(path, sizeof path, "_root.adaptation_%u_mc.duration_mc", static_cast<unsigned>(id));
    HudPlayerRecord::AdaptationIcon icon{id, flashkit::Value()};
    // The clip is looked up after AddAdaptation has been invoked, which has to create it first.
    // For id 12 the path is _root.adaptation_12_mc.duration_mc; if it isn't found, the icon is
    // kept without a bar.
    if (!main->GetVariable(&icon.duration, path, "")) icon.duration.SetUndefined();
    const uint32_t index = static_cast<uint32_t>(at - icons.begin());
    icons.Insert(icons.begin() + index, &icon, &icon + 1);
  }
  // Runs after the insertion so that a new icon's bar is placed too; for a known id this is the
  // update.
  SetAdaptationDuration(player, adaptationId, fraction);
  if (main == nullptr) return;
  Array<uint8_t>& active = record.activeAdaptations;
  if (std::find(active.begin(), active.end(), id) == active.end()) active.PushBack(id);
  // The banner is shown only if none is up; otherwise the id is just kept in the active list.
  if (!HudMessageCalls::IsRootFlagSet(main, "_root.adaptation_active")) DisplayAdaptation(player, adaptationId);
}

void MenuManagerImpl::RemoveAdaptation(uint32_t player, uint32_t adaptationId) {
  HudPlayerRecord& record = GetPlayerHud(player);
  IScaleformMovieInstance* main = Live(record.mainHud);
  if (main == nullptr) return;
  const flashkit::Value arg(static_cast<double>(adaptationId));
  main->Invoke("_root.RemoveAdaptation", nullptr, &arg, 1, "");
  // Both lists are walked from the back, so erasing an entry doesn't shift those still to be
  // visited.
  for (uint32_t i = record.adaptations.Count(); i-- > 0;)
    if (record.adaptations[i].id == adaptationId) record.adaptations.EraseAt(i);
  for (uint32_t i = record.activeAdaptations.Count(); i-- > 0;)
    if (record.activeAdaptations[i] == adaptationId) record.activeAdaptations.EraseAt(i);
}

void MenuManagerImpl::ShowCollectiblesPopup(uint32_t player, uint32_t netReference) {
  HudPlayerRecord& record = GetPlayerHud(player);
  const Instance* self = record.player != nullptr ? record.player->instance : nullptr;
  uint32_t collectibleId = 0;
  MapCollectible found;
  // The order matters: the net reference has to yield the collectible id before the catalogue can
  // be searched with it. If any step fails, nothing is shown.
  if (self == nullptr || !GetUiMatchServices().NetInstanceCollectible(netReference, &collectibleId) ||
      !GetMapCollectibleCatalogue().Find(*self, collectibleId, kCollectiblePopupCategory, &found))
    return;
  HudMessageCalls::ShowCollectiblesPopup(Live(record.mainHud), GetLocalizedString(found.nameId), found.count);
}

void MenuManagerImpl::ShowCollectiblesPopupQueued(uint32_t player, uint32_t netReference) {
  HudPlayerRecord& record = GetPlayerHud(player);
  IScaleformMovieInstance* main = Live(record.mainHud);
  if (main == nullptr) return;
  // While a pop-up is up only the net reference is stored; its name and count have not been looked
  // up at that point.
  if (HudMessageCalls::IsRootFlagSet(main, "_root.collectiblesPopupActive"))
    record.collectiblePopups.PushBack(netReference);
  else
    ShowCollectiblesPopup(player, netReference);
}

void MenuManagerImpl::QueueIndicatorObject(uint32_t key, std::unique_ptr<HudIndicatorObject> object) {
  // Takes over ownership of the object. Keys are not checked for duplicates, so several objects
  // may share one.
  indicatorObjects_.emplace_back(key, std::move(object));
}

void MenuManagerImpl::DropOrphanIndicatorObjects() {
  // A key is held if any indicator of any player record has it as its controlId.
  auto held = [this](uint32_t key) {
    for (const HudPlayerRecord& record : records_)
      for (const HudIndicator& indicator : record.indicators)
        if (indicator.controlId == key) return true;
    return false;
  };
  // Erasing an entry destroys its object. One queued before its indicator is in a record would be
  // dropped here, so the indicator must be there before this runs.
  std::erase_if(indicatorObjects_, [&](const auto& entry) { return !held(entry.first); });
}

}  // namespace zyn
