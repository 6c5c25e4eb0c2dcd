/*
 * Shows accolades on three levels, category, optional subcategory and item list, and sends each
 * level to the panel as one flat array of values. Entering asks for the records, and the load
 * callback sends the categories and then selects one, which cascades down to SendItems. Buttons
 * and mouse clicks re-enter that cascade at their own level. The selections table remembers the
 * subcategory and item of each category; leaving drops the records and pictures but not that
 * table, so a later visit resumes where the player was.
 */
#include "game/ui/menus/multiplayer/UiMenuStateAccolades.h"

#include <algorithm>
#include <cstdio>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"

namespace zyn {
namespace {

constexpr float kAccoladeChangeLockSeconds = 0.3f;
constexpr uintptr_t kPictureUserValue = 0;
// These are the panel's item kinds and not those of AccoladeItemRef: an achievement is 1 in a
// reference but 2 here.
constexpr int32_t kItemKindCounted = 0;
constexpr int32_t kItemKindAchievementLike = 1;
constexpr int32_t kItemKindAchievement = 2;
// The store's achievements named by an accolade: "NEW_ACHIEVEMENT_<i / 32 + 2>_<i % 32>".
constexpr int32_t kStoreAchievementCount = 50;
constexpr int32_t kAchievementsPerWord = 32;
constexpr int32_t kFirstAchievementWord = 2;
constexpr uint32_t kAchievementNameRoom = 48;

// The remainder of a negative number is negative in C++, hence the second addition and remainder:
// with a count of 5, -1 gives -1, then 4, and 5 gives 0. A count of zero yields 0 instead of
// dividing by it.
int32_t Wrap(int32_t value, int32_t count) { return count > 0 ? ((value % count) + count) % count : 0; }

// An accolade tied to a store achievement is judged by the store alone; those with a number
// outside 0 to 49 are judged by the profile.
bool IsAchieved(UiAccoladeData& data, const AccoladeRecord& record, uint32_t index) {
  if (record.storeAchievement < 0 || record.storeAchievement >= kStoreAchievementCount)
    return data.ProfileHasAccolade(index);
  char name[kAchievementNameRoom];
  // Number 40 becomes "NEW_ACHIEVEMENT_3_8", since 40 / 32 + 2 is 3 and 40 % 32 is 8. The longest
  // name needs 21 bytes with its terminator, well within the buffer.
  std::snprintf(name, sizeof name, "NEW_ACHIEVEMENT_%d_%d", record.storeAchievement / kAchievementsPerWord + kFirstAchievementWord,
                record.storeAchievement % kAchievementsPerWord);
  bool achieved = false;
  // A flag that cannot be read counts as not achieved; the profile is not asked instead.
  return data.StoreAchievementAchieved(name, &achieved) && achieved;
}

}  // namespace

bool UiMenuStateAccolades::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // Must exist before the rules object is requested, because a resident object calls back at once
  // and RequestPicture does nothing without it.
  if (images == nullptr) images = std::make_unique<MenuImageRequests>(*this);
  // Has to precede the request as well: the callback may set the flag to true inside that call,
  // and clearing it afterwards would leave input shut.
  inputReady = false;  // until the records are there
  if (!GetUiAccoladeData().RequestRulesObject(this)) {
    inputReady = true;
    return false;
  }
  return true;
}

void UiMenuStateAccolades::OnRulesObjectLoaded() {
  UiAccoladeData& data = GetUiAccoladeData();
  // Built on the first load only. Rebuilding it on each visit would lose the remembered positions.
  if (selections.empty()) {
    selections.resize(data.CategoryCount());
    for (uint32_t c = 0; c < selections.size(); ++c) {
      const AccoladeCategory* category = data.CategoryAt(c);
      // Each subcategory starts at item 0; a missing category gets an empty list.
      selections[c].subcategoryItems.assign(category != nullptr ? category->subcategoryCount : 0, 0);
    }
  }
  loaded_ = true;
  SendCategories();
  SetActiveCategory(activeCategory);
  CallPanel("OnGameRulesObjectLoaded");
  // Opened last, once the panel has its lists and a selection to act on.
  inputReady = true;
}

// Pictures with id 0 or no image name are skipped, and one already requested is not requested
// again, so resending a list costs no second load.
void UiMenuStateAccolades::RequestPicture(const AccoladePicture& picture) {
  if (images == nullptr || picture.id == 0 || picture.imageName == nullptr) return;
  if (images->Find(picture.imageName) == nullptr) images->Request(picture.imageName, kPictureUserValue);
}

