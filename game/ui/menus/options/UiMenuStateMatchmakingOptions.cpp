/*
 * Lets the player choose map packs by reading and writing content flags of the current profile,
 * with one more row that sums them up and sets them together. OnEnter sends the rows to the panel
 * and picks the first usable one. ChangeRow writes the flags and then has UpdateAllPacksRow work
 * out allPacksState again from the profile. The profile stores exclusions, so a set flag is shown
 * as 0 and a clear one as 1. Mouse presses on the arrows and the back label become the same button
 * codes as the keys.
 */
#include "game/ui/menus/options/UiMenuStateMatchmakingOptions.h"

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {
namespace {

// Pack row r (1-4) is the profile's content flag r + 2 and the downloadable pack r + 3.
constexpr int32_t kPackFlagOffset = 2;
// Row 1 is therefore flag 3 and pack 4, and row 4 is flag 6 and pack 7.
constexpr int32_t kPackNumberOffset = 3;
constexpr uint32_t kMatchmakingFeatureMask = 1;
constexpr float kPackLockSeconds = 0.3f;
// A press on the back label, and the arrows of a row.
constexpr int32_t kBackLabelIndex = 5;
constexpr int32_t kLeftArrowIndex = 0;

uint32_t PackFlag(int32_t row) { return static_cast<uint32_t>(row + kPackFlagOffset); }

}  // namespace

bool UiMenuStateMatchmakingOptions::IsPackRowAvailable(int32_t row) {
  return GetUiOnlineServices().IsPackAvailable(static_cast<uint32_t>(row + kPackNumberOffset), kMatchmakingFeatureMask);
}

// Without a current profile nothing can exclude a pack, so it counts as included.
bool UiMenuStateMatchmakingOptions::IsPackRowIncluded(int32_t row) {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile == nullptr || !profile->TestContentFlag(PackFlag(row));
}

void UiMenuStateMatchmakingOptions::SendPackInfo(int32_t row, bool available, int32_t value) {
  CallPanel("SetPackInfo", {PanelNumber(row), flashkit::Value(available), PanelNumber(value)});
}

void UiMenuStateMatchmakingOptions::EnableRow(int32_t row, bool on) { CallPanel(on ? "OnEnable" : "OnDisable", {PanelNumber(row)}); }

bool UiMenuStateMatchmakingOptions::OnEnter(int32_t from, int32_t to) {
  if (!EnterWithInputDelay(from, to)) return false;
  anyPackAvailable = false;
  for (int32_t row = 1; row <= kPackCount; ++row) {
    const bool available = IsPackRowAvailable(row);
    SendPackInfo(row, available, IsPackRowIncluded(row) ? 1 : 0);
    EnableRow(row, available);
    // Only the first available row takes the selection: with packs 2 and 4 there, row 2 is
    // selected.
    if (available && !anyPackAvailable) {
      anyPackAvailable = true;
      SetSelectedIndex(row);
    }
  }
  UpdateAllPacksRow();
  CallPanel("UpdateLayout");
  if (!anyPackAvailable) SetSelectedIndex(navItemCount - 1);
  return true;
}

void UiMenuStateMatchmakingOptions::UpdateAllPacksRow() {
  bool anyIncluded = false;
  bool anyExcluded = false;
  for (int32_t row = 1; row <= kPackCount; ++row) {
    // A pack that is not there has no say, so its flag cannot turn the summary to mixed.
    if (!IsPackRowAvailable(row)) continue;
    if (IsPackRowIncluded(row)) anyIncluded = true;
    else anyExcluded = true;
  }
  const bool any = anyIncluded || anyExcluded;
  // Two packs included and one excluded give 2, and all included give 1. With no pack available
  // both flags stay false and the state is 0, on a disabled row.
  allPacksState = anyIncluded && anyExcluded ? kMixed : anyIncluded ? kAllIncluded : kAllExcluded;
  SendPackInfo(kAllPacksRow, any, allPacksState);
  EnableRow(kAllPacksRow, any);
}

void UiMenuStateMatchmakingOptions::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack: OptionsBack(); return;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      // Left and right do nothing on the last row, back, or when there is no pack to change.
      if (anyPackAvailable && selectedIndex != navItemCount - 1) ChangeRow(code);
      return;
    default: UiMenuStateOptionsParent::OnButtonDown(code, value); return;
  }
}

void UiMenuStateMatchmakingOptions::ChangeRow(int32_t code) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  if (selectedIndex >= 1 && selectedIndex <= kPackCount) {
    // An unavailable pack cannot be changed.
    if (!IsPackRowAvailable(selectedIndex)) return;
    // Left and right do the same on a pack row: both flip it. The flag is the opposite of the
    // shown value, so turning an included pack off sets it.
    const bool included = !IsPackRowIncluded(selectedIndex);
    if (profile != nullptr) profile->SetContentFlag(PackFlag(selectedIndex), !included);
    // Read again instead of using the wanted value: without a profile nothing was stored, and the
    // row goes on showing 1.
    UpdateOption(IsPackRowIncluded(selectedIndex) ? 1 : 0);
  } else if (selectedIndex == kAllPacksRow) {
    // Out of mixed, right includes all available packs and left excludes them. Out of a uniform
    // state both directions switch to the other one, so 1 becomes 0 and the flag of each available
    // pack is set.
    const int32_t state = allPacksState == kMixed ? (code == kMenuCodeRight ? kAllIncluded : kAllExcluded)
                                                  : (allPacksState == kAllIncluded ? kAllExcluded : kAllIncluded);
    for (int32_t row = 1; row <= kPackCount; ++row) {
      if (!IsPackRowAvailable(row)) continue;
      if (profile != nullptr) profile->SetContentFlag(PackFlag(row), state == kAllExcluded);
      SendPackInfo(row, true, state);
    }
    UpdateOption(state);
  } else {
    return;
  }
  // Comes after the flags are written, so that flipping one of several included packs turns row 0
  // to mixed.
  UpdateAllPacksRow();
  LockInput(kPackLockSeconds);
  PlayMenuSound(kMenuSoundOption);
}

void UiMenuStateMatchmakingOptions::OnButtonRepeat(int32_t code, int32_t value) {
  // Toggles do not repeat.
  if (code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat) return;
  UiMenuStateOptionsParent::OnButtonRepeat(code, value);
}

// An arrow press acts on selectedIndex; the index passed here only tells left, 0, from right.
void UiMenuStateMatchmakingOptions::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  UiMenuStateOptionsParent::OnMouseEvent(kind, index, target);
  if (IsPanelTarget(target, "MenuLabel") && index == kBackLabelIndex) OnButtonDown(kMenuCodeBack, 0);
  else if (IsPanelTarget(target, "prevNextArrow"))
    OnButtonDown(index == kLeftArrowIndex ? kMenuCodeLeft : kMenuCodeRight, 0);
}

}  // namespace zyn
