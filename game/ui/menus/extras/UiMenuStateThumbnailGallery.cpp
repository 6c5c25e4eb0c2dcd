/*
 * Shows groups of unlockable items as rows and keeps, for each row, which item is current. Fill
 * copies the groups into rows and sends their texts to the panel, while QueueThumbnails requests
 * the pictures, which come back through ShowThumbnail. Buttons, repeats and mouse events change
 * either the selected row or its current item, and UpdateRow then brings the panel up to date.
 * Accept passes an unlocked item to the subclass through OpenItem before it pushes the next
 * screen. Rows and thumbnails are kept while that screen is open, so entering and leaving both
 * compare the other state with acceptState.
 */
#include "game/ui/menus/extras/UiMenuStateThumbnailGallery.h"

#include <algorithm>

#include "engine/file/LocalizedText.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"

namespace zyn {
namespace {

constexpr const char* kGalleryGridTarget = "ButtonGrid";
constexpr const char* kGalleryLabelTarget = "MenuLabel";
constexpr const char* kGalleryIndicatorTarget = "GalleryAccessIndicator";
constexpr int32_t kGalleryViewButton = 0;
constexpr double kNoGridButton = -1.0;
// The global sound record's word the galleries play for a move.
constexpr uint32_t kGalleryMoveSoundWord = 0;

flashkit::Value Number(double n) { return flashkit::Value(n); }

}  // namespace

UiMenuStateThumbnailGallery::UiMenuStateThumbnailGallery(int32_t id, int32_t movieNumber, const char* panelClip,
                                                         const GalleryDesign& design)
    : UiMenuStateGeneric(id, movieNumber, panelClip), design_(design) {}

UiMenuStateThumbnailGallery::~UiMenuStateThumbnailGallery() {
  // The flag makes DropThumbnail return before it touches the panel. The stop has to happen in
  // this destructor: once it has finished, virtual calls no longer reach this class's overrides.
  goingAway_ = true;
  StopThumbnails();  // while this screen still answers the releases
}

const GalleryItem* UiMenuStateThumbnailGallery::ItemAt(int32_t group, int32_t item) const {
  // Negative or too large numbers and absent groups all give null, so callers can pass a selection
  // without checking it first.
  const GalleryGroup* row = group >= 0 ? GetUiExtrasServices().GalleryGroupAt(design_.gallery, static_cast<uint32_t>(group)) : nullptr;
  return row != nullptr && item >= 0 && static_cast<size_t>(item) < row->items.size() ? &row->items[static_cast<size_t>(item)]
                                                                                      : nullptr;
}

bool UiMenuStateThumbnailGallery::Unlocked(const GalleryItem* item) const {
  // A null item counts as locked, which lets UpdateRow and Accept pass on the result of ItemAt
  // directly.
  return item != nullptr && GetUiExtrasServices().IsUnlocked(item->unlockNumber);
}

void UiMenuStateThumbnailGallery::Fill() {
  UiExtrasServices& extras = GetUiExtrasServices();
  const uint32_t groups = extras.GalleryGroupCount(design_.gallery);
  rows.clear();
  for (uint32_t g = 0; g < groups; ++g) {
    const GalleryGroup* group = extras.GalleryGroupAt(design_.gallery, g);
    const auto count = static_cast<uint32_t>(group != nullptr ? group->items.size() : 0);
    // An absent group still gets a row, with count 0, so that a row's index stays equal to its
    // group number.
    rows.push_back({count, 0});
    CallPanel("InitGalleryGroup", {Number(g), flashkit::Value(GetLocalizedStringByKey(group != nullptr ? group->titleText : 0)),
                                   flashkit::Value(g + 1 == groups)});
    // The last argument of the group call above marks the final group: with three groups only g =
    // 2 sends true.
    for (uint32_t i = 0; i < count; ++i) {
      const GalleryItem& item = group->items[i];
      CallPanel(design_.itemCall,
                {Number(g), Number(i), flashkit::Value(GetLocalizedStringByKey(item.textIds[0])),
                 flashkit::Value(GetLocalizedStringByKey(item.textIds[1])),
                 flashkit::Value(GetLocalizedStringByKey(item.textIds[2])), flashkit::Value(Unlocked(&item))});
    }
  }
  // The generic up and down selection runs over rows, not items, so the count is the number of
  // groups.
  navItemCount = static_cast<int32_t>(groups);
}

void UiMenuStateThumbnailGallery::QueueThumbnails() {
  UiExtrasServices& extras = GetUiExtrasServices();
  for (uint32_t g = 0; g < extras.GalleryGroupCount(design_.gallery); ++g) {
    const GalleryGroup* group = extras.GalleryGroupAt(design_.gallery, g);
    for (uint32_t i = 0; group != nullptr && i < group->items.size(); ++i) {
      const GalleryItem& item = group->items[i];
      const auto set = [](const char* name) { return name != nullptr && name[0] != '\0'; };
      // An item without an unlocked picture is skipped. Where the design asks for both, one with
      // only the unlocked picture is skipped too, even if the profile has it unlocked.
      if (!set(item.unlockedThumbnail) || (design_.bothThumbnails && !set(item.lockedThumbnail))) continue;
      RequestThumbnail(Unlocked(&item) ? item.unlockedThumbnail : item.lockedThumbnail, g, i);
    }
  }
}

void UiMenuStateThumbnailGallery::ShowThumbnail(uint32_t group, uint32_t item, uint32_t textureId) {
  if (goingAway_ || ActiveMovie() == nullptr) return;  // the player left before the image came
  CallPanelByPath("onImageLoadedResourceLoaded", {Number(group), Number(item), Number(textureId)});
}

void UiMenuStateThumbnailGallery::DropThumbnail(uint32_t group, uint32_t item) {
  if (goingAway_ || ActiveMovie() == nullptr) return;
  CallPanelByPath("onImageLoadedResourceReleased", {Number(group), Number(item)});
}

void UiMenuStateThumbnailGallery::UpdateRow(int32_t group) {
  // SetHighlight forwards whatever index it is given, so an index outside the rows, or an empty
  // gallery, ends here without a panel call.
  if (group < 0 || static_cast<size_t>(group) >= rows.size()) return;
  const int32_t current = rows[static_cast<size_t>(group)].current;
  CallPanel("UpdateGallery", {Number(group), Number(current)});
  // The view button follows the current item's lock, so this has to run after each change of row
  // or item.
  CallPanel("SetGridButtonEnabled", {Number(kGalleryViewButton), flashkit::Value(Unlocked(ItemAt(group, current)))});
}

bool UiMenuStateThumbnailGallery::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // On the way back from the opened screen the rows are left alone, so each row still shows the
  // item the player had reached. Refilling would set them all to item 0.
  if (from != design_.acceptState) {
    StartThumbnails();
    if (Manager() != nullptr) Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
    Fill();
    OnRowsFilled();
  }
  UpdateRow(selectedIndex);
  BuildNavGrid();
  SetHighlight(selectedIndex, 0);
  // Without a manager there is no host to translate the text, so the key itself serves as the
  // caption.
  const char* caption = Manager() != nullptr ? Manager()->Host().LocalizeString("CharacterProfile_View") : "CharacterProfile_View";
  CallPanel("SetGridButtonCaption", {Number(kGalleryViewButton), flashkit::Value(caption)});
  return true;
}

