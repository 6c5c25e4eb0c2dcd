// The menu manager's weapon HUD: the reticle and the ammunition counter kept over their live
// movies and driven from the player's weapon, traits and inventory, and the loading screen's
// team objective.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/file/LocalizedText.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/InjuryState.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/hud/HudMessageCalls.h"
#include "game/ui/hud/HudAimTargets.h"
#include "game/ui/hud/HudAmmoCounterSource.h"
#include "engine/instance/InstanceArray.h"
#include "game/ui/hud/HudIndicatorMath.h"
#include "game/ui/hud/HudReticleSpread.h"
#include "game/ui/hud/HudWeaponCharge.h"
#include "game/ui/hud/HudWeaponTypes.h"
#include "game/ui/hud/HudWeaponTraits.h"
#include "platform/flash/KitValue.h"

namespace zyn {

namespace {

// The table pointer travels with its length, and both are read from the current UI info at every
// call instead of being kept.
HudTraitNumbers CurrentTraitNumbers() {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  return {info.TraitNumbers(), info.TraitNumberCount()};
}

Instance* PlayerInstance(const HudPlayerRecord& record) {
  return record.player != nullptr ? record.player->instance : nullptr;
}

// The default asks for the merged controller; UpdateAim names another one to ask for the same flag
// a second time.
bool HasStateFlag(const Player& player, int16_t entry, uint32_t controller = Player::kMergedController) {
  return GetUiGameServices().PlayerStateFlag(player, entry, controller);
}

// The reticle's prompt while her weapon's fire is disabled by her script.
constexpr const char* kDisabledPrompt = "disabled";
// The reticle's prompt of a charged shot at a bow target.
constexpr const char* kBowFirePrompt = "bow_fire_arrow";
constexpr const char* kFireDisabledVariable = "player_weapon_clips_disable_fire";
// Multiplied by GameFrameUnits to get the seconds of one update, so 2 units give 0.066666.
constexpr float kAimStepSeconds = 0.033333f;

// The counter's health warning: no character, an injured one, or one lacking her rested item.
bool ShowsHealthWarning(const HudPlayerRecord& record) {
  const Player* player = record.player;
  if (player == nullptr || player->injury == nullptr) return true;
  return player->injury->IsInjured() || player->injury->LacksRestedTrait();
}

// A record without a player counts as not disabled.
bool PlayerFireDisabled(const HudPlayerRecord& record) {
  return record.player != nullptr && GetUiGameServices().ScriptVariable(*record.player, kFireDisabledVariable);
}

// The reticle's directions of the record's damage entries.
class ReticleDamageSink final : public HudDamageSink {
 public:
  // Holds a reference to the manager and is built on the stack for a single Update call, so it
  // must not be kept past that call.
  ReticleDamageSink(MenuManagerImpl& menus, uint32_t player) : menus_(menus), player_(player) {}
  void ShowDirection(InstanceHandle source, float fade) override {
    // A handle that no longer finds its instance draws nothing.
    if (const Instance* instance = GetInstance(source)) menus_.ShowDamageDirection(player_, instance, fade);
  }
  void DestroyDirection(int32_t id) override { menus_.DestroyDamageDirection(player_, id); }

 private:
  MenuManagerImpl& menus_;
  uint32_t player_;
};

// Either flag is enough. Null gives false, which lets callers use source->handle after a true
// result without testing the pointer again.
bool IsDirectionalSource(const Instance* source) {
  return source != nullptr && (source->flags & (Instance::kPlayerFlag | Instance::kNpcFlag)) != 0;
}

}  // namespace

// Brings the element in step with the live movie before handing it out, so code that opens or
// releases the movie has to call this again before using the element. The reference is valid even
// with no movie; callers test Movie() when they need one.
ReticleElement& MenuManagerImpl::BoundReticle(HudPlayerRecord& record) {
  IScaleformMovieInstance* movie = Live(record.reticle);
  const uint32_t id = movie != nullptr ? movie->Id() : 0;
  // The id test notices one movie replaced by another. The second test is needed because 0 also
  // stands for no movie here: a live movie whose id is 0 would otherwise look the same as none.
  if (id != record.reticleMovie.Id() || (movie != nullptr) != (record.reticleElement.Movie() != nullptr)) {
    // Reset comes before the wrapper it may still point to is overwritten. Bind takes the address
    // of the wrapper inside the record, so the element depends on the record staying where it is.
    record.reticleElement.Reset();
    record.reticleMovie = HudInstanceMovie(movie);
    if (movie != nullptr) record.reticleElement.Bind(&record.reticleMovie);
  }
  return record.reticleElement;
}

// Follows the same rebinding rule as BoundReticle. ShowAmmoCounter also uses the element without a
// movie, to note that a load failed.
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

void MenuManagerImpl::ShowReticleHitFeedback(uint32_t playerInstanceId, uint32_t targetInstanceId) {
  constexpr uint32_t kFlashFrame = 2;
  // The target's indicator and the reticle answer separately: with no indicator, or one whose
  // flash clip is undefined or null, the reticle still shows the hit.
  if (const HudIndicator* indicator = FindIndicator(playerInstanceId, targetInstanceId)) {
    const flashkit::Value& flash = indicator->clips[kIndicatorHealthFlash];
    if (!flash.IsUndefined() && flash.GetKind() != flashkit::Value::kNull) flash.GotoAndPlay(kFlashFrame);
  }
  BoundReticle(GetPlayerHud(playerInstanceId)).ShowHitFeedback();
}

void MenuManagerImpl::UpdateReticle(uint32_t playerInstanceId, const ReticleFrame& frame) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  ReticleElement& reticle = BoundReticle(record);
  IScaleformMovieInstance* movie = Live(record.reticle);
  // Both are needed, the live movie for its depth and the bound element for the update itself.
  if (movie == nullptr || reticle.Movie() == nullptr) return;
  // The depth is written again on every update, so a change to the player's reticleDepth shows
  // without reopening the movie.
  if (record.player != nullptr) movie->SetDepth(record.player->reticleDepth);
  reticle.Update(frame, GetUiMatchServices().IsNetworkGame(), ShootThroughOf(PlayerInstance(record), CurrentTraitNumbers()));
}

