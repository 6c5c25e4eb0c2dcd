/*
 * Runs what the loadout edit screens share: it takes the side, loadout and category from the
 * overview state, sends the item sections to the panel, and handles picking, buying and moving
 * between categories. SendSection gives each item a navigation index and files a record under it
 * in entryMap. Accepting looks up the selected index there, and AcceptRecord then refuses the
 * item, applies it or offers it for sale. Derived screens supply the items, the stored choice and
 * the way an item is applied.
 */
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewBase.h"

#include <algorithm>

#include "engine/file/LocalizedText.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"

namespace zyn {
namespace loadout_edit {

// Indexed by category, so the order has to match the category numbers, which are also the offsets
// of the edit states from kFirstEditState.
constexpr const char* kCategoryLabels[UiMenuStateLoadoutsEditViewBase::kCategoryCount] = {
    "WeaponLoadouts_PrimaryWeapon", "WeaponLoadouts_SecondaryWeapon", "WeaponLoadouts_Thrown",
    "WeaponLoadouts_OffensiveSkill", "WeaponLoadouts_SurvivalSkill"};
constexpr const char* kUnknownCategory = "Unknown";
constexpr const char* kLevelShortKey = "LoadoutItemHasLevelRequirement_Short";
constexpr const char* kLevelLongKey = "LoadoutItemHasLevelRequirement_Long";
constexpr const char* kNotEnoughSalvageKey = "WeaponLoadouts_NotEnoughSalvage_Title";
constexpr const char* kSubNav = "SubNav";
constexpr const char* kSubNavBar = "SubNavigationBar";
constexpr const char* kSubNavPrevious = "SubNavigationBarPrevious";
constexpr const char* kSubNavNext = "SubNavigationBarNext";
constexpr int32_t kNoHighlight = -1;
/// Saves asked of the profile at once, as the save request takes them.
constexpr bool kSaveNow = true;
constexpr int32_t kMainSection = 0;

/// The name and description of an item: those of the progression data's item of its id ("" for
/// none).
void ItemTexts(uint16_t id, const char** name, const char** description) {
  const ProgressionTrait* trait = ProgressionData::Current().GetItem(id);
  *name = trait != nullptr ? GetLocalizedStringByKey(trait->titleText) : "";
  *description = trait != nullptr ? GetLocalizedStringByKey(trait->descriptionText) : "";
}

ItemRequirement UnlockOf(const MpItemRecord& item) {
  return {item.requirement.kind, item.requirement.value, item.requirement.anyPrestigeMeetsLevel};
}

StoreItem PurchaseOf(const MpItemRecord& item) {
  StoreItem purchase;
  purchase.priced = item.priced;
  purchase.price = item.price;
  purchase.contentIndex = item.contentIndex;
  return purchase;
}

// Without a profile no requirement holds an item back, while IsBought still counts a priced item
// as not owned.
bool IsUnlocked(PlayerProfile* profile, const ItemRequirement& unlock) {
  return profile == nullptr || profile->MeetsRequirement(unlock);
}

bool IsBought(PlayerProfile* profile, const StoreItem& purchase) {
  return purchase.priced == 0 || (profile != nullptr && profile->IsItemOwned(purchase));
}

// When the panel gives no number the caller's own value stands; a fraction is cut, so 2.9 becomes
// 2.
int32_t AnswerOr(const flashkit::Value& answer, int32_t fallback) {
  return answer.IsNumber() ? static_cast<int32_t>(answer.GetNumber()) : fallback;
}

// For text whose buffer ends before the values are sent: in SendSection levelText lasts for one
// pass of the loop, and the call comes after it.
flashkit::Value OwnedText(const char* text) {
  flashkit::Value value;
  value.SetOwnedString(text);
  return value;
}

}  // namespace loadout_edit

UiMenuStateLoadoutsEditViewBase::UiMenuStateLoadoutsEditViewBase(int32_t id, int32_t movieNumber,
                                                                 const char* panelClip, int32_t maxSections)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      maxSections_(maxSections),
      sectionItems_(static_cast<size_t>(maxSections)),
      dialogAnswered_(this, &UiMenuStateLoadoutsEditViewBase::OnBuyAnswered) {}

// Edit states follow each other in category order, so category 2 opens kFirstEditState + 2.
int32_t UiMenuStateLoadoutsEditViewBase::EditStateOf(int32_t forCategory) {
  return forCategory >= 0 && forCategory < kCategoryCount ? kFirstEditState + forCategory : kFirstEditState;
}

const char* UiMenuStateLoadoutsEditViewBase::CategoryLabel(int32_t forCategory) {
  using namespace loadout_edit;
  return forCategory >= 0 && forCategory < kCategoryCount ? kCategoryLabels[forCategory] : kUnknownCategory;
}

UiMenuStateWeaponLoadoutsOverview* UiMenuStateLoadoutsEditViewBase::Overview() const {
  if (Manager() == nullptr) return nullptr;
  // The cast gives null both when there is no such state and when it is of another type, so
  // callers test one result.
  return dynamic_cast<UiMenuStateWeaponLoadoutsOverview*>(Manager()->GetState(kMenuStateWeaponLoadoutsOverview));
}

uint32_t UiMenuStateLoadoutsEditViewBase::BlockSlot() const {
  const uint32_t inSide = loadout >= 0 && loadout < static_cast<int32_t>(kLoadoutsPerSide) ? static_cast<uint32_t>(loadout) : 0;
  // Side 1 with loadout 2 gives kLoadoutsPerSide + 2; a loadout out of range counts as the side's
  // first.
  return LoadoutBlock::SideOfTeam(side) * kLoadoutsPerSide + inSide;
}

int32_t UiMenuStateLoadoutsEditViewBase::GroupKey() const {
  return LoadoutBlock::SideOfTeam(side) == 0 ? LoadoutCatalogue::kSideZeroGroup : LoadoutCatalogue::kSideOneGroup;
}

const std::vector<const MpItemRecord*>& UiMenuStateLoadoutsEditViewBase::SectionItems(int32_t section) const {
  // A lasting empty list, so that a reference can be returned for a section out of range too.
  static const std::vector<const MpItemRecord*> kNone;
  return section >= 0 && section < maxSections_ ? sectionItems_[static_cast<size_t>(section)] : kNone;
}

const UiMenuStateLoadoutsEditViewBase::EntryRecord* UiMenuStateLoadoutsEditViewBase::FindRecord(int32_t navIndex) const {
  const auto found = entryMap.find(navIndex);
  return found != entryMap.end() ? &found->second : nullptr;
}

int32_t UiMenuStateLoadoutsEditViewBase::SectionOfIndex(int32_t navIndex) const {
  for (const SectionRange& range : sectionRanges)
    if (navIndex >= range.minIndex && navIndex <= range.maxIndex) return range.section;
  return kNoSection;
}

bool UiMenuStateLoadoutsEditViewBase::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  const UiMenuStateWeaponLoadoutsOverview* overview = Overview();
  if (overview == nullptr) return false;
  side = overview->side;
  loadout = overview->currentLoadout;
  const int32_t highlighted = overview->selectedIndex;
  // The overview's highlighted row decides the category; when it is not a category the state's own
  // id does, so kFirstEditState + 3 gives 3.
  category = highlighted >= 0 && highlighted < kCategoryCount ? highlighted : Id() - kFirstEditState;
  // Records of an earlier visit would otherwise still answer for indices the new lists do not
  // reach.
  sectionRanges.clear();
  entryMap.clear();
  currentSection = kNoSection;
  // Has to come before BuildSections, because each section sent asks for the selection, which
  // depends on the loaded choice.
  LoadSelection();
  BuildSections(category);
  SetSectionHeader();
  navItemCount = GetNumNavItems();
  SetSubNav();
  CallPanel("SetMainSection", {PanelNumber(loadout_edit::kMainSection)});
  const int32_t current = ChosenIndex(loadout_edit::kMainSection);
  if (current != kNoChoice) HighlightIndex(current);
  return true;
}

