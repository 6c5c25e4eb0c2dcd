// The menu manager's weapon HUD: the reticle and the ammunition counter kept over their live
// movies and driven from the player's weapon, traits and inventory, and the loading screen's
// team objective.

#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/file/LocalizedText.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/InjuryState.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/hud/HudAmmoCounterSource.h"
#include "game/ui/hud/HudWeaponTraits.h"
#include "platform/flash/KitValue.h"

namespace zyn {

namespace {

HudTraitNumbers CurrentTraitNumbers() {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  return {info.TraitNumbers(), info.TraitNumberCount()};
}

Instance* PlayerInstance(const HudPlayerRecord& record) {
  return record.player != nullptr ? record.player->instance : nullptr;
}

constexpr int16_t kMountedWeaponFlag = 487;

bool HasStateFlag(const Player& player, int16_t entry) {
  bool value = false;
  return player.GetStateControlBool(entry, &value, Player::kMergedController) && value;
}

// The counter's health warning: no character, an injured one, or one lacking her rested item.
bool ShowsHealthWarning(const HudPlayerRecord& record) {
  const Player* player = record.player;
  if (player == nullptr || player->injury == nullptr) return true;
  return player->injury->IsInjured() || player->injury->LacksRestedTrait();
}

}  // namespace

ReticleElement& MenuManagerImpl::BoundReticle(HudPlayerRecord& record) {
  IScaleformMovieInstance* movie = Live(record.reticle);
  const uint32_t id = movie != nullptr ? movie->Id() : 0;
  if (id != record.reticleMovie.Id() || (movie != nullptr) != (record.reticleElement.Movie() != nullptr)) {
    record.reticleElement.Reset();
    record.reticleMovie = HudInstanceMovie(movie);
    if (movie != nullptr) record.reticleElement.Bind(&record.reticleMovie);
  }
  return record.reticleElement;
}

AmmoCounterElement& MenuManagerImpl::BoundAmmoCounter(HudPlayerRecord& record) {
  IScaleformMovieInstance* movie = Live(record.ammoCounter);
  const uint32_t id = movie != nullptr ? movie->Id() : 0;
  if (id != record.ammoCounterMovie.Id() ||
      (movie != nullptr) != (record.ammoCounterElement.Movie() != nullptr)) {
    record.ammoCounterElement.Reset();
    record.ammoCounterMovie = HudInstanceMovie(movie);
    if (movie != nullptr) record.ammoCounterElement.Bind(&record.ammoCounterMovie);
  }
  return record.ammoCounterElement;
}

void MenuManagerImpl::SetReticleCharge(uint32_t playerInstanceId, float charge) {
  BoundReticle(GetPlayerHud(playerInstanceId)).SetCharge(charge);
}

void MenuManagerImpl::SetReticleOvercharge(uint32_t playerInstanceId, float a, float b) {
  BoundReticle(GetPlayerHud(playerInstanceId)).SetOvercharge(a, b);
}

void MenuManagerImpl::ShowReticleHitFeedback(uint32_t playerInstanceId, uint32_t) {
  // The target's indicator flashes its health bar once the HUD tracks indicators.
  BoundReticle(GetPlayerHud(playerInstanceId)).ShowHitFeedback();
}

void MenuManagerImpl::UpdateReticle(uint32_t playerInstanceId, const ReticleFrame& frame) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  ReticleElement& reticle = BoundReticle(record);
  IScaleformMovieInstance* movie = Live(record.reticle);
  if (movie == nullptr || reticle.Movie() == nullptr) return;
  if (record.player != nullptr) movie->SetDepth(record.player->reticleDepth);
  reticle.Update(frame, GetUiMatchServices().IsNetworkGame(), ShootThroughOf(PlayerInstance(record), CurrentTraitNumbers()));
}

void MenuManagerImpl::UpdateAltFireState(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (GetUiMatchServices().IsNetworkGame() || record.player == nullptr || !GlobalUiInfo::Current().IsValid()) return;
  const PlayerTraitSet* traits = record.player->GetTraitSet();
  const InventoryComponent* inventory = record.player->inventory;
  ReticleElement& reticle = BoundReticle(record);
  if (traits == nullptr || inventory == nullptr || reticle.Movie() == nullptr) return;
  reticle.UpdateAltFireState(inventory->GetCurrentSlotItemType(), AltFireTraitsOf(*traits, CurrentTraitNumbers()));
}

void MenuManagerImpl::UpdateAmmoCounter(uint32_t playerInstanceId, const AmmoCounterValues& values) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  AmmoCounterElement& counter = BoundAmmoCounter(record);
  if (counter.Movie() == nullptr) return;
  AmmoCounterFacts facts =
      AmmoCounterFactsOf(PlayerInstance(record), CurrentTraitNumbers(), GetUiMatchServices().IsNetworkGame());
  facts.healthWarning = ShowsHealthWarning(record);
  counter.Update(values, facts);
}