// The array is the category count followed by three values for each: name, display number and
// picture id. An empty value holds the third place when there are subcategories, so two categories
// make 1 + 2 * 3 = 7 values.
void UiMenuStateAccolades::SendCategories() {
  UiAccoladeData& data = GetUiAccoladeData();
  const uint32_t count = data.CategoryCount();
  std::vector<flashkit::Value> values = {PanelNumber(static_cast<int32_t>(count))};
  for (uint32_t c = 0; c < count; ++c) {
    const AccoladeCategory* category = data.CategoryAt(c);
    if (category == nullptr) continue;
    values.push_back(PanelText(category->name));
    values.push_back(PanelNumber(category->displayNumber));
    if (category->hasSubcategories) {
      values.emplace_back();  // its pictures come with its subcategories
    } else {
      values.push_back(PanelNumber(static_cast<int32_t>(category->picture.id)));
      RequestPicture(category->picture);
    }
  }
  Invoke("SetCategories", nullptr, values.data(), static_cast<uint32_t>(values.size()));
}

// Sends the subcategories as a count and then name and picture id pairs, and restores the
// subcategory last used in this category.
void UiMenuStateAccolades::SetActiveCategory(int32_t category) {
  activeCategory = category;
  CallPanel("SetActiveCategory", {PanelNumber(category)});
  const AccoladeCategory* shown =
      category >= 0 ? GetUiAccoladeData().CategoryAt(static_cast<uint32_t>(category)) : nullptr;
  if (shown == nullptr || static_cast<size_t>(category) >= selections.size()) return;
  std::vector<flashkit::Value> values = {PanelNumber(static_cast<int32_t>(shown->subcategoryCount))};
  for (uint32_t s = 0; s < shown->subcategoryCount; ++s) {
    values.push_back(PanelText(shown->subcategories[s].name));
    values.push_back(PanelNumber(static_cast<int32_t>(shown->subcategories[s].picture.id)));
    RequestPicture(shown->subcategories[s].picture);
  }
  Invoke("SetSubcategories", nullptr, values.data(), static_cast<uint32_t>(values.size()));
  SetActiveSubcategory(selections[static_cast<size_t>(category)].activeSubcategory);
  // SetActiveSubcategory sends the items itself when there are subcategories. The opposite
  // condition here means the list goes out once in either case.
  if (!shown->hasSubcategories) SendItems();
}

void UiMenuStateAccolades::SetActiveSubcategory(int32_t subcategory) {
  // A negative category turns into a huge unsigned number in the cast, so this one comparison
  // rejects both ends of the range.
  if (static_cast<size_t>(activeCategory) >= selections.size()) return;
  // Stored before the items are sent, because ItemValues and RememberedItem both read it.
  selections[static_cast<size_t>(activeCategory)].activeSubcategory = subcategory;
  CallPanel("SetActiveSubcategory", {PanelNumber(subcategory)});
  const AccoladeCategory* shown = GetUiAccoladeData().CategoryAt(static_cast<uint32_t>(activeCategory));
  if (shown != nullptr && shown->hasSubcategories) SendItems();
}

