/*
 * Shows what the local player earned in the round and collects the unlocks of the levels gained.
 * On entry BuildUnlockList passes the unlocks through Offer, which puts the accepted ones into one
 * flat list and asks for their images. OnImageArrived writes the texture ids into that list, and
 * both it and Update try ShowUnlocksWhenReady, which sends the list once. Update also calls
 * StepRoundEnd on the results screen beneath.
 */
#include "game/ui/menus/scores/UiMenuStateRoundHighlights.h"

#include <algorithm>

#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/scores/UiMenuStateResults.h"

namespace zyn {
namespace round_highlights {

constexpr const char* kLoadoutSlotKey = "RoundHighlights_LoadoutSlot";
// The values of one unlock in the list after its count.
constexpr size_t kValuesPerUnlock = 3;

bool IsVertical(int32_t code) {
  return code == kMenuCodeUp || code == kMenuCodeDown || code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat;
}

}  // namespace round_highlights

UiMenuStateRoundHighlights::UiMenuStateRoundHighlights(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip), images_(*this) {}

// The count is the list's own first value, so the panel gets it in the same array. An empty list,
// as when no level was gained, counts as 0.
uint32_t UiMenuStateRoundHighlights::UnlockCount() const {
  return unlockList_.empty() ? 0 : static_cast<uint32_t>(unlockList_.front().GetNumber());
}

bool UiMenuStateRoundHighlights::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  unlockDelay = kUnlockDelaySeconds;
  // Has to come before BuildUnlockList, which counts the images it asks for here; a later reset
  // would show the unlocks without waiting for them.
  pendingImages = 0;
  unlocksShown = false;
  SendAccoladesAndAchievements();
  BuildUnlockList();
  clock_.Bind(*this);
  navItemCount = GetNumNavItems();
  ReadItemAccess();
  SetSelectedIndex(kFirstItem);
  SetHighlight(kFirstItem, 0);
  if (Manager() != nullptr) Manager()->LockTransitionInput(kEntryInputLockSeconds);
  lingerMovieOnExit = false;
  return true;
}

// Expects the leading count in unlockList_ already, as BuildUnlockList puts it there, and raises
// it in place. A refused offer leaves the list as it was.
bool UiMenuStateRoundHighlights::Offer(int32_t level, int32_t prestige, const RoundUnlockOffer& offer) {
  if (offer.kind != RoundUnlockOffer::kLevelKind || offer.requiredValue != level) return false;
  if (offer.prestigeFlag && prestige > 0) return false;  // any prestige has unlocked it already
  // Loadout slots share one text, so slots gained at several levels end up as a single entry.
  const char* name = offer.isLoadoutSlot ? LocalText(*this, round_highlights::kLoadoutSlotKey) : offer.name;
  if (name == nullptr) return false;
  // Names stand at 1, 4, 7 and so on: two unlocks make 7 values, with names at 1 and 4.
  for (size_t i = 1; i < unlockList_.size(); i += round_highlights::kValuesPerUnlock)
    if (unlockList_[i].GetString() == name) return false;  // the same text is listed once
  unlockList_.insert(unlockList_.end(),
                     {flashkit::Value(name), PanelNumber(offer.value), flashkit::Value(offer.isLoadoutSlot)});
  unlockList_.front() = PanelNumber(static_cast<int32_t>(UnlockCount() + 1));
  // The name's address travels with the request and comes back in OnImageArrived to find the
  // entry, so the text has to stay in place until then.
  if (offer.imageName != nullptr && images_.Request(offer.imageName, reinterpret_cast<uintptr_t>(name)))
    ++pendingImages;
  return true;
}

void UiMenuStateRoundHighlights::BuildUnlockList() {
  unlockList_.clear();
  LocalMatchPerformance local;
  if (!GetUiMatchServices().LocalPerformance(&local)) return;
  // From level 4 to 6, the unlocks of 5 and 6 are offered. A start level above the present one
  // counts as no gain.
  const int32_t oldLevel = std::min(local.levelAtStart, local.level);
  if (oldLevel >= local.level) return;
  CallPanel("ShowLevelUp", {PanelNumber(local.level)});
  // From here on the list is not empty, so even a level without unlocks is sent, with a count of
  // 0.
  unlockList_.push_back(PanelNumber(0));
  UiRoundUnlocks& unlocks = GetUiRoundUnlocks();
  // The offers are walked to their end for each level, so the list runs by level first and by
  // offer order within one.
  for (int32_t level = oldLevel + 1; level <= local.level; ++level) {
    RoundUnlockOffer offer;
    for (uint32_t i = 0; unlocks.OfferAt(i, &offer); ++i) Offer(level, local.prestige, offer);
  }
  CallPanel("SetUnlockCount", {PanelNumber(static_cast<int32_t>(UnlockCount()))});
}

