/*
 * Presents one progression item with its texts and a looping set of pictures, and can offer it for
 * purchase. The item is chosen before entry, by table index through ShowItem or by a pair of keys
 * through SetSelection; OnEnter then has SetContent look it up, fill the panel and request the
 * pictures. The entry pointer is the shared switch: while it is null, Update, Purchase and the
 * image callbacks do nothing. OnExit clears it together with the index choice, so ShowItem has to
 * be called again before another entry by index.
 */
#include "game/ui/menus/extras/UiMenuStateTutorialSkills.h"

#include <cstring>

#include "engine/file/LocalizedText.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiSkillScreenServices.h"

namespace zyn {
namespace {

constexpr const char* kSkillButtonGrid = "ButtonGrid";
constexpr double kSkillPictureGroup = 0.0;
constexpr int32_t kNoLegendSelection = -1;
constexpr int32_t kNoSkillKey = 0;
constexpr int32_t kNoSkillSecondKey = -1;
constexpr int32_t kLargestSkillEntryIndex = 0xFFFF;

}  // namespace

UiMenuStateTutorialSkills::~UiMenuStateTutorialSkills() {
  entry = nullptr;  // the requests' last releases need not reach the panel
  requests_.reset();
}

void UiMenuStateTutorialSkills::SetSelection(int32_t selectionKey, int32_t selectionSecondKey) {
  key = selectionKey;
  secondKey = selectionSecondKey;
}

void UiMenuStateTutorialSkills::ShowItem(int32_t tableIndex) {
  index = tableIndex;
  // An index with no item behind it leaves byIndex false, and SetContent then searches by the keys
  // instead.
  byIndex = ProgressionData::Current().GetItem(tableIndex) != nullptr;
  menuType = kItemMenuType;
  lockStatus = 0;
}

void UiMenuStateTutorialSkills::SetContent() {
  // Cleared before the old requests go, so that PicturePosition returns -1 and a late release
  // cannot clear a picture slot of the new content.
  entry = nullptr;
  entryIndex = -1;
  requests_.reset();  // the images of an earlier content go first
  const ProgressionData& data = ProgressionData::Current();
  int32_t at = -1;
  if (byIndex) {
    at = index;
  } else if (data.GetItemCount() > 0) {
    at = 0;  // the first item when none matches
    for (uint32_t i = 0; i < data.GetItemCount(); ++i) {
      const ProgressionTrait* item = data.GetItem(static_cast<int32_t>(i));
      // The first item matching both keys wins. If none matches, item 0 is shown; only an empty
      // table leaves the index at -1.
      if (item->category == key && item->tier == secondKey) {
        at = static_cast<int32_t>(i);
        break;
      }
    }
  }
  entry = data.GetItem(at);
  if (entry == nullptr) return;
  // An item beyond the limit is still displayed but cannot be bought: index 65536 is stored as -1,
  // which Purchase refuses.
  entryIndex = at <= kLargestSkillEntryIndex ? at : -1;
  requests_ = std::make_unique<MenuImageRequests>(*this);
  CallPanel("SetGalleryContent", {flashkit::Value(GetLocalizedStringByKey(entry->titleText)),
                                  flashkit::Value(GetLocalizedStringByKey(entry->descriptionText)),
                                  flashkit::Value(static_cast<double>(entry->pictureCount))});
  // Requests come last, so that an arriving picture finds the entry set and the panel already told
  // how many pictures to expect.
  for (uint32_t p = 0; p < entry->pictureCount; ++p) requests_->Request(entry->pictures.Get()[p].image.Get(), 0);
}

bool UiMenuStateTutorialSkills::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  SetContent();
  pictureIndex = 0;
  timer = entry != nullptr ? entry->pictureInterval : 0.0f;
  // The screen still opens when there is no item; it merely stays without content.
  if (entry == nullptr) return true;
  CallPanel("SetMenuType", {flashkit::Value(static_cast<double>(menuType))});
  CallPanel("SetMenuSkillLockedStatus", {flashkit::Value(static_cast<double>(lockStatus))});
  canPurchase = lockStatus == kPurchasable;
  GetUiSkillScreenServices().SetSkillsScreenClosed(false);
  return true;
}

void UiMenuStateTutorialSkills::Update(float seconds) {
  UiMenuStateGeneric::Update(seconds);
  if (entry == nullptr) return;
  timer -= seconds;
  if (timer > 0.0f) return;
  // Adding the interval, rather than assigning it, carries the overshoot on. With an interval of 3
  // s, 0.1 s left and a step of 0.25 s, the timer goes to -0.15 and then 2.85, so the pace does
  // not drift.
  timer += entry->pictureInterval;
  if (entry->pictureCount == 0) return;
  // Wraps to the first picture: with three, 2 is followed by 0. The zero test above keeps the
  // remainder defined.
  pictureIndex = (pictureIndex + 1) % static_cast<int32_t>(entry->pictureCount);
  CallPanel("ShowImage", {flashkit::Value(static_cast<double>(pictureIndex))});
}