bool UiMenuStateLoadoutsEditViewBase::OnExit(int32_t from, int32_t to) {
  SaveSelection();
  // The offer goes away with the screen, since its answer works on the records of this visit.
  RemoveMenuPrompt(dialogId);
  dialogId = kNoDialog;
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateLoadoutsEditViewBase::BuildSections(int32_t /*forCategory*/) {
  const int32_t asked = loadout_edit::AnswerOr(CallPanel("GetSectionCount"), maxSections_);
  // The count is held to the lists that exist: an answer of 7 with 3 sections at most gives 3.
  sectionCount = std::clamp(asked, 0, maxSections_);
  sectionFirstIndex.assign(static_cast<size_t>(sectionCount), 0);
  // Filled in rising order, because each section's first index is worked out from the section
  // before it.
  for (int32_t section = 0; section < sectionCount; ++section) FillSection(section, true);
  // Filling marks new items as seen in the profile, so a save is asked for afterwards.
  GetUiGameServices().RequestProfileSave(loadout_edit::kSaveNow);
}

void UiMenuStateLoadoutsEditViewBase::SetSectionHeader() {
  CallPanel("SetSectionHeader", {PanelText(LocalText(*this, CategoryLabel(category)))});
}

void UiMenuStateLoadoutsEditViewBase::SetSubNav() {
  const int32_t count = loadout_edit::AnswerOr(CallPanel("GetSubNavCount"), kCategoryCount);
  if (category < count) CallPanel("SelectSubNav", {PanelNumber(category)});
  // The added count keeps the remainder from going negative: with five categories, category 0 has
  // (0 + 5 - 1) % 5 = 4 before it.
  const int32_t previous = (category + kCategoryCount - 1) % kCategoryCount;
  const int32_t next = (category + 1) % kCategoryCount;
  CallPanel("SetSubNavLabels",
            {PanelText(LocalText(*this, CategoryLabel(previous))), PanelText(LocalText(*this, CategoryLabel(next)))});
}

void UiMenuStateLoadoutsEditViewBase::SendSection(int32_t section, const char* title, int32_t listKind,
                                                  bool purchasable, std::vector<const MpItemRecord*> items,
                                                  bool refresh) {
  using namespace loadout_edit;
  if (section < 0 || section >= maxSections_) return;
  // Makes room for a section beyond the count BuildSections set, so the write below stays in
  // range.
  if (static_cast<size_t>(section) >= sectionFirstIndex.size())
    sectionFirstIndex.resize(static_cast<size_t>(section) + 1, 0);
  // A section's indices follow the previous section's items.
  const int32_t first = section == 0 ? 0
                                     : sectionFirstIndex[static_cast<size_t>(section) - 1] +
                                           static_cast<int32_t>(SectionItems(section - 1).size());
  // With 4 items in section 0 and 3 in section 1, section 2 starts at 4 + 3 = 7.
  sectionFirstIndex[static_cast<size_t>(section)] = first;
  // Removed before the new records go in, as a shorter list would leave old ones past its end.
  std::erase_if(entryMap, [section](const auto& entry) { return entry.second.section == section; });
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // Four leading values, then one group per item; kValuesPerItem has to match the nine values each
  // pass of the loop adds.
  std::vector<flashkit::Value> values{PanelNumber(section), title != nullptr ? PanelText(title) : flashkit::Value(),
                                      PanelNumber(static_cast<int32_t>(items.size())), PanelNumber(kValuesPerItem)};
  for (size_t position = 0; position < items.size(); ++position) {
    const MpItemRecord& item = *items[position];
    EntryRecord record;
    record.listKind = listKind;
    record.navIndex = first + static_cast<int32_t>(position);
    record.itemIndex = static_cast<int32_t>(position);
    record.section = section;
    record.unlock = UnlockOf(item);
    if (purchasable) record.purchase = PurchaseOf(item);
    entryMap[record.navIndex] = record;
    const bool unlocked = IsUnlocked(profile, record.unlock);
    // Only an unlocked item still to be bought carries its price; a locked or owned one sends 0.
    const int32_t price = unlocked && !IsBought(profile, record.purchase) ? record.purchase.price : 0;
    char levelText[kRequirementTextBytes] = {};
    // Other kinds of requirement send an empty text.
    if (record.unlock.kind == ItemRequirement::kLevel && !unlocked)
      FormatWithNumber(LocalText(*this, kLevelShortKey), record.unlock.value, levelText, sizeof levelText);
    // A locked item is not marked as seen, so it still shows as new the first time it is listed
    // unlocked.
    const bool isNew = profile != nullptr && unlocked && !profile->IsItemSeen(item.id, LoadoutCatalogue::kLoadoutItemCategory);
    const char* name = nullptr;
    const char* description = nullptr;
    ItemTexts(item.id, &name, &description);
    values.insert(values.end(), {PanelNumber(record.navIndex), PanelNumber(section), PanelNumber(record.navIndex),
                                 PanelText(name), PanelNumber(item.id), PanelText(description), PanelNumber(price),
                                 OwnedText(levelText), flashkit::Value(isNew)});
    // Shown once as new, then seen.
    if (isNew) profile->MarkItemSeen(item.id, LoadoutCatalogue::kLoadoutItemCategory);
  }
  // Stored before the selection is asked for, because GetSectionSelection may search these items;
  // the next section also counts them to find its first index.
  sectionItems_[static_cast<size_t>(section)] = std::move(items);
  Invoke("AddSectionData", nullptr, values.data(), static_cast<uint32_t>(values.size()));
  CallPanel("SetSectionSelectionIndex", {PanelNumber(section), PanelNumber(GetSectionSelection(section))});
  // A refill without refresh keeps the ranges read earlier and changes only the items and records.
  if (!refresh) return;
  SectionRange range;
  range.section = section;
  const int32_t count = static_cast<int32_t>(SectionItems(section).size());
  range.minIndex = AnswerOr(CallPanel("GetMinSectionIndex", {PanelNumber(section)}), first);
  // Without an answer the range follows the item count: 3 items from index 4 give 4 to 6. An empty
  // section ends below its start and so matches no index.
  range.maxIndex = AnswerOr(CallPanel("GetMaxSectionIndex", {PanelNumber(section)}), first + count - 1);
  // Keeps one range per section, so SectionOfIndex cannot meet an outdated one first.
  std::erase_if(sectionRanges, [section](const SectionRange& kept) { return kept.section == section; });
  sectionRanges.push_back(range);
}

// Turns a position within the section into a navigation index: position 2 in a section starting at
// 4 gives 6.
int32_t UiMenuStateLoadoutsEditViewBase::ChosenIndex(int32_t section) {
  const int32_t chosen = GetSectionSelection(section);
  if (chosen == kNoChoice || section < 0 || static_cast<size_t>(section) >= sectionFirstIndex.size()) return kNoChoice;
  return sectionFirstIndex[static_cast<size_t>(section)] + chosen;
}

void UiMenuStateLoadoutsEditViewBase::HighlightIndex(int32_t navIndex) {
  SetSelectedIndex(navIndex);
  SetHighlight(navIndex, 0);
}

// A profile without a stored block is left alone, and an equal block is not written again.
void UiMenuStateLoadoutsEditViewBase::StoreIfChanged(PlayerProfile& profile, const LoadoutBlock& edited) {
  const LoadoutBlock* stored = profile.GetLoadoutData();
  if (stored != nullptr && !edited.SameAs(*stored)) profile.SetLoadoutBlock(edited, true);
}

void UiMenuStateLoadoutsEditViewBase::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  if (const EntryRecord* record = FindRecord(selectedIndex)) AcceptRecord(*record);
}