void MenuManagerImpl::UpdateAltFireState(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // Alternate fire is shown offline alone, and the trait numbers are of use only once the UI info
  // is valid.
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
  // AmmoCounterFactsOf is given the instance and not the record, so the warning, which is read
  // from the record's player, has to be filled in afterwards.
  facts.healthWarning = ShowsHealthWarning(record);
  counter.Update(values, facts);
}

void MenuManagerImpl::RefreshAmmoCounter(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (BoundAmmoCounter(record).Movie() == nullptr || record.player == nullptr || record.player->inventory == nullptr)
    return;
  AmmoCounterValues values{};
  // When the values can't be gathered the counter keeps what it last showed.
  if (GatherAmmoCounterValues(*record.player->inventory, &values)) UpdateAmmoCounter(record.playerInstanceId, values);
}

void MenuManagerImpl::SetTeamObjective() {
  IScaleformMovieInstance* movie = Peek(loading_);
  UiMatchServices& match = GetUiMatchServices();
  const int32_t team = match.LocalTeam();
  // Without a live-enough movie to peek at or a local team there is nothing to choose for, so no
  // random number is drawn.
  if (movie == nullptr || team == UiMatchServices::kNoTeam) return;
  const int32_t mode = match.GameMode();
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  // The candidates are counted, then the drawn one is found again by its position.
  auto teamOf = [&info](uint16_t index) { return index < info.TeamCount() ? info.Team(index).team : 0; };
  uint32_t candidates = 0;
  // A text counts when its row has the current game mode and its team is the local one. An index
  // past the team table reads as team 0. The second walk must filter in exactly this way, or the
  // drawn position would point at a different text.
  for (uint32_t r = 0; r < info.TeamObjectiveCount(); ++r) {
    const UiTeamObjectiveRow& row = info.TeamObjective(r);
    if (row.gameMode != mode) continue;
    for (uint32_t t = 0; t < row.textCount; ++t)
      if (teamOf(row.texts.Get()[t].teamIndex) == team) ++candidates;
  }
  // Leaves before the draw, which needs at least one candidate.
  if (candidates == 0) return;
  uint32_t pick = GlobalRandom().NextBelow(candidates);
  for (uint32_t r = 0; r < info.TeamObjectiveCount(); ++r) {
    const UiTeamObjectiveRow& row = info.TeamObjective(r);
    if (row.gameMode != mode) continue;
    for (uint32_t t = 0; t < row.textCount; ++t) {
      const UiTeamObjectiveText& text = row.texts.Get()[t];
      // The team test comes first, so pick is lowered for matching texts alone. With three
      // candidates and a pick of 1, the first match sees 1 and is skipped, the second sees 0 and
      // is shown, and the return ends both loops.
      if (teamOf(text.teamIndex) != team || pick-- != 0) continue;
      flashkit::Value arg;
      arg.SetString(GetLocalizedString(text.stringId));
      movie->Invoke("SetTeamObjective", nullptr, &arg, 1, "");
      return;
    }
  }
}

void MenuManagerImpl::ShowAmmoCounter(HudPlayerRecord& record, bool show) {
  // Either mark stops the call before a movie is opened or a show count changed.
  if (record.hiddenA || record.hiddenB) return;
  const bool online = GetUiMatchServices().IsNetworkGame();
  if (!HasRecordMovie(record, kHudMovieAmmoCounter)) {
    if (OpenRecordMovie(record, kHudMovieAmmoCounter) == nullptr) {
      // The failure is noted on the element, and neither the event nor the refresh below follows.
      BoundAmmoCounter(record).loadFailed = true;
      return;
    }
    // Bound again because the movie was opened just now; the element is then told of its load
    // before Show reaches it.
    BoundAmmoCounter(record).OnLoaded(online);
    SendHudEvent(record, "uiplus_HUD_display");
  } else if (auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.ammoCounter)); movie->ShowCount() < 1) {
    // Raised only from below 1, so repeated calls do not pile up: 0 becomes 1 and the next call
    // leaves it at 1. A single HideAmmoCounter then takes it down again.
    movie->SetShowCount(movie->ShowCount() + 1);
  }
  BoundAmmoCounter(record).Show(show, online);
  // Values come last, once the counter is bound and shown.
  RefreshAmmoCounter(record.playerInstanceId);
}

void MenuManagerImpl::FlashAmmoCounter(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // UpdateAim counts this down and does not hide the whole counter while it is above zero.
  BoundAmmoCounter(record).flashTimer = AmmoCounterElement::kFlashSeconds;
  ShowAmmoCounter(record, false);
  BoundAmmoCounter(record).Flash();
}