void UiMenuStateThumbnailGallery::SetHighlight(int32_t index, int32_t direction) {
  UiMenuStateGeneric::SetHighlight(index, direction);
  UpdateRow(index);
}

void UiMenuStateThumbnailGallery::StepItem(int32_t step) {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return;
  Row& row = rows[static_cast<size_t>(selectedIndex)];
  // An empty row has nothing to step to, and the remainder below would divide by zero.
  if (row.count == 0) return;
  const auto count = static_cast<int32_t>(row.count);
  // Wraps at both ends. The extra addition is needed because the remainder of a negative number is
  // negative in C++: with 5 items, stepping -1 from 0 gives -1, then 4, while stepping +1 from 4
  // gives 0.
  row.current = ((row.current + step) % count + count) % count;
  UpdateRow(selectedIndex);
  PlayMenuSound(kMenuSoundOption);
  if (Manager() != nullptr) Manager()->LockTransitionInput(kItemStepLockSeconds);
  OnItemMoved(step, false);
}

void UiMenuStateThumbnailGallery::Accept() {
  if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return;
  const GalleryItem* item = ItemAt(selectedIndex, rows[static_cast<size_t>(selectedIndex)].current);
  // OpenItem is tested last on purpose: it hands the item over, so it must not run for a locked
  // item or when no manager can push the screen.
  if (!Unlocked(item) || Manager() == nullptr || !OpenItem(*item)) return;
  Manager()->PushState(design_.acceptState, 0.0f);
  PlayMenuSound(kMenuSoundSelect);
  CallPanel("SetSelectedGridButton", {Number(kNoGridButton)});
}

