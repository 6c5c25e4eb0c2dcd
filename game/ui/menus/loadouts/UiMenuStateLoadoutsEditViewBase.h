#pragma once
// The base of the loadout edit screens, opened from the weapon loadouts overview: it edits one
// category (0 primary, 1 secondary, 2 thrown, 3 booster, 4 relic) of the overview's loadout and
// side. The panel shows the choices as sections of a list; every item sent gets a record by its
// navigation index with its unlock and purchase records. Accept takes an unlocked item that is
// bought (or has nothing to buy), offers to buy one the profile can afford, or says what is
// missing (the level, the salvage). 296 and 297 (and the sub-navigation) step the category,
// wrapping, by replacing the top state; back (83) returns to the overview. The edited choice
// is written into the profile's loadout block on every exit, and stored only when it changed.
//
//   enter:  LoadSelection, BuildSections (FillSection per section), SetSectionHeader, SetSubNav
//   exit:   SaveSelection, the open purchase prompt taken away

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class PlayerProfile;
class UiMenuStateWeaponLoadoutsOverview;

class UiMenuStateLoadoutsEditViewBase : public UiMenuStateGeneric {
 public:
  /// The categories, and the edit state of the first (the state of category c is 67 + c).
  static constexpr int32_t kCategoryCount = 5;
  static constexpr int32_t kFirstEditState = 67;
  /// The wait before going back to the overview.
  static constexpr float kBackSeconds = 0.35f;
  /// No purchase prompt is open; no section holds the highlight; no choice in a list.
  static constexpr int32_t kNoDialog = -1;
  static constexpr int32_t kNoSection = -1;
  static constexpr int32_t kNoChoice = -1;
  /// The panel's "AddSectionData" values per item.
  static constexpr int32_t kValuesPerItem = 9;
  /// The room of an unmet requirement's text.
  static constexpr uint32_t kRequirementTextBytes = 1024;

  /// What one navigation index of the panel stands for.
  struct EntryRecord {
    int32_t listKind = 0;  ///< the view's list: weapons 0 and upgrades 1; thrown 0, booster 1, relic 2
    int32_t navIndex = 0;
    int32_t itemIndex = 0;  ///< the position in its section's list
    int32_t section = 0;
    ItemRequirement unlock;
    StoreItem purchase;  ///< priced 0: nothing to buy
  };
  /// A section's navigation indices as the panel reports them.
  struct SectionRange {
    int32_t section = 0;
    int32_t minIndex = 0;
    int32_t maxIndex = -1;
  };

  /// `maxSections`: the sections the view fills (the panel's count is held to it).
  UiMenuStateLoadoutsEditViewBase(int32_t id, int32_t movieNumber, const char* panelClip, int32_t maxSections);

  /// Refused without the overview screen.
  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;

  /// Takes the item of the section's list at `itemIndex` as the edited choice.
  virtual void ApplyItem(int32_t navIndex, int32_t section, int32_t itemIndex) = 0;
  /// Asks the panel for its sections, fills each and saves the profile at once.
  virtual void BuildSections(int32_t forCategory);
  /// Selects the category on the sub-navigation and labels its previous and next category.
  virtual void SetSubNav();
  /// "SetSectionHeader" with the category's label.
  virtual void SetSectionHeader();
  /// Sends the section's items ("AddSectionData") and their records; `refresh` reads the
  /// section's range from the panel again.
  virtual void FillSection(int32_t section, bool refresh) = 0;
  /// The list position chosen in the section; kNoChoice for none.
  virtual int32_t GetSectionSelection(int32_t section) = 0;
  /// The edited choice from the profile's loadout block.
  virtual void LoadSelection() = 0;
  /// The edited choice into the profile's loadout block, stored when it changed.
  virtual void SaveSelection() = 0;
  /// The title of the prompt that offers the record's item; null for none.
  virtual const char* GetPurchaseDialogTitle(const EntryRecord& record) = 0;

  /// The edit state of a category; values outside 0-4 give the first.
  static int32_t EditStateOf(int32_t category);
  /// The label key of a category; "Unknown" for other values.
  static const char* CategoryLabel(int32_t category);
  /// The record of a navigation index; null for none.
  const EntryRecord* FindRecord(int32_t navIndex) const;
  /// The section whose range holds the navigation index; kNoSection for none.
  int32_t SectionOfIndex(int32_t navIndex) const;

  int32_t sectionCount = 0;
  int32_t category = 0;
  int32_t side = 0;  ///< the overview's team (4 plays side 0)
  int32_t loadout = 0;
  std::map<int32_t, EntryRecord> entryMap;
  std::vector<int32_t> sectionFirstIndex;
  std::vector<SectionRange> sectionRanges;
  int32_t dialogId = kNoDialog;
  int32_t currentSection = kNoSection;
  /// The edited selection: an item id (booster and relic: a list position) and the firearm's
  /// choices in its first and second upgrade list (kNoUpgrade: none).
  int32_t editedItem = kNoLoadoutItem;
  uint8_t editedUpgrades[2] = {kNoUpgrade, kNoUpgrade};

 protected:
  /// The loadout block's slot of the edited loadout.
  uint32_t BlockSlot() const;
  /// The catalogue group of the side.
  int32_t GroupKey() const;
  /// The items of the section as last sent.
  const std::vector<const MpItemRecord*>& SectionItems(int32_t section) const;
  /// Sends the section: its title (null: undefined), the items with their prices, level texts
  /// and new marks, their records and navigation indices, the section's selection and, with
  /// `refresh`, its range.
  void SendSection(int32_t section, const char* title, int32_t listKind, bool purchasable,
                   std::vector<const MpItemRecord*> items, bool refresh);
  /// Selects and highlights a navigation index.
  void HighlightIndex(int32_t navIndex);
  /// The navigation index of the section's chosen entry; kNoChoice when none.
  int32_t ChosenIndex(int32_t section);
  /// Notes which section holds the highlight.
  void RecordCurrentSection() { currentSection = SectionOfIndex(selectedIndex); }
  /// Stores the block when it differs from the profile's, with the save flag.
  static void StoreIfChanged(PlayerProfile& profile, const LoadoutBlock& edited);
  /// True while a press of the pointer runs (its accept keeps the highlight where it is).
  bool PointerInUse() const { return pointerPress_; }

 private:
  UiMenuStateWeaponLoadoutsOverview* Overview() const;
  /// Makes `next` the overview's highlighted category and this screen's top state.
  void OpenCategory(int32_t next);
  /// Steps the category by one, wrapping within 0-4.
  void StepCategory(int32_t step);
  void AcceptRecord(const EntryRecord& record);
  void OnBuyAnswered(int answer, int user);
  /// The highlight of a hovered sub-navigation or page-bar element; -1 with `on` false.
  bool SendRollOver(int32_t index, const char* target, bool on);

  int32_t maxSections_;
  std::vector<std::vector<const MpItemRecord*>> sectionItems_;
  int32_t offeredIndex_ = kNoChoice;
  bool pointerPress_ = false;
  Callback2P<UiMenuStateLoadoutsEditViewBase, void, int, int> dialogAnswered_;
};

}  // namespace zyn