void MenuManagerImpl::HideAmmoCounter(HudPlayerRecord& record) {
  AmmoCounterElement& counter = BoundAmmoCounter(record);
  auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.ammoCounter));
  // A count already at 0 is left alone, so it does not go negative and the next ShowAmmoCounter
  // lifts it straight back to 1.
  if (movie == nullptr || counter.keepShown == 0 || movie->ShowCount() <= 0) return;
  counter.flashTimer = 0.0f;
  movie->SetShowCount(movie->ShowCount() - 1);
  // Sent only when the count was really lowered, so repeated hides do not repeat the event.
  SendHudEvent(record, "uiplus_HUD_display_off");
}

void MenuManagerImpl::UpdateReloadPrompt(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // On a mounted weapon the prompt is left as it stands, neither opened nor told to change.
  if (record.player == nullptr || HasStateFlag(*record.player, MenuManagerImpl::kMountedWeaponFlag)) return;
  const InventoryComponent* inventory = record.player->inventory;
  if (inventory == nullptr) return;
  // Counted for the ammunition currently selected, whichever weapon's clip is compared with it
  // below.
  const int32_t carried = inventory->GetAmmoCount(inventory->GetCurrentAmmoKey());
  const WeaponComponent* secondary = FindWeaponComponent(inventory->GetSecondaryWeapon());
  if (secondary == nullptr) return;
  // A weapon that fires its ammunition through another (its alternate weapon) reloads that one's clip.
  const WeaponComponent* alternate = FindWeaponComponent(secondary->GetLinkedWeaponInstance(secondary->ammoKey));
  const WeaponComponent* weapon = alternate != nullptr ? alternate : secondary;
  // The sum serves only to rule out weapons without a clip; how full the clip is does not enter
  // the test.
  const int32_t clipSize = weapon->clipSize + weapon->extraClip;
  // With 2 shots loaded and 10 carried the prompt opens. With 5 loaded and 5 carried it does not,
  // and a prompt already up is sent UIReload instead.
  if (clipSize > 0 && weapon->loadedShots < carried) {
    // This runs on every aiming update, so an open prompt is left alone; otherwise the event and
    // the background call would repeat each time.
    if (HasRecordMovie(record, kHudMovieReload)) return;
    IScaleformMovieInstance* reload = OpenRecordMovie(record, kHudMovieReload);
    if (reload == nullptr) return;
    HudMessageCalls::SendNumberEvent(PlayerInstance(record), "uiplus_HUD_display_reload", carried);
    const flashkit::Value networked(GetUiMatchServices().IsNetworkGame());
    reload->Invoke("_root.DisplayBackground", nullptr, &networked, 1, "");
  } else if (IScaleformMovieInstance* reload = Live(record.reload); reload != nullptr) {
    // The movie is told but not released here; UpdateAim releases it when the aim ends and
    // EnterAim when an aim begins.
    reload->Invoke("_root.UIReload", nullptr, nullptr, 0, "");
  }
}

namespace {

// An unset entry holds kGlobalUiNoTrait, which is ruled out before the character is asked.
// CanUseTarget passes this function on as its trait test.
bool HasTraitNumber(const Instance& user, uint16_t trait) {
  return trait != kGlobalUiNoTrait && CharacterHasTrait(&user, trait);
}

TargetTestFacts TargetFactsOf(const Instance* user) {
  TargetTestFacts facts;
  const Player* player = Player::Of(user);
  const InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  facts.hasInventory = inventory != nullptr;
  facts.networkGame = GetUiMatchServices().IsNetworkGame();
  // Without an inventory the type is -1, the same value UpdateAim uses for no item.
  facts.equippedItemType = inventory != nullptr ? inventory->GetEquippedWeaponItemType() : -1;
  const uint16_t* traits = GlobalUiInfo::Current().HudTuning().targetUseTraits;
  // The length comes from the destination array, so the tuning's targetUseTraits must hold at
  // least as many entries.
  for (uint32_t i = 0; i < sizeof facts.useTraits / sizeof facts.useTraits[0]; ++i) facts.useTraits[i] = traits[i];
  return facts;
}

}  // namespace

bool MenuManagerImpl::CanInteractWithTarget(Instance* player, Instance* target, const HudAimTarget& aim) {
  // The zyn:: prefix is required: inside the class the member of the same name hides the free
  // function.
  return zyn::CanInteractWithTarget(player, target, aim, TargetFactsOf(player), GetInteractionChecks());
}

bool MenuManagerImpl::CanUseTarget(Instance* user, Instance* target, const HudUseRecord& use, float distance) {
  // The free function takes both instances by reference, so null has to be answered here.
  if (user == nullptr || target == nullptr) return false;
  return zyn::CanUseTarget(*user, *target, use, distance, TargetFactsOf(user), GetInteractionChecks(), &HasTraitNumber);
}

void MenuManagerImpl::ReleaseReticleCharge(uint32_t playerInstanceId) {
  BoundReticle(GetPlayerHud(playerInstanceId)).ReleaseCharge();
}