void UiMenuStateTutorialSkills::Purchase() {
  // A skill is bought once: after a purchase the button no longer buys.
  if (entry == nullptr || lockStatus != kPurchasable || !canPurchase || entryIndex < 0 || secondKey == kNoSkillSecondKey ||
      key == kNoSkillKey || byIndex)
    return;
  UiSkillScreenServices& services = GetUiSkillScreenServices();
  if (!services.HasLocalPlayer()) return;
  PlayMenuSound(kMenuSoundMove);
  CallPanel("SkillWasPurchased");
  // lockStatus stays as it was, so this flag is what stops a second press. It also keeps the
  // purchase button from being highlighted again.
  canPurchase = false;
  // Both keys are sent one lower than they are stored: key 3 with second key 2 is reported as 2
  // and 1.
  services.TellSkillPurchased(key - 1, secondKey - 1);
}

void UiMenuStateTutorialSkills::Close() {
  PlayMenuSound(kMenuSoundBack);
  if (Manager() == nullptr) return;
  // Back leaves the whole stack of menu states, not just this screen.
  Manager()->RequestExitAll();
  Manager()->ExitAllStates();
}

void UiMenuStateTutorialSkills::OnButtonDown(int32_t code, int32_t value) {
  if (code == kMenuCodeSelect) {
    Purchase();
  } else if (code == kMenuCodeBack) {
    Close();
  } else {
    UiMenuStateGeneric::OnButtonDown(code, value);
  }
}

void UiMenuStateTutorialSkills::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  // Only the grid's purchase and close buttons act here; any other index on the grid is dropped
  // without reaching the generic handler.
  if (!IsPanelTarget(target, kSkillButtonGrid)) {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  } else if (index == kPurchaseButton) {
    Purchase();
  } else if (index == kCloseButton) {
    Close();
  }
}

void UiMenuStateTutorialSkills::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (!IsPanelTarget(target, kSkillButtonGrid)) {
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
    return;
  }
  // Close can always be highlighted, purchase only while it would still buy.
  if (index != kCloseButton && !(index == kPurchaseButton && canPurchase)) return;
  PlayMenuSound(kMenuSoundMove);
  CallPanel("SetLegendSelection", {flashkit::Value(static_cast<double>(index))});
}

void UiMenuStateTutorialSkills::OnMouseRollOut(int32_t /*kind*/, int32_t /*index*/, const char* target) {
  if (!IsPanelTarget(target, kSkillButtonGrid)) return;
  PlayMenuSound(kMenuSoundMove);
  CallPanel("SetLegendSelection", {flashkit::Value(static_cast<double>(kNoLegendSelection))});
}

int32_t UiMenuStateTutorialSkills::PicturePosition(const MenuImageData& data) const {
  if (entry == nullptr) return -1;
  // Every picture of a presentation has the same kind: its name tells which one arrived.
  for (uint32_t p = 0; p < entry->pictureCount; ++p)
    if (std::strcmp(entry->pictures.Get()[p].image.Get(), data.name) == 0) return static_cast<int32_t>(p);
  return -1;
}

void UiMenuStateTutorialSkills::OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t) {
  const int32_t position = PicturePosition(data);
  if (position < 0) return;
  CallPanel("onImageLoadedResourceLoaded", {flashkit::Value(kSkillPictureGroup), flashkit::Value(static_cast<double>(position)),
                                            flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateTutorialSkills::OnImageReleased(const MenuImageData& data, uintptr_t) {
  const int32_t position = PicturePosition(data);
  if (position < 0) return;
  CallPanel("onImageLoadedResourceReleased",
            {flashkit::Value(kSkillPictureGroup), flashkit::Value(static_cast<double>(position))});
}

bool UiMenuStateTutorialSkills::OnExit(int32_t from, int32_t to) {
  GetUiSkillScreenServices().SetSkillsScreenClosed(true);
  // Released while entry is still set, so PicturePosition can find each picture and the panel is
  // told to let go of it. Clearing entry first would silence those calls, as the destructor does
  // deliberately.
  if (requests_ != nullptr) requests_->ReleaseAll();
  requests_.reset();
  entry = nullptr;  // the data may be reloaded before the next entry
  byIndex = false;
  canPurchase = false;
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