void UiMenuStateRoundHighlights::ShowUnlocksWhenReady() {
  if (unlocksShown || pendingImages > 0 || unlockDelay > 0.0f || unlockList_.empty()) return;
  unlocksShown = true;
  Invoke("ShowUnlocks", nullptr, unlockList_.data(), static_cast<uint32_t>(unlockList_.size()));
}

void UiMenuStateRoundHighlights::OnImageArrived(const MenuImageData&, uint32_t textureId, uintptr_t receiverWord) {
  const auto* name = reinterpret_cast<const char*>(receiverWord);
  // The value after the name gives way to the texture id, and the bound on i + 1 keeps that write
  // inside the list. If no name fits, the pending count stays as it is.
  for (size_t i = 1; i + 1 < unlockList_.size(); i += round_highlights::kValuesPerUnlock) {
    if (unlockList_[i].GetString() != name) continue;
    unlockList_[i + 1] = flashkit::Value(static_cast<double>(textureId));
    pendingImages = std::max(0, pendingImages - 1);
    break;
  }
  ShowUnlocksWhenReady();
}

void UiMenuStateRoundHighlights::OnImageReleased(const MenuImageData&, uintptr_t) {}

void UiMenuStateRoundHighlights::Update(float seconds) {
  UiMenuStateGeneric::Update(seconds);
  if (unlockDelay > 0.0f) unlockDelay -= seconds;
  ShowUnlocksWhenReady();
  clock_.Update();
  clock_.ExpireIfDue();
  if (Manager() == nullptr) return;
  const int32_t previous = Manager()->PreviousId();
  if (previous != kMenuStateScoreResults && previous != kMenuStateScoreResultsIndividual) return;
  // The results screen keeps the flags for the stop and the fade, so neither is repeated after
  // going back. It gets `*this` so that the fade goes to the panel now on view.
  if (auto* results = dynamic_cast<UiMenuStateResults*>(Manager()->GetState(previous))) results->StepRoundEnd(*this);
}

void UiMenuStateRoundHighlights::ReadItemAccess() {
  MenuNavItem items[kMaxNavItems];
  // The array has room for kMaxNavItems, so a larger count is cut to that and a negative one
  // becomes 0.
  const int32_t count = std::clamp(navItemCount, 0, kMaxNavItems);
  for (int32_t i = 0; i < count; ++i) {
    items[i] = NavItem(i);
    items[i].index = i;
    const flashkit::Value accessible = CallPanel("GetNavItemIsAccessible", {PanelNumber(i)});
    if (accessible.IsBoolean()) items[i].accessible = accessible.GetBool();
  }
  // The items keep their positions, and the screen its way of moving between them.
  const bool grid = gridNavigation;
  // gridNavigation is saved before this call and put back after it, so that setting the items
  // cannot change how the screen navigates.
  SetNavItems(items, count);
  gridNavigation = grid;
}

void UiMenuStateRoundHighlights::NavigateSkippingDisabled(int32_t code, bool repeat) {
  const int32_t before = selectedIndex;
  NavigateVertical(code, repeat);
  // If down from item 1 lands on a disabled item 2, one more step leads to item 3. There is no
  // third step, so a second disabled item in a row is not skipped.
  if (selectedIndex != before && !IsNavItemAccessible(selectedIndex) && Navigate(code, repeat))
    SetHighlight(selectedIndex, 0);
}

void UiMenuStateRoundHighlights::OnButtonDown(int32_t code, int32_t value) {
  if (code == kMenuCodeBack) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
    return;
  }
  if (round_highlights::IsVertical(code)) {
    NavigateSkippingDisabled(code, false);
    return;
  }
  UiMenuStateGeneric::OnButtonDown(code, value);
}

void UiMenuStateRoundHighlights::OnButtonRepeat(int32_t code, int32_t value) {
  if (round_highlights::IsVertical(code)) {
    NavigateSkippingDisabled(code, true);
    return;
  }
  UiMenuStateGeneric::OnButtonRepeat(code, value);
}

void UiMenuStateRoundHighlights::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
    return;
  }
  UiMenuStateGeneric::OnMouseEvent(kind, index, target);
}

void UiMenuStateRoundHighlights::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    PlayMenuSound(kMenuSoundMove);
    CallPanel("SetLegendSelection", {PanelNumber(index)});
    return;
  }
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateRoundHighlights::ReleasePanelValues() {
  clock_.Release();
  UiMenuStateGeneric::ReleasePanelValues();
}

bool UiMenuStateRoundHighlights::OnExit(int32_t from, int32_t to) {
  // The answer is kept and returned last, so the clock, the list and the images are let go even
  // when it is false.
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  clock_.Release();
  unlockList_.clear();
  images_.ReleaseAll();
  return left;
}

}  // namespace zyn