// Turns the time the charge has been held into one of three steps: past the full charge, just
// begun, or let go. It reads record.player without a test, so the caller must have checked it, as
// UpdateWeaponPrompt does.
void MenuManagerImpl::StepReticleCharge(HudPlayerRecord& record, const WeaponComponent& weapon) {
  constexpr float kMsPerSecond = 1000.0f;
  constexpr float kPercent = 100.0f;
  HudWeaponCharge& charge = GetHudWeaponCharge();
  ReticleElement& reticle = BoundReticle(record);
  const uint32_t held = charge.HeldMs(weapon);
  const float chargeSeconds =
      ResolveChargeSeconds(charge.PlayerChargeSeconds(*record.player), charge.ChargeSeconds(weapon));
  // Held time is in milliseconds and the charge in seconds. For a charge of 1.5 s, 1500 ms is not
  // yet charged and 1501 ms is.
  if (static_cast<float>(held) > chargeSeconds * kMsPerSecond) {
    reticle.charged = true;
    const float overchargeSeconds = charge.PlayerOverchargeSeconds(*record.player);
    // A player without overcharge time stays at plain charged, and the division below is kept from
    // a zero divisor.
    if (overchargeSeconds > 0.0f) {
      // Zero means overcharge has not begun. The held time of the first step past the full charge
      // is stored, so overcharge is measured from there and not from the start of the hold.
      if (reticle.overchargeStart == 0.0f) reticle.overchargeStart = static_cast<float>(held);
      const float ratio =
          std::clamp((static_cast<float>(held) - reticle.overchargeStart) / (overchargeSeconds * kMsPerSecond), 0.0f, 1.0f);
      // With a start of 1520 ms, 2520 ms held and 4 s of overcharge, the ratio is 1000 / 4000 =
      // 0.25, so the reticle gets 25 times the curve's value. The first step has ratio 0, and the
      // clamp holds it at 1 once the time is used up.
      reticle.SetOvercharge(charge.OverchargeCurve(weapon, ratio) * ratio * kPercent, 0.0f);
    }
  } else if (held > 0 && !reticle.chargeShown) {
    // Gated by chargeShown, so the charge is not started over on every update of the same hold.
    reticle.StartCharge(chargeSeconds);
  } else if (held == 0 && reticle.chargeShown) {
    reticle.ReleaseCharge();
    reticle.SetOvercharge(0.0f, 0.0f);
    // All of it is cleared together, so the next hold starts from an uncharged reticle and takes a
    // new overcharge start.
    reticle.charged = reticle.chargeShown = false;
    reticle.overchargeStart = 0.0f;
  }
}

int32_t MenuManagerImpl::UpdateWeaponPrompt(uint32_t playerInstanceId, float spreadPercent, bool interactable,
                                            const HudAimTarget& target) {
  // Runs ahead of the checks below and makes its own, so the alternate-fire state is refreshed
  // even when no prompt follows.
  UpdateAltFireState(playerInstanceId);
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // Returns 0 whenever no prompt was found to show and 1 once one was handed to UpdateReticle.
  if (record.player == nullptr || record.player->inventory == nullptr) return 0;
  const InventoryComponent& inventory = *record.player->inventory;
  const WeaponComponent* weapon = FindWeaponComponent(inventory.GetSecondaryWeapon());
  if (weapon == nullptr) return 0;
  // Has to come before the prompt is chosen, since it sets or clears the charged flag read there.
  StepReticleCharge(record, *weapon);
  // Takes back the request ShowWeaponSelect raised.
  record.weaponSelectRequested = false;
  const char* prompt = HudFirePromptOfItemKind(inventory.GetEquippedWeaponItemType());
  // The order sets the priority: a disabled weapon wins over the bow prompt, and that one over the
  // item kind's own. Both also supply a prompt for a kind that has none, so such a kind does not
  // return 0 below.
  if (PlayerFireDisabled(record))
    prompt = kDisabledPrompt;
  else if (BoundReticle(record).charged && (target.Flags() & HudAimTarget::kBowTargetFlags) != 0)
    prompt = kBowFirePrompt;
  if (prompt == nullptr) return 0;
  UpdateReticle(playerInstanceId,
                {prompt, spreadPercent, interactable ? 1 : 0, target.ReticleValue(), target.ReticleFlags() != 0});
  return 1;
}