void MenuManagerImpl::RefreshAmmoCounter(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (BoundAmmoCounter(record).Movie() == nullptr || record.player == nullptr || record.player->inventory == nullptr)
    return;
  AmmoCounterValues values{};
  if (GatherAmmoCounterValues(*record.player->inventory, &values)) UpdateAmmoCounter(record.playerInstanceId, values);
}

void MenuManagerImpl::SetTeamObjective() {
  IScaleformMovieInstance* movie = Peek(loading_);
  UiMatchServices& match = GetUiMatchServices();
  const int32_t team = match.LocalTeam();
  if (movie == nullptr || team == UiMatchServices::kNoTeam) return;
  const int32_t mode = match.GameMode();
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  // The candidates are counted, then the drawn one is found again by its position.
  auto teamOf = [&info](uint16_t index) { return index < info.TeamCount() ? info.Team(index).team : 0; };
  uint32_t candidates = 0;
  for (uint32_t r = 0; r < info.TeamObjectiveCount(); ++r) {
    const UiTeamObjectiveRow& row = info.TeamObjective(r);
    if (row.gameMode != mode) continue;
    for (uint32_t t = 0; t < row.textCount; ++t)
      if (teamOf(row.texts.Get()[t].teamIndex) == team) ++candidates;
  }
  if (candidates == 0) return;
  uint32_t pick = GlobalRandom().NextBelow(candidates);
  for (uint32_t r = 0; r < info.TeamObjectiveCount(); ++r) {
    const UiTeamObjectiveRow& row = info.TeamObjective(r);
    if (row.gameMode != mode) continue;
    for (uint32_t t = 0; t < row.textCount; ++t) {
      const UiTeamObjectiveText& text = row.texts.Get()[t];
      if (teamOf(text.teamIndex) != team || pick-- != 0) continue;
      flashkit::Value arg;
      arg.SetString(GetLocalizedString(text.stringId));
      movie->Invoke("SetTeamObjective", nullptr, &arg, 1, "");
      return;
    }
  }
}

void MenuManagerImpl::ShowAmmoCounter(HudPlayerRecord& record, bool show) {
  if (record.hiddenA || record.hiddenB) return;
  const bool online = GetUiMatchServices().IsNetworkGame();
  if (!HasRecordMovie(record, kHudMovieAmmoCounter)) {
    if (OpenRecordMovie(record, kHudMovieAmmoCounter) == nullptr) {
      BoundAmmoCounter(record).loadFailed = true;
      return;
    }
    BoundAmmoCounter(record).OnLoaded(online);
    SendHudEvent(record, "uiplus_HUD_display");
  } else if (auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.ammoCounter)); movie->ShowCount() < 1) {
    movie->SetShowCount(movie->ShowCount() + 1);
  }
  BoundAmmoCounter(record).Show(show, online);
  RefreshAmmoCounter(record.playerInstanceId);
}

void MenuManagerImpl::FlashAmmoCounter(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  BoundAmmoCounter(record).flashTimer = AmmoCounterElement::kFlashSeconds;
  ShowAmmoCounter(record, false);
  BoundAmmoCounter(record).Flash();
}

void MenuManagerImpl::HideAmmoCounter(HudPlayerRecord& record) {
  AmmoCounterElement& counter = BoundAmmoCounter(record);
  auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.ammoCounter));
  if (movie == nullptr || counter.keepShown == 0 || movie->ShowCount() <= 0) return;
  counter.flashTimer = 0.0f;
  movie->SetShowCount(movie->ShowCount() - 1);
  SendHudEvent(record, "uiplus_HUD_display_off");
}

void MenuManagerImpl::UpdateReloadPrompt(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (record.player == nullptr || HasStateFlag(*record.player, kMountedWeaponFlag)) return;
  const InventoryComponent* inventory = record.player->inventory;
  if (inventory == nullptr) return;
  const int32_t carried = inventory->GetAmmoCount(inventory->GetCurrentAmmoKey());
  const WeaponComponent* weapon = FindWeaponComponent(inventory->GetSecondaryWeapon());
  if (weapon == nullptr) return;
  const int32_t clipSize = weapon->clipSize + weapon->extraClip;
  if (clipSize > 0 && weapon->loadedShots < carried) {
    if (HasRecordMovie(record, kHudMovieReload)) return;
    IScaleformMovieInstance* reload = OpenRecordMovie(record, kHudMovieReload);
    if (reload == nullptr) return;
    HudMessageCalls::SendNumberEvent(PlayerInstance(record), "uiplus_HUD_display_reload", carried);
    const flashkit::Value networked(GetUiMatchServices().IsNetworkGame());
    reload->Invoke("_root.DisplayBackground", nullptr, &networked, 1, "");
  } else if (IScaleformMovieInstance* reload = Live(record.reload); reload != nullptr) {
    reload->Invoke("_root.UIReload", nullptr, nullptr, 0, "");
  }
}

void MenuManagerImpl::ReleaseReticleCharge(uint32_t playerInstanceId) {
  BoundReticle(GetPlayerHud(playerInstanceId)).ReleaseCharge();
}

}  // namespace zyn
