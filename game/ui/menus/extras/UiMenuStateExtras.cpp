/*
 * Maps the hub's three items to their states and back, and switches the gallery's unit parts on
 * and off around the extras area. Entry uses the state it came from to restore the selection, then
 * activates the parts; exit deactivates them only when the next state lies outside the extras.
 */
#include "game/ui/menus/extras/UiMenuStateExtras.h"

#include "engine/world/units/UnitActivationManager.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

// The order must follow the Item enum, because ItemState indexes this table and ReturnItem returns
// the position found in it.
constexpr int32_t kItemStates[UiMenuStateExtras::kItemCount] = {kMenuStateExtrasConcepts,
                                                                 kMenuStateExtrasCharacterGallery,
                                                                 kMenuStateExtrasCredits};
constexpr int32_t kNoUnitPart = -1;
constexpr uint32_t kExtrasMoveWord = 0;
constexpr bool kExtrasSaveProfileNow = true;

// Activates or deactivates every unit part the character gallery's groups name.
void SetGalleryPartsActive(bool active) {
  UiExtrasServices& extras = GetUiExtrasServices();
  UnitActivationManager& parts = GetUnitActivationManager();
  const uint32_t groups = extras.CharacterGroupCount();
  for (uint32_t group = 0; group < groups; ++group) {
    const UiExtrasServices::UnitPart named = extras.CharacterGroupPart(group);
    // A group may name no part; it is skipped for activation and deactivation alike, so the two
    // stay matched.
    if (named.part == kNoUnitPart) continue;
    if (active)
      parts.ActivatePart(named.unit, named.part);
    else
      parts.DeactivatePart(named.unit, named.part);
  }
}

}  // namespace

int32_t UiMenuStateExtras::ItemState(int32_t item) { return item >= 0 && item < kItemCount ? kItemStates[item] : -1; }

int32_t UiMenuStateExtras::ReturnItem(int32_t from) {
  for (int32_t item = 0; item < kItemCount; ++item)
    if (kItemStates[item] == from) return item;
  return -1;
}

bool UiMenuStateExtras::IsExtrasPage(int32_t id) {
  // This is a range test, so it holds only while the extras ids stay contiguous from cinematics to
  // credits.
  return id >= kMenuStateExtrasCinematics && id <= kMenuStateExtrasCredits;
}

bool UiMenuStateExtras::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  const int32_t item = ReturnItem(from);
  // Coming back from the character gallery gives item 1, which is selected and highlighted again.
  // From a state that is no item, such as the options, the result is -1 and the generic screen's
  // selection stands.
  if (item >= 0) {
    SetSelectedIndex(item);
    SetHighlight(item, 0);
  }
  SetGalleryPartsActive(true);
  return true;
}

void UiMenuStateExtras::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  const int32_t state = ItemState(selectedIndex);
  // With no valid selection the state is -1 and only the select sound is heard.
  if (state >= 0 && Manager() != nullptr) Manager()->RequestState(state, true, false, 0.0f);
}

void UiMenuStateExtras::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  switch (code) {
    case kMenuCodeBack: Manager()->PopState(true, 0.0f); return;
    case kMenuCodeSelect: OnAccept(value); return;
    case kMenuCodePreviousPage:
    case kMenuCodeNextPage:
      // The neighbouring tab replaces the hub instead of stacking on it, so Back from there does
      // not return here.
      Manager()->ReplaceTopState(code == kMenuCodePreviousPage ? kMenuStateMainMenuMultiplayer : kMenuStateOptions, 0.0f);
      Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
      return;
    default: return;
  }
}

bool UiMenuStateExtras::OnExit(int32_t from, int32_t to) {
  // Going to the character gallery keeps the parts active and saves nothing; going to the options
  // does both the deactivation and the save.
  if (!IsExtrasPage(to)) {
    SetGalleryPartsActive(false);
    GetUiGameServices().RequestProfileSave(kExtrasSaveProfileNow);
  }
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateExtras::PlayMenuSound(int32_t kind) {
  if (kind == kMenuSoundMove) {
    PlayGlobalSound(kExtrasMoveWord);
    return;
  }
  UiMenuStateGeneric::PlayMenuSound(kind);
}

}  // namespace zyn