void MenuManagerImpl::UpdateAim(HudPlayerRecord& record) {
  // Nothing below runs in these cases, so the counter's timers and the damage indicators stand
  // still too.
  if (GetUiGameServices().IsEndingNetRound() || record.player == nullptr) return;
  Player& player = *record.player;
  const bool online = GetUiMatchServices().IsNetworkGame();
  const InventoryComponent* inventory = player.inventory;
  const int32_t kind = inventory != nullptr ? inventory->GetEquippedWeaponItemType() : -1;
  // A prompt needs both an item kind that has one and a secondary weapon with a weapon component;
  // without an inventory both tests fail.
  bool noPrompt = HudFirePromptOfItemKind(kind) == nullptr ||
                  FindWeaponComponent(inventory != nullptr ? inventory->GetSecondaryWeapon() : nullptr) == nullptr;
  record.weaponType = HudWeaponTypeOfItemKind(kind);
  if ((record.weaponType == kNoHudWeaponType || noPrompt) && Live(record.reticle) != nullptr) {
    ReleaseRecordMovie(record, kHudMovieReticle);
    // Called for its effect: it lets go of the movie released on the line above, so the element
    // does not keep pointing to it.
    BoundReticle(record);
  }
  // Placed after the inventory's answer so that it overrides it: a player at a mounted weapon can
  // aim whatever she carries.
  if (HasStateFlag(player, kMountedWeaponFlag)) {
    record.weaponType = HudTurretWeaponType();
    noPrompt = false;
  }
  // Kept before the flag is worked out anew; the difference between the two is what starts
  // EnterAim further down.
  const bool wasAiming = record.aiming;
  // The aim flag must be set, with the cancel flag clear on both the merged controller and
  // kAimCancelController and the block flag clear as well.
  record.aiming = !noPrompt && HasStateFlag(player, kAimFlag) &&
                  !HasStateFlag(player, kAimCancelFlag) && !HasStateFlag(player, kAimCancelFlag, kAimCancelController) &&
                  !HasStateFlag(player, kAimBlockFlag);
  Instance* aimed = nullptr;
  if (record.aiming) {
    HudAimTargets& targets = GetHudAimTargets();
    // The target is filled in while aiming only; otherwise aimed stays null and record.aimTarget
    // keeps its earlier contents.
    aimed = targets.Fill(player, &record.aimTarget);
    // A mode that does not check targets lets a refused one cancel her aim.
    if (!targets.ModeChecksTargets(GetUiMatchServices().GameMode()) &&
        (record.aimTarget.Flags() & HudAimTarget::kRefused) != 0)
      record.aiming = false;
  }
  const float step = GetFlashUiHooks().GameFrameUnits() * kAimStepSeconds;
  auto* reticleMovie = static_cast<ScaleformMovieInstance*>(Live(record.reticle));
  ReticleElement& reticle = BoundReticle(record);
  // When the aim begins with no reticle loaded, this is skipped: EnterAim opens the movie and
  // sends the first prompt, and this branch takes over at the next update.
  if (reticleMovie != nullptr && record.aiming) {
    UpdateReloadPrompt(record.playerInstanceId);
    float percent = 0.0f;
    // Offline, a pause leaves the spread unstepped and the reticle gets 0 percent; online the
    // spread goes on whatever the pause state.
    if (online || GetUiGameServices().PauseState() == 0) {
      const GlobalUiHudTuning& tuning = GlobalUiInfo::Current().HudTuning();
      ReticleSpreadInput input;
      input.frameSeconds = step;
      if (player.instance != nullptr) {
        Vector3 velocity{};
        player.instance->GetVelocity(velocity);
        // The length over all three axes, so rising or falling counts as speed too: a velocity of
        // (3, 4, 0) gives 5.
        input.speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
      }
      player.GetStateControlFloat(kMaxSpeedProperty, &input.maxSpeed, Player::kMergedController);
      const Instance* held = inventory != nullptr ? inventory->GetSecondaryWeapon() : nullptr;
      if (const WeaponComponent* weapon = FindWeaponComponent(held)) {
        HudWeaponCharge& charge = GetHudWeaponCharge();
        input.charging = charge.IsCharging(*weapon);
        // Resolved from the same two sources as in StepReticleCharge, so spread and charge work
        // with one charge time.
        input.longestCharge = ResolveChargeSeconds(charge.PlayerChargeSeconds(player), charge.ChargeSeconds(*weapon));
      }
      percent = StepReticleSpread(reticle, input, {tuning.spreadGrow, tuning.spreadShrink, tuning.spreadSpeedStep});
    }
    const bool interactable = CanInteractWithTarget(player.instance, aimed, record.aimTarget);
    UpdateWeaponPrompt(record.playerInstanceId, percent, interactable, record.aimTarget);
    // The counter is refreshed on every aiming update, so shots fired show without an event of
    // their own.
    RefreshAmmoCounter(record.playerInstanceId);
  } else if (reticleMovie != nullptr && reticleMovie->ShowCount() > 0) {
    // Reached when the aim has ended but the reticle is still counted as shown. The charge is
    // cleared here because StepReticleCharge does not run without an aim, and a hold cut short
    // would otherwise carry over into the next one.
    reticle.ReleaseCharge();
    reticle.SetOvercharge(0.0f, 0.0f);
    reticle.charged = reticle.chargeShown = false;
    reticle.overchargeStart = 0.0f;
    // Also what ends this branch: a count of 1 becomes 0, and the next update no longer enters it.
    reticleMovie->SetShowCount(reticleMovie->ShowCount() - 1);
    for (float& value : reticle.chargeState) value = 0.0f;
    // The reload prompt belongs to the aim and goes with it; the event is sent only if a prompt
    // was up.
    if (Live(record.reload) != nullptr) {
      ReleaseRecordMovie(record, kHudMovieReload);
      SendHudEvent(record, "uiplus_HUD_display_reload_off");
    }
    AmmoCounterElement& counter = BoundAmmoCounter(record);
    // Offline the counter is left alone here and goes when its timers run out at the end of the
    // method.
    if (online && counter.Movie() != nullptr) {
      // A counter still waiting to draw its weapon part, or flashing, stays up: only its
      // ammunition part goes.
      if (counter.ammoDirty || counter.flashTimer > 0.0f)
        counter.HideAmmoPart();
      else
        HideAmmoCounter(record);
    }
    SendHudEvent(record, "uiplus_exit_aim_mode");
  }
  // The show count is read after the branch above may have lowered it, so a reticle that has just
  // gone from 1 to 0 does not count as a change of type.
  const bool typeChanged = record.weaponType != record.previousWeaponType && reticleMovie != nullptr &&
                           reticleMovie->ShowCount() > 0;
  // Online, explosives taken up while she holds her aim enter it though they have no prompt.
  const bool explosivesTaken = online && noPrompt && record.weaponType == HudExplosivesWeaponType() &&
                               record.weaponType != record.previousWeaponType && HasStateFlag(player, kAimFlag);
  // EnterAim stores the weapon type as the previous one, so a change of type is acted on once and
  // not at every update.
  if ((record.aiming && !wasAiming) || typeChanged || explosivesTaken) EnterAim(record);

  // Fetched anew because EnterAim may have opened the counter's movie.
  AmmoCounterElement& counter = BoundAmmoCounter(record);
  // The display time waits for the flash. With a step of 0.25, a flash of 0.25 and a display time
  // of 0.5, the first update spends the flash alone, since this test comes before the flash is
  // lowered; the next two spend the display time, and the counter is hidden on the third.
  if (!record.aiming && !(counter.flashTimer > 0.0f)) counter.displayTimer -= step;
  if (counter.flashTimer > 0.0f) counter.flashTimer -= step;
  if (!record.aiming && counter.displayTimer <= 0.0f && counter.flashTimer <= 0.0f) {
    if (counter.Movie() != nullptr) HideAmmoCounter(record);
    // Put back to exactly 0, so the remainders of idle updates do not add up below zero.
    counter.displayTimer = counter.flashTimer = 0.0f;
  }
  UpdateDamageIndicators(record.playerInstanceId);
}