void UiMenuStateLoadoutsEditViewBase::AcceptRecord(const EntryRecord& record) {
  using namespace loadout_edit;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  // The requirement is tested before ownership, so an owned item whose requirement is not met is
  // still refused.
  if (!IsUnlocked(profile, record.unlock)) {
    char text[kRequirementTextBytes] = {};
    if (record.unlock.kind == ItemRequirement::kLevel)
      FormatWithNumber(LocalText(*this, kLevelLongKey), record.unlock.value, text, sizeof text);
    QueueMenuMessage(text, nullptr);
  } else if (IsBought(profile, record.purchase)) {
    OnSelect(record.navIndex);
    ApplyItem(record.navIndex, record.section, record.itemIndex);
  } else if (profile != nullptr && profile->CanBuyItem(record.purchase)) {
    if (dialogId != kNoDialog) return;  // one offer at a time
    const char* title = GetPurchaseDialogTitle(record);
    // The index is kept and not the record's address, because a refill erases and rebuilds the
    // records while the offer is open.
    offeredIndex_ = record.navIndex;
    dialogId = AddMenuPrompt(title != nullptr ? title : "", dialogAnswered_);
  } else {
    QueueMenuMessage(LocalText(*this, kNotEnoughSalvageKey), nullptr);
  }
}