void UiMenuStateThumbnailGallery::OnButtonDown(int32_t code, int32_t value) {
  // Codes that return inside the switch never reach the generic handler. Up and down fall through
  // to it, because it moves the row selection.
  switch (code) {
    case kMenuCodeLeft: StepItem(-1); return;
    case kMenuCodeRight: StepItem(1); return;
    case kMenuCodeSelect: Accept(); return;
    case kMenuCodeBack:
      if (Manager() == nullptr) return;
      Manager()->PopState(true, 0.0f);
      Manager()->LockTransitionInput(kExtrasTransitionLockSeconds);
      return;
    case kMenuCodePreviousPage:
    case kMenuCodeNextPage:
      if (Manager() != nullptr)
        Manager()->ReplaceTopState(code == kMenuCodePreviousPage ? design_.previousPage : design_.nextPage, 0.0f);
      return;
    default: break;
  }
  UiMenuStateGeneric::OnButtonDown(code, value);
  const bool rowMove = code == kMenuCodeUp || code == kMenuCodeDown;
  if (rowMove && design_.lockAfterRowMove && Manager() != nullptr) Manager()->LockTransitionInput(kItemStepLockSeconds);
  // Called for each up or down press without comparing the selection before and after, so an
  // override must cope with an unchanged row.
  if (rowMove) OnRowChanged();
}

void UiMenuStateThumbnailGallery::OnButtonRepeat(int32_t code, int32_t value) {
  if (code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat) {
    StepItem(code == kMenuCodeLeftRepeat ? -1 : 1);
    return;
  }
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat) OnRowChanged();
}

void UiMenuStateThumbnailGallery::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kGalleryIndicatorTarget)) {
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.size()) return;
    Row& row = rows[static_cast<size_t>(selectedIndex)];
    if (row.count == 0) return;
    // A click names the item directly. With 4 items, index 9 becomes 3 and -2 becomes 0. The count
    // test above is also a precondition: std::clamp is undefined when its upper bound is below the
    // lower one.
    row.current = std::clamp(index, 0, static_cast<int32_t>(row.count) - 1);
    UpdateRow(selectedIndex);
    PlayMenuSound(kMenuSoundMove);
    // A click has no direction, so the step is 0 and the flag tells overrides to read the row's
    // current item instead.
    OnItemMoved(0, true);
  } else if (IsPanelTarget(target, kGalleryLabelTarget)) {
    // The back label is recognised by kind, not index, so it is tested before the index is checked
    // against the rows.
    if (kind == kBackLabelCode) {
      OnButtonDown(kMenuCodeBack, 0);
      return;
    }
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
    // Must be read before SetSelectedIndex, which would make the two equal. Clicking the selected
    // label again still highlights and sounds, but does not report a row change.
    const bool changed = index != selectedIndex;
    SetSelectedIndex(index);
    SetHighlight(index, 0);
    PlayMenuSound(kMenuSoundMove);
    if (changed) OnRowChanged();
  } else if (IsPanelTarget(target, kGalleryGridTarget)) {
    if (index == kGalleryViewButton) Accept();
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateThumbnailGallery::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, kGalleryLabelTarget)) {
    CallPanel("HighlightItem", {Number(index)});
  } else if (IsPanelTarget(target, kGalleryGridTarget)) {
    PlayMenuSound(kMenuSoundMove);
    CallPanel("SetSelectedGridButton", {Number(index)});
  } else {
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
  }
}

void UiMenuStateThumbnailGallery::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  // The same -1 clears the highlight for labels and grid buttons alike.
  if (IsPanelTarget(target, kGalleryLabelTarget)) CallPanel("HighlightItem", {Number(kNoGridButton)});
  if (IsPanelTarget(target, kGalleryGridTarget)) CallPanel("SetSelectedGridButton", {Number(kNoGridButton)});
}

void UiMenuStateThumbnailGallery::PlayMenuSound(int32_t kind) {
  // Replaces only the move sound, and only for designs that ask for it; other kinds keep the
  // generic sound.
  if (kind == kMenuSoundMove && design_.globalMoveSound) {
    PlayGlobalSound(kGalleryMoveSoundWord);
    return;
  }
  UiMenuStateGeneric::PlayMenuSound(kind);
}

bool UiMenuStateThumbnailGallery::OnExit(int32_t from, int32_t to) {
  // Coming back from the screen Accept opens neither refills nor reloads: the thumbnails stay.
  if (to != design_.acceptState) StopThumbnails();
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