// Also reached without an aim, when the weapon type changes under a shown reticle or explosives
// are taken up. The reticle is brought up in those cases too, but the prompt and the counter are
// left out.
void MenuManagerImpl::EnterAim(HudPlayerRecord& record) {
  // A prompt left from before is dropped; UpdateReloadPrompt opens a new one at a later update if
  // the weapon still calls for it.
  if (Live(record.reload) != nullptr) ReleaseRecordMovie(record, kHudMovieReload);
  record.previousWeaponType = record.weaponType;
  SendHudEvent(record, "uiplus_enter_aim_mode");
  if (auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.reticle)); movie != nullptr) {
    // The fade plays only when the reticle comes back from hidden. A change of weapon with it
    // already up neither fades again nor raises the count.
    if (movie->ShowCount() < 1) {
      movie->SetShowCount(movie->ShowCount() + 1);
      const flashkit::Value fade(static_cast<double>(GlobalUiInfo::Current().HudTuning().reticleFadeSeconds));
      movie->Invoke("_root.FadeInReticle", nullptr, &fade, 1, "");
    }
    AmmoCounterElement& counter = BoundAmmoCounter(record);
    if (counter.Movie() != nullptr && !counter.ammoShown) counter.Show(true, GetUiMatchServices().IsNetworkGame());
  } else if (OpenRecordMovie(record, kHudMovieReticle) != nullptr) {
    // Bound after the opening, so OnLoaded reaches the element of the new movie.
    BoundReticle(record).OnLoaded();
  }
  if (!record.aiming) return;
  // No spread or interaction has been worked out yet, so 0 and false stand in until UpdateAim's
  // next pass sends measured ones.
  UpdateWeaponPrompt(record.playerInstanceId, 0.0f, false, record.aimTarget);
  ShowAmmoCounter(record, true);
}

void MenuManagerImpl::ShowDamageFrom(uint32_t playerInstanceId, Instance* source) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (!IsDirectionalSource(source)) {
    SendHudEvent(record, "on_screen_damage_non_directional");
    return;
  }
  // The result is ignored: a source that has an entry is renewed, but a new one is not added here.
  // That is left to AddDamageDirection.
  record.damageIndicators.Refresh(source->handle);
  const char* compass = DamageCompassName(GetDirectionAngle(playerInstanceId, source));
  HudMessageCalls::SendTextEvent(PlayerInstance(record), "on_screen_damage_direction", compass);
}

void MenuManagerImpl::AddDamageDirection(uint32_t playerInstanceId, Instance* source) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // Refresh is tried first and Add follows only when it finds nothing, so a source that hits twice
  // keeps one entry.
  if (IsDirectionalSource(source) && !record.damageIndicators.Refresh(source->handle))
    record.damageIndicators.Add(source->handle);
}

void MenuManagerImpl::UpdateDamageIndicators(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  ReticleDamageSink sink(*this, record.playerInstanceId);
  // Uses the same seconds per update as UpdateAim; the sink turns what the entries report into
  // calls on the reticle.
  record.damageIndicators.Update(GetFlashUiHooks().GameFrameUnits() * kAimStepSeconds, sink);
}

// The angle is worked out and returned even when there is no live reticle to draw it.
int32_t MenuManagerImpl::ShowDamageDirection(uint32_t playerInstanceId, const Instance* source, float fade) {
  const int32_t angle = GetDirectionAngle(playerInstanceId, source);
  if (IScaleformMovieInstance* reticle = Live(GetPlayerHud(playerInstanceId).reticle); reticle != nullptr) {
    // The movie receives the angle, a zero, the source's unique id and the fade, in that order and
    // all as doubles. A null source is sent as id 0.
    const flashkit::Value args[] = {flashkit::Value(static_cast<double>(angle)), flashkit::Value(0.0),
                                    flashkit::Value(static_cast<double>(source != nullptr ? source->uniqueId : 0)),
                                    flashkit::Value(static_cast<double>(fade))};
    reticle->Invoke("_root.ShowDamageDirection", nullptr, args, 4, "");
  }
  return angle;
}