// Builds the count followed by one record per item: 14 fixed values, two for each part, and the
// extra text. An achievement thus takes 15 values and a collection of three parts 14 + 6 + 1 = 21.
// An empty result means there is no list to send, whereas a list without items still returns its
// count of 0.
std::vector<flashkit::Value> UiMenuStateAccolades::ItemValues() {
  UiAccoladeData& data = GetUiAccoladeData();
  const AccoladeCategory* category = data.CategoryAt(static_cast<uint32_t>(activeCategory));
  if (category == nullptr) return {};
  // Indexed without a check, so activeCategory must already have been compared with the table's
  // size, as both SetActive methods do before sending items.
  const Selection& selection = selections[static_cast<size_t>(activeCategory)];
  const AccoladeItemRef* refs = category->items;
  uint32_t refCount = category->itemCount;
  AccoladePicture listPicture = category->picture;
  if (category->hasSubcategories) {
    if (selection.activeSubcategory < 0 || static_cast<uint32_t>(selection.activeSubcategory) >= category->subcategoryCount)
      return {};
    const AccoladeSubcategory& sub = category->subcategories[selection.activeSubcategory];
    refs = sub.items;
    refCount = sub.itemCount;
    listPicture = sub.picture;
  }
  const flashkit::Value none;  // a value that does not apply
  std::vector<flashkit::Value> values = {none};  // the count, once known
  int32_t sent = 0;
  for (uint32_t i = 0; i < refCount; ++i) {
    const AccoladeItemRef& ref = refs[i];
    if (ref.kind == AccoladeItemRef::kAchievement) {
      const AccoladeAchievementRecord* record = data.AchievementAt(ref.achievementIndex);
      if (record == nullptr) continue;
      // Padded with empty values to the accolade layout, with a part count of 0, so that both
      // kinds can be read by the same positions.
      values.insert(values.end(), {PanelText(record->title), PanelText(record->description), PanelNumber(kItemKindAchievement),
                                   PanelNumber(record->value), none, flashkit::Value(true), none, none, none, none, none, none, none,
                                   PanelNumber(0), PanelText(record->extraText)});
      ++sent;
      continue;
    }
    const AccoladeRecord* record = data.AccoladeAt(ref.accoladeIndex);
    if (record == nullptr || record->title == nullptr) continue;  // its text pair is missing
    const bool counted = record->type == AccoladeRecord::kCounted;
    const bool achieved = IsAchieved(data, *record, ref.accoladeIndex);
    const uint32_t timesEarned = data.ProfileAccoladeCount(ref.accoladeIndex);
    // An achieved accolade shows full progress whatever its count. Otherwise the count is capped:
    // with 10 required, 4 earned gives 4 and 14 gives 10.
    const uint32_t progress = achieved ? record->requiredCount : std::min<uint32_t>(timesEarned, record->requiredCount);
    const bool collection = record->groupKind == AccoladeRecord::kCollection;
    const uint32_t partCount = collection ? record->partCount : 0;
    values.insert(values.end(),
                  {PanelText(record->title), PanelText(record->description),
                   PanelNumber(counted ? kItemKindCounted : kItemKindAchievementLike), none,
                   PanelNumber(static_cast<int32_t>(counted ? listPicture.id : record->picture.id)),
                   flashkit::Value(false), PanelNumber(record->displayNumbers[0]), PanelNumber(record->displayNumbers[1]),
                   PanelNumber(0), counted ? PanelNumber(static_cast<int32_t>(timesEarned)) : none,
                   flashkit::Value(achieved),
                   record->requiredCount > 1 ? PanelNumber(record->requiredCount) : none,
                   PanelNumber(static_cast<int32_t>(progress)), PanelNumber(static_cast<int32_t>(partCount))});
    for (uint32_t p = 0; p < partCount; ++p) {
      const AccoladeRecord* part = data.AccoladeAt(record->parts[p]);
      // A missing part still sends its pair, with null text, because the part count has already
      // been written.
      values.push_back(PanelText(part != nullptr ? part->title : nullptr));
      // An achieved collection marks all its parts as held, even those the profile does not list.
      values.emplace_back(achieved || data.ProfileHasAccolade(record->parts[p]));
    }
    // Counted accolades use the picture of their category or subcategory, which was requested when
    // that level was sent.
    if (!counted) RequestPicture(record->picture);
    values.push_back(none);  // no extra text
    ++sent;
  }
  // Fills the place reserved at the front. Skipped records make this smaller than refCount, so it
  // cannot be written earlier.
  values[0] = PanelNumber(sent);
  // SetSelectedIndex checks against this count, so it must be current before SendItems selects
  // anything.
  itemCount = sent;
  return values;
}

void UiMenuStateAccolades::SendItems() {
  std::vector<flashkit::Value> values = ItemValues();
  if (values.empty()) return;
  Invoke("SetItems", nullptr, values.data(), static_cast<uint32_t>(values.size()));
  GetNumNavItems();
  BuildNavGrid();
  const int32_t* remembered = RememberedItem();
  const int32_t item = remembered != nullptr ? *remembered : 0;
  SetSelectedIndex(item);
  SetHighlight(selectedIndex, 0);
  SendSelect(selectedIndex);
}

// Returns a pointer into the selections table, through which SetSelectedIndex writes; it must not
// be kept across a resize. A category without subcategories has a single remembered item, the
// others one per subcategory. Null means the current position has no place to remember.
int32_t* UiMenuStateAccolades::RememberedItem() {
  if (activeCategory < 0 || static_cast<size_t>(activeCategory) >= selections.size()) return nullptr;
  Selection& selection = selections[static_cast<size_t>(activeCategory)];
  const AccoladeCategory* category = GetUiAccoladeData().CategoryAt(static_cast<uint32_t>(activeCategory));
  if (category == nullptr || !category->hasSubcategories) return &selection.selectedItem;
  if (selection.activeSubcategory < 0 || static_cast<size_t>(selection.activeSubcategory) >= selection.subcategoryItems.size())
    return nullptr;
  return &selection.subcategoryItems[static_cast<size_t>(selection.activeSubcategory)];
}

