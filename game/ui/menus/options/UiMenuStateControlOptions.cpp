/*
 * Runs an option list in which left and right presses step the profile's difficulty. No copy of
 * the difficulty is kept here: HandleRow reads it from the current profile, writes it back and
 * repaints the row. Input passes through the parent class first, and HandleRow then works on the
 * row that selectedIndex names at that point. Entering hides the local player's HUD and leaving
 * shows it again.
 */
#include "game/ui/menus/options/UiMenuStateControlOptions.h"

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr int32_t kControlsDifficultyRow = 0;
constexpr int32_t kControlsFirstRow = 1;
constexpr int32_t kControlsEasiest = 0;
constexpr int32_t kControlsHardest = 2;
constexpr int32_t kControlsDefaultDifficulty = 1;
// The neighbouring option tabs.
constexpr int32_t kControlsTabLeft = 296;
constexpr int32_t kControlsTabRight = 297;
constexpr int32_t kThirdOptionsTab = 13;
constexpr int32_t kDisplayOptionsTab = 12;

bool ControlsInNetworkGame() { return GetUiMatchServices().IsNetworkGame(); }
Player* ControlsLocalPlayer() { return GetPlayerList().GetLocalPlayer(0); }
// Without a current profile the middle difficulty, 1, is shown.
int32_t ControlsProfileDifficulty() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetDifficulty() : kControlsDefaultDifficulty;
}

}  // namespace

bool UiMenuStateControlOptions::OnEnter(int32_t from, int32_t to) {
  // A refused entry returns before the HUD is hidden, so nothing has to be undone.
  if (!EnterWithInputDelay(from, to)) return false;
  SetPlayerHudHidden(ControlsLocalPlayer(), true);
  if (selectedIndex != kControlsDifficultyRow || !ControlsInNetworkGame()) {
    CallPanel("SetDifficultyVisible", {flashkit::Value(true)});
    UpdateOption(ControlsProfileDifficulty());
    return true;
  }
  // The difficulty is the host's in a network game. The further rows' values are the
  // panel's own, so the moved selection sends none.
  SetSelectedIndex(kControlsFirstRow);
  SetHighlight(kControlsFirstRow, 0);
  CallPanel("SetDifficultyVisible", {flashkit::Value(false)});
  return true;
}

void UiMenuStateControlOptions::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateOptionsParent::OnButtonDown(code, value);
  switch (code) {
    case kMenuCodeBack: OptionsBack(); return;
    case kMenuCodeUp:
    case kMenuCodeDown:
    case kMenuCodeLeft:
    case kMenuCodeRight:
    case kMenuCodeSelect: HandleRow(code); return;
    case kControlsTabLeft:
    case kControlsTabRight:
      if (Manager() != nullptr) Manager()->ReplaceTopState(code == kControlsTabLeft ? kThirdOptionsTab : kDisplayOptionsTab, 0.0f);
      return;
    default: return;
  }
}

void UiMenuStateControlOptions::OnButtonRepeat(int32_t code, int32_t value) {
  UiMenuStateOptionsParent::OnButtonRepeat(code, value);
  const bool vertical = code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat;
  const bool sideways = code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat;
  // Held sideways input reaches HandleRow only on row 1, and the difficulty steps only on the
  // press codes, so holding left or right never runs through the difficulties.
  if (vertical || (sideways && selectedIndex == kControlsFirstRow)) HandleRow(code);
}

void UiMenuStateControlOptions::HandleRow(int32_t code) {
  // Tested after the parent has seen the input. If the selection stands on the difficulty row in a
  // network game, up carries on to the last row and down to row 1, and the checks below use the
  // corrected row.
  const bool skipsDifficulty = selectedIndex == kControlsDifficultyRow && ControlsInNetworkGame();
  if (skipsDifficulty && (code == kMenuCodeUp || code == kMenuCodeUpRepeat)) {
    SetSelectedIndex(navItemCount - 1);
    SetHighlight(selectedIndex, 0);
  } else if (skipsDifficulty && (code == kMenuCodeDown || code == kMenuCodeDownRepeat)) {
    SetSelectedIndex(kControlsFirstRow);
    SetHighlight(selectedIndex, 0);
  }
  int32_t difficulty = ControlsProfileDifficulty();
  if (selectedIndex == kControlsDifficultyRow) {
    // The ends do not wrap: at 2 a right press changes nothing and plays no sound, while a left
    // press gives 1.
    if (code == kMenuCodeRight && difficulty < kControlsHardest) {
      ++difficulty;
      PlayMenuSound(kMenuSoundSlider);
    } else if (code == kMenuCodeLeft && difficulty > kControlsEasiest) {
      --difficulty;
      PlayMenuSound(kMenuSoundSlider);
    }
  }
  // Runs for vertical moves too, where it stores the value just read. With no profile nothing is
  // stored and the default is shown.
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetDifficulty(difficulty);
  UpdateOption(difficulty);
}

bool UiMenuStateControlOptions::OnExit(int32_t from, int32_t to) {
  // The HUD comes back whatever the parent answers; its answer is only passed on.
  const bool left = OptionsExit(from, to);
  SetPlayerHudHidden(ControlsLocalPlayer(), false);
  return left;
}

void UiMenuStateControlOptions::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  OptionListMouseEvent(kind, index, target);
}

void UiMenuStateControlOptions::PlayMenuSound(int32_t kind) { PlayOptionListSound(kind); }

}  // namespace zyn