void MenuManagerImpl::DestroyDamageDirection(uint32_t playerInstanceId, int32_t id) {
  if (IScaleformMovieInstance* reticle = Live(GetPlayerHud(playerInstanceId).reticle); reticle != nullptr) {
    const flashkit::Value arg(static_cast<double>(id));
    reticle->Invoke("_root.DestroyDamageDirection", nullptr, &arg, 1, "");
  }
}

// Follows the same rebinding rule as BoundReticle. The online and the offline wheel are both
// reached through record.weaponSelect, so one element serves either.
WeaponSelectElement& MenuManagerImpl::BoundWeaponSelect(HudPlayerRecord& record) {
  IScaleformMovieInstance* movie = Live(record.weaponSelect);
  const uint32_t id = movie != nullptr ? movie->Id() : 0;
  if (id != record.weaponSelectMovie.Id() || (movie != nullptr) != (record.weaponSelectElement.Movie() != nullptr)) {
    record.weaponSelectElement.Reset();
    record.weaponSelectMovie = HudInstanceMovie(movie);
    if (movie != nullptr) record.weaponSelectElement.Bind(&record.weaponSelectMovie);
  }
  return record.weaponSelectElement;
}

void MenuManagerImpl::ShowWeaponSelect(uint32_t playerInstanceId, int32_t offlineValue, int32_t onlineValue) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  const bool online = GetUiMatchServices().IsNetworkGame();
  record.weaponSelectRequested = true;
  // Must be read before the movie is opened, since afterwards it could not tell a new wheel from
  // one that was there already.
  const bool had = Live(record.weaponSelect) != nullptr;
  auto* movie = static_cast<ScaleformMovieInstance*>(
      OpenRecordMovie(record, online ? kHudMovieWeaponSelectOnline : kHudMovieWeaponSelect));
  if (movie == nullptr) return;
  if (!had) {
    // A newly opened wheel has its slots filled before it is displayed: by direction online, by
    // weapon type offline.
    if (online)
      RefreshDirectionalSlots(record.playerInstanceId);
    else
      RefreshWeaponSlots(record.playerInstanceId);
  }
  movie->SetShowCount(movie->ShowCount() + 1);
  const flashkit::Value value(static_cast<double>(online ? onlineValue : offlineValue));
  movie->Invoke("_root.UIDisplayWeaponSelect", nullptr, &value, 1, "");
  // Calls off a close that is still counting down; otherwise UpdateWeaponSelectClose would finish
  // it and lower the count of a wheel that was just shown again.
  BoundWeaponSelect(record).closeDelay = 0.0f;
  SendHudEvent(record, "uiplus_HUD_display_weapon_select");
  if (Live(record.ammoCounter) != nullptr) RefreshAmmoCounter(record.playerInstanceId);
}

void MenuManagerImpl::HideWeaponSelect(uint32_t playerInstanceId, bool value) {
  BoundWeaponSelect(GetPlayerHud(playerInstanceId)).Hide(value);
}

void MenuManagerImpl::UpdateWeaponSelectClose(HudPlayerRecord& record, float seconds) {
  WeaponSelectElement& select = BoundWeaponSelect(record);
  // Zero means no close is pending.
  if (!(select.closeDelay > 0.0f)) return;
  // With a delay of 0.5 and steps of 0.25, the first call leaves 0.25 and returns; the second
  // reaches 0 and takes one off the show count, unless that is already 0.
  select.closeDelay -= seconds;
  if (select.closeDelay > 0.0f) return;
  select.closeDelay = 0.0f;
  auto* movie = static_cast<ScaleformMovieInstance*>(Live(record.weaponSelect));
  if (movie != nullptr && movie->ShowCount() > 0) movie->SetShowCount(movie->ShowCount() - 1);
}

void MenuManagerImpl::UpdateSlotState(uint32_t playerInstanceId, int32_t type) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // The record handed back must really be the one of this id; another player's wheel is not to be
  // written with this request.
  if (record.playerInstanceId != playerInstanceId || record.player == nullptr) return;
  const PlayerTraitSet* traits = record.player->GetTraitSet();
  const InventoryComponent* inventory = record.player->inventory;
  if (traits == nullptr || inventory == nullptr) return;
  BoundWeaponSelect(record).UpdateSlotState(type, *inventory, *traits, CurrentTraitNumbers());
}

void MenuManagerImpl::OnTraitGained(uint32_t playerInstanceId, uint32_t trait) {
  // The entry is a position in the UI info's trait table and not the trait's own number, so it has
  // to be looked up before it is compared with the trait gained.
  struct Upgrade {
    uint32_t entry;
    int32_t type;
  };
  static constexpr Upgrade kUpgrades[] = {
      {kHudTraitNapalmArrows, kWeaponSelectBow},      {kHudTraitExplosiveArrows, kWeaponSelectBow},
      {kHudTraitFireArrows, kWeaponSelectBow},        {kHudTraitMachinegunAltAmmo, kWeaponSelectMachinegun},
      {kHudTraitHandgunAltAmmo, kWeaponSelectHandgun}, {kHudTraitShotgunAltFire2, kWeaponSelectShotgun},
  };
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  for (const Upgrade& upgrade : kUpgrades)
    if (info.TraitNumber(upgrade.entry) != kGlobalUiNoTrait && info.TraitNumber(upgrade.entry) == trait) {
      // The first matching entry decides and ends the search. Three entries lead to the bow, and
      // UpdateSlotState works out the slot from the whole trait set, so one call is enough.
      UpdateSlotState(playerInstanceId, upgrade.type);
      return;
    }
}