void UiMenuStateLoadoutsEditViewBase::OnBuyAnswered(int answer, int /*user*/) {
  using namespace loadout_edit;
  // Cleared whatever the answer, or AcceptRecord would make no further offer.
  dialogId = kNoDialog;
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const EntryRecord* offered = FindRecord(offeredIndex_);
  if (answer <= 0 || profile == nullptr || offered == nullptr) return;
  // The answer may come after the item was had some other way, or the salvage spent.
  if (IsBought(profile, offered->purchase) || !profile->BuyItem(offered->purchase)) return;
  // Copied before the refill, which erases the record that offered points to.
  const int32_t section = offered->section;
  // Sends the prices again now that the item is owned.
  for (int32_t filled = 0; filled < sectionCount; ++filled) FillSection(filled, false);
  // Looked up afresh after the refill; the item now counts as bought, so this applies it instead
  // of offering it again.
  if (const EntryRecord* bought = FindRecord(offeredIndex_)) AcceptRecord(*bought);
  // Sent once more so that the panel's selection follows the choice just applied.
  FillSection(section, false);
  GetUiGameServices().RequestProfileSave(kSaveNow);
}

void UiMenuStateLoadoutsEditViewBase::OpenCategory(int32_t next) {
  // Set before the state changes, because the next edit state reads its category from the overview
  // when it is entered.
  if (UiMenuStateWeaponLoadoutsOverview* overview = Overview()) overview->selectedIndex = next;
  if (Manager() != nullptr) Manager()->ReplaceTopState(EditStateOf(next), 0.0f);
}