void UiMenuStateAccolades::SetSelectedIndex(int32_t index) {
  UiMenuStateGeneric::SetSelectedIndex(index);
  // The base class receives the index in any case, but only one inside the list is remembered. An
  // index of -1 or an empty list leaves the earlier choice intact.
  if (index < 0 || index >= itemCount) return;
  if (int32_t* remembered = RememberedItem()) *remembered = index;
}

// Called after a change has been carried out; steps that return early neither lock input nor make
// a sound.
void UiMenuStateAccolades::ChangeFeedback() {
  LockInput(kAccoladeChangeLockSeconds);
  PlayMenuSound(kMenuSoundMove);
}

// Wraps at both ends: from category 0 of 6, a step of -1 leads to category 5. Before the records
// have loaded there is nothing to step through, so the press is dropped.
void UiMenuStateAccolades::StepCategory(int32_t direction) {
  if (!loaded_) return;
  SetActiveCategory(Wrap(activeCategory + direction, static_cast<int32_t>(GetUiAccoladeData().CategoryCount())));
  ChangeFeedback();
}

void UiMenuStateAccolades::StepSubcategory(int32_t direction) {
  const AccoladeCategory* category =
      loaded_ ? GetUiAccoladeData().CategoryAt(static_cast<uint32_t>(activeCategory)) : nullptr;
  if (category == nullptr || !category->hasSubcategories) return;
  const int32_t current = selections[static_cast<size_t>(activeCategory)].activeSubcategory;
  // If the category is marked as having subcategories but lists none, Wrap gives 0 and ItemValues
  // returns nothing to send.
  SetActiveSubcategory(Wrap(current + direction, static_cast<int32_t>(category->subcategoryCount)));
  ChangeFeedback();
}

void UiMenuStateAccolades::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
    case kMpCodePreviousPage: StepCategory(-1); return;
    case kMpCodeNextPage: StepCategory(1); return;
    // Left and right are consumed here even in a category without subcategories; they do not reach
    // the base class.
    case kMenuCodeLeft: StepSubcategory(-1); return;
    case kMenuCodeRight: StepSubcategory(1); return;
    default: UiMenuStateGeneric::OnButtonDown(code, value); return;
  }
}

void UiMenuStateAccolades::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsPanelTarget(target, "SubNavigationBar")) {
    if (!loaded_) return;
    SetActiveCategory(index);
    ChangeFeedback();
  } else if (IsPanelTarget(target, "SubNavigationBarPrevious")) {
    StepCategory(-1);
  } else if (IsPanelTarget(target, "SubNavigationBarNext")) {
    StepCategory(1);
  } else if (IsPanelTarget(target, "subcategoryNavigationBar_mc")) {
    if (!loaded_) return;
    SetActiveSubcategory(index);
    ChangeFeedback();
  } else if (IsPanelTarget(target, "standardListView_mc")) {
    // A click in the list goes to the panel and leaves the selection on this side unchanged.
    CallPanel("OnMouseSelect", {PanelNumber(index), flashkit::Value(false)});
  } else if (IsButtonGrid(target)) {
    // Whatever the index, a click on the button grid acts as Back.
    OnButtonDown(kMenuCodeBack, 0);
  } else {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
  }
}

void UiMenuStateAccolades::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  // A highlight on the page bar ends here. Rolling out below differs: the base class is told there
  // too.
  if (SendPageBarRollOver(*this, index, target, true)) return;
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateAccolades::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  SendPageBarRollOver(*this, index, target, false);
  UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
}

void UiMenuStateAccolades::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t word) {
  // Pictures can arrive at a time when no movie is active, and then there is no panel to tell.
  if (ActiveMovie() == nullptr) return;
  CallPanel("OnImageLoaded", {PanelNumber(static_cast<int32_t>(textureId)), PanelNumber(static_cast<int32_t>(word))});
}

void UiMenuStateAccolades::OnImageReleased(const MenuImageData& /*data*/, uintptr_t word) {
  if (ActiveMovie() == nullptr) return;
  CallPanel("OnImageReleased", {PanelNumber(static_cast<int32_t>(word))});
}

bool UiMenuStateAccolades::OnExit(int32_t from, int32_t to) {
  // If the base class refuses the exit, the screen stays up and must keep its records and
  // pictures.
  if (!UiMenuStateGeneric::OnExit(from, to)) return false;
  // Also drops a load still pending, so its callback does not reach a screen that has been left.
  GetUiAccoladeData().ReleaseRulesObject();
  // Makes the step methods and the tab clicks ignore input until the next load has finished.
  loaded_ = false;
  if (images != nullptr) {
    images->ReleaseAll();
    images.reset();
  }
  return true;
}

}  // namespace zyn