void MenuManagerImpl::UpdateTypeAmmoCount(uint32_t playerInstanceId, int32_t type, bool force) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (record.player == nullptr || record.player->inventory == nullptr) return;
  BoundWeaponSelect(record).UpdateTypeAmmoCount(type, *record.player->inventory, force);
}

void MenuManagerImpl::RefreshAmmoCounts(uint32_t playerInstanceId, bool force) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (record.player == nullptr || record.player->inventory == nullptr) return;
  // Online the counts go by slot and force is not used; offline they go by weapon type and force
  // is passed on.
  if (GetUiMatchServices().IsNetworkGame())
    BoundWeaponSelect(record).RefreshSlotCounts(*record.player->inventory);
  else
    BoundWeaponSelect(record).RefreshTypeCounts(*record.player->inventory, force);
}

void MenuManagerImpl::OnWeaponSlotSelected(uint32_t playerInstanceId, int32_t slot) {
  constexpr uint32_t kNoSlot = 0;
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  InventoryComponent* inventory = record.player != nullptr ? record.player->inventory : nullptr;
  // A nonzero selectionLock turns the choice away before anything is changed, the cleared
  // selection below included.
  if (inventory == nullptr || inventory->selectionLock != 0) return;
  const bool online = GetUiMatchServices().IsNetworkGame();
  // The number has two meanings: a quick slot online and a weapon type offline. The branches below
  // keep to the same split.
  Instance* item = online ? inventory->FindItemOfQuickSlot(static_cast<uint32_t>(slot))
                          : inventory->FindItemInstanceOfType(slot);
  bool usable = false;
  WeaponComponent* weapon = UsableWeaponOf(item, &usable);
  const ItemDefinition* definition = ItemDefinitionOf(item);
  // From here on the weapon and the definition can be used without further tests. Online an
  // unusable choice leaves the selection as it was.
  if (!usable || definition == nullptr) {
    if (!online) inventory->SelectSlotKey(kNoSlot, false);  // the selection cleared
    return;
  }
  // Choosing the item already in hand skips the switch, but the wheel is still refreshed and
  // shown.
  if (inventory->GetEquippedWeapon() != item) {
    // As the script's equip natives do, her combat's camera-recoil bit is cleared before the switch.
    if (PlayerCombat* combat = record.player->combat.get()) combat->SetFlag23(false);
    inventory->RequestEquipItemOfType(definition->itemKind);
  }
  // The weapon the slot puts in hand nocks its loadout's ammunition before the wheel names it.
  weapon->RefreshAmmoType();
  WeaponSelectElement& select = BoundWeaponSelect(record);
  if (online) {
    select.UpdateDirectionalSlot(slot, *inventory);
  } else {
    // Read before UpdateSlotState, which may change the bow's alternate kind. If the kind went to
    // or from grenades, the bow's count is written by force, as the number shown belongs to the
    // other kind.
    const bool grenadesBefore = select.bowAltKind == WeaponSelectElement::kBowGrenadeKind;
    UpdateSlotState(record.playerInstanceId, slot);
    const bool grenadesNow = select.bowAltKind == WeaponSelectElement::kBowGrenadeKind;
    UpdateTypeAmmoCount(record.playerInstanceId, slot, slot == kWeaponSelectBow && grenadesBefore != grenadesNow);
  }
  // Both values are passed and ShowWeaponSelect picks one: the ammunition's name offline, the slot
  // online.
  ShowWeaponSelect(record.playerInstanceId, static_cast<int32_t>(weapon->GetOwnAmmoName()), slot);
}

void MenuManagerImpl::RefreshDirectionalSlots(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  if (record.player == nullptr || record.player->inventory == nullptr) return;
  BoundWeaponSelect(record).RefreshDirectionalSlots(*record.player->inventory);
}

void MenuManagerImpl::OnDirectionalSlotItemChanged(uint32_t playerInstanceId, const Instance* item) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr || record.player == nullptr || record.player->inventory == nullptr) return;
  // The slot comes from the item's definition, so an item without one is turned away above.
  BoundWeaponSelect(record).UpdateDirectionalSlot(static_cast<int32_t>(definition->kindMatchValue),
                                                  *record.player->inventory);
}

void MenuManagerImpl::OnDirectionalSlotAmmoChanged(uint32_t playerInstanceId, const Instance* item, bool force) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr || record.player == nullptr || record.player->inventory == nullptr) return;
  // The slot is found as in OnDirectionalSlotItemChanged, but only its ammunition count is
  // written.
  BoundWeaponSelect(record).WriteSlotAmmoCount(static_cast<int32_t>(definition->kindMatchValue),
                                               *record.player->inventory, force);
}

void MenuManagerImpl::RefreshWeaponSlots(uint32_t playerInstanceId) {
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  // Without a root in the wheel's movie there is nothing to write to, so the four slots and their
  // counts are passed over together.
  if (!BoundWeaponSelect(record).HasRoot()) return;
  for (int32_t type : {kWeaponSelectBow, kWeaponSelectMachinegun, kWeaponSelectHandgun, kWeaponSelectShotgun})
    UpdateSlotState(playerInstanceId, type);
  // The states go first and the counts after, the order OnWeaponSlotSelected keeps too; force is
  // set because the wheel may be new.
  RefreshAmmoCounts(playerInstanceId, true);
}

}  // namespace zyn