void UiMenuStateLoadoutsEditViewBase::StepCategory(int32_t step) {
  // Wraps both ways: with five categories, stepping back from 0 gives -1 % 5 = -1, and adding 5
  // makes it 4.
  OpenCategory(((category + step) % kCategoryCount + kCategoryCount) % kCategoryCount);
}

void UiMenuStateLoadoutsEditViewBase::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, kBackSeconds);
      return;
    case kMenuCodeSelect: OnAccept(value); return;
    case kMpCodePreviousPage: StepCategory(-1); return;
    case kMpCodeNextPage: StepCategory(1); return;
    // The section is recorded before the base handles the move, while the selected index is still
    // the one being left.
    case kMenuCodeUp:
    case kMenuCodeDown:
    case kMenuCodeLeft:
    case kMenuCodeRight: RecordCurrentSection(); break;
    default: break;
  }
  UiMenuStateGeneric::OnButtonDown(code, value);
}

void UiMenuStateLoadoutsEditViewBase::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  using namespace loadout_edit;
  if (IsPanelTarget(target, kSubNav)) {
    OpenCategory(index);
    CallPanel("SelectSubNav", {PanelNumber(index)});
  } else if (IsPanelTarget(target, kSubNavPrevious)) {
    StepCategory(-1);
  } else if (IsPanelTarget(target, kSubNavNext)) {
    StepCategory(1);
  } else if (IsPanelTarget(target, kSubNavBar)) {
    PlayMenuSound(kMenuSoundMove);
    OpenCategory(index);
  } else if (IsButtonGrid(target)) {
    OnButtonDown(kMenuCodeBack, 0);
  } else {
    // The flag is up only during the base's handling, so code run inside that call can tell that
    // the press came from the pointer.
    pointerPress_ = true;
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
    pointerPress_ = false;
  }
}

// The result says whether the target belonged to the navigation bars, in which case
// OnListboxHighlight does not pass the event on to the base.
bool UiMenuStateLoadoutsEditViewBase::SendRollOver(int32_t index, const char* target, bool on) {
  if (IsPanelTarget(target, loadout_edit::kSubNav)) {
    CallPanel("HighlightSubNav", {PanelNumber(on ? index : loadout_edit::kNoHighlight)});
    return true;
  }
  return SendPageBarRollOver(*this, index, target, on);
}

void UiMenuStateLoadoutsEditViewBase::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (SendRollOver(index, target, true)) return;
  UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateLoadoutsEditViewBase::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  // The result is not used here, so the base hears of a roll out from the bars as well.
  SendRollOver(index, target, false);
  UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
}

}  // namespace zyn
