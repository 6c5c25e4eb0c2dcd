/*
 * Runs the accolades screen against a scripted data source and checks both the calls it makes to
 * its movie and the item values it builds. The screen asks the source for a rules object on entry,
 * builds its lists once the source reports the object loaded, and releases it on leaving. Tests
 * set counts, held accolades and the load switches on `data_`, mostly before `Open`, because
 * entering already reads them. `Texts` flattens the item values into one line, so that a whole
 * list can be compared at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/UiAccoladeData.h"
#include "game/ui/menus/multiplayer/UiMenuStateAccolades.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

// Two categories: "Combat" with its own list, "Teams" with two subcategories.
class ScriptedAccolades final : public UiAccoladeData {
 public:
  // The categories and subcategories hold raw pointers into this object's own vectors. The vectors
  // are therefore filled first, and they must not be resized, nor the object copied, once the
  // pointers are taken.
  ScriptedAccolades() {
    accolades[0].title = "Marksman";
    accolades[0].requiredCount = 5;
    accolades[1].title = "Survivor";
    accolades[1].type = AccoladeRecord::kAchievementLike;
    accolades[1].picture = {77, "acc_survivor"};
    accolades[1].storeAchievement = 33;
    accolades[2].title = nullptr;  // no text pair: skipped
    accolades[3].title = "Collector";
    accolades[3].requiredCount = 2;
    accolades[3].groupKind = AccoladeRecord::kCollection;
    // The parts are themselves accolade indices: 4 and 5 are the records "Part A" and "Part B"
    // below.
    accolades[3].parts = kParts;
    accolades[3].partCount = 2;
    accolades[4].title = "Part A";
    accolades[5].title = "Part B";
    achievement.title = "Veteran";
    achievement.extraText = "extra";
    achievement.value = 20;
    // Four references but three shown items, since accolade 2 has no title. The order here is the
    // order of the list, so Survivor (1) follows the skipped record.
    combatItems = {{AccoladeItemRef::kAccolade, 0, 0}, {AccoladeItemRef::kAccolade, 0, 2},
                   {AccoladeItemRef::kAccolade, 0, 1}, {AccoladeItemRef::kAchievement, 0, 0}};
    teamItems[0] = {{AccoladeItemRef::kAccolade, 0, 3}};
    // The same accolade twice gives this subcategory a second item, which lets a test select index
    // 1 and see it remembered.
    teamItems[1] = {{AccoladeItemRef::kAccolade, 0, 0}, {AccoladeItemRef::kAccolade, 0, 0}};
    subcategories[0] = {"Survivors", {21, "sub_survivors"}, teamItems[0].data(), 1};
    subcategories[1] = {"Scavengers", {22, "sub_scavengers"}, teamItems[1].data(), 2};
    categories[0] = {"Combat", {11, "cat_combat"}, 1, false, nullptr, 0, combatItems.data(), 4};
    categories[1] = {"Teams", {12, "cat_teams"}, 2, true, subcategories, 2, nullptr, 0};
  }
  // With `resident` set, the listener is called back before this returns, so the screen has to
  // cope with the load completing inside its own request. Otherwise the listener is kept and the
  // test completes the load by hand. When the object is not present, no listener is stored.
  bool RequestRulesObject(AccoladeRulesListener* asking) override {
    ++requests;
    if (!present) return false;
    listener = asking;
    if (resident) asking->OnRulesObjectLoaded();
    return true;
  }
  void ReleaseRulesObject() override {
    ++releases;
    listener = nullptr;
  }
  uint32_t CategoryCount() override { return 2; }
  const AccoladeCategory* CategoryAt(uint32_t index) override { return index < 2 ? &categories[index] : nullptr; }
  const AccoladeRecord* AccoladeAt(uint32_t index) override {
    const auto found = accolades.find(index);
    return found != accolades.end() ? &found->second : nullptr;
  }
  const AccoladeAchievementRecord* AchievementAt(uint32_t index) override { return index == 0 ? &achievement : nullptr; }
  // Indexing the map adds a zero for an accolade without a count, so tests set only the counts
  // they care about.
  uint32_t ProfileAccoladeCount(uint32_t index) override { return counts[index]; }
  bool ProfileHasAccolade(uint32_t index) override { return held.count(index) != 0; }
  // The name is noted even when the read then fails, and on failure `achieved` is left untouched:
  // the caller has to supply its own default.
  bool StoreAchievementAchieved(const char* name, bool* achieved) override {
    asked.push_back(name);
    if (!storeReadable) return false;
    *achieved = true;
    return true;
  }

  static constexpr uint32_t kParts[] = {4, 5};
  std::map<uint32_t, AccoladeRecord> accolades;
  AccoladeAchievementRecord achievement;
  std::vector<AccoladeItemRef> combatItems;
  std::vector<AccoladeItemRef> teamItems[2];
  AccoladeSubcategory subcategories[2];
  AccoladeCategory categories[2];
  std::map<uint32_t, uint32_t> counts;
  std::set<uint32_t> held;
  std::vector<std::string> asked;
  bool present = true, resident = true, storeReadable = true;
  AccoladeRulesListener* listener = nullptr;
  int requests = 0, releases = 0;
};

class AccoladesTest : public MultiplayerScreensFixture {
 protected:
  /// The values written out: numbers whole, undefined as "-", texts as they are; the count, each
  /// item's fourteen values and then its parts and extra text, split by " | ".
  static std::string Texts(const std::vector<flashkit::Value>& values) {
    // `next` is shared by all the `take` calls, so each one goes on where the last stopped. `take`
    // also stops at the end of the values, which turns a list that is too short into a shorter
    // text instead of a read out of bounds.
    std::string line;
    size_t next = 0;
    auto take = [&](size_t count) {
      std::string part;
      for (size_t i = 0; i < count && next < values.size(); ++i, ++next) {
        const flashkit::Value& value = values[next];
        // The test on `i` keeps the comma after a first value that is an empty text; without it
        // the columns would shift unnoticed.
        if (!part.empty() || i > 0) part += ",";
        if (value.IsNumber())
          part += std::to_string(static_cast<int>(value.GetNumber()));
        else if (value.IsBoolean())
          part += value.GetBool() ? "true" : "false";
        else if (value.IsString())
          part += value.GetString();
        else
          part += "-";
      }
      line += (line.empty() ? "" : " | ") + part;
    };
    take(1);
    while (next < values.size()) {
      take(14);
      // The last of the fourteen values is the number of parts. Each part adds a title and a done
      // flag, and one extra text closes the item: 2 parts give 2 * 2 + 1 = 5 more values, 0 parts
      // give 1.
      const size_t parts = static_cast<size_t>(values[next - 1].IsNumber() ? values[next - 1].GetNumber() : 0);
      take(parts * 2 + 1);
    }
    return line;
  }
  AccoladesTest() {
    AddImages({"cat_combat", "sub_survivors", "sub_scavengers", "acc_survivor"});
  }
  UiMenuStateAccolades& Screen() { return static_cast<UiMenuStateAccolades&>(State(kMenuStateMpAccolades)); }
  void Open() {
    Show(kMenuStateMainMenu);
    Show(kMenuStateMpAccolades);
  }
  void Key(int32_t code) {
    // Dropping the earlier calls first means a check after a key sees only what that key caused.
    ClearCalls(kMenuStateMpAccolades);
    Screen().OnButtonDown(code, 0);
  }

  // Must stay declared before `dataInForce_`: members are destroyed in reverse order, so the
  // service binding ends while the data still exists.
  ScriptedAccolades data_;
  ScopedService<UiAccoladeData> dataInForce_{UiAccoladeDataSlot(), data_};
};

TEST_F(AccoladesTest, ACategoryWithoutSubcategoriesSendsItsItemsWithProgress) {
  data_.counts[0] = 7;
  Open();
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetCategories"), std::vector<std::string>({"2 Combat 1 11 Teams 2"}));
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetActiveCategory"), std::vector<std::string>({"0"}));
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "OnGameRulesObjectLoaded").size(), 1u);
  const std::vector<std::string> items = Calls(kMenuStateMpAccolades, "SetItems");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], "3 Marksman  0  11") << "three items: the record without texts is skipped";
  EXPECT_EQ(Screen().itemCount, 3);
  EXPECT_EQ(data_.asked, std::vector<std::string>({"NEW_ACHIEVEMENT_3_1"})) << "index 33: word 3, bit 1";
  ASSERT_NE(Screen().images, nullptr);
  EXPECT_EQ(Screen().images->Count(), 2u) << "the category's and the achievement-like accolade's pictures";
  Key(kMenuCodeRight);
  EXPECT_TRUE(Calls(kMenuStateMpAccolades, "SetActiveSubcategory").empty()) << "no subcategories to step";
}

TEST_F(AccoladesTest, CategoriesWrapAndSubcategoriesKeepTheirSelection) {
  Open();
  // With two categories, going back from 0 wraps to 1, "Teams", the one that has subcategories.
  Key(kMpCodePreviousPage);
  EXPECT_EQ(Screen().activeCategory, 1) << "from the first category to the last";
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetSubcategories"),
            std::vector<std::string>({"2 Survivors 21 Scavengers 22"}));
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetActiveSubcategory"), std::vector<std::string>({"0"}));
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetItems").size(), 1u);
  Key(kMenuCodeLeft);
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetActiveSubcategory"), std::vector<std::string>({"1"})) << "wraps";
  // Index 1 differs from the first item, so the check after leaving and returning cannot pass on a
  // selection that was merely reset.
  Screen().SetSelectedIndex(1);
  Key(kMpCodeNextPage);
  EXPECT_EQ(Screen().activeCategory, 0);
  Key(kMpCodeNextPage);
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetActiveSubcategory"), std::vector<std::string>({"1"}))
      << "the category's subcategory is remembered";
  EXPECT_EQ(Screen().selectedIndex, 1) << "and its item";
  Press(kMenuCodeBack);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
  EXPECT_EQ(data_.releases, 1) << "leaving lets the rules object go";
  EXPECT_EQ(Screen().images, nullptr);
}

TEST_F(AccoladesTest, ACollectionListsItsPartsAndAchievedFillsTheProgress) {
  // The progress is 1 of 2. Only part 5 is held, so Part B is done and Part A is not.
  data_.counts[3] = 1;
  data_.held = {5};
  Open();
  Key(kMpCodeNextPage);
  EXPECT_EQ(Texts(Screen().ItemValues()),
            "1 | Collector,,0,-,21,false,0,0,0,1,false,2,1,2 | Part A,false,Part B,true,-")
      << "a counted accolade shows the subcategory's picture; a part is done when the profile has it";
  // Replaces the set, so part 5 is no longer held on its own. Both parts now read as done purely
  // because accolade 3, the collection, is held. The count stays 1 while the progress goes to 2.
  // No key is needed in between, as `ItemValues` reads the profile afresh.
  data_.held = {3};
  EXPECT_EQ(Texts(Screen().ItemValues()),
            "1 | Collector,,0,-,21,false,0,0,0,1,true,2,2,2 | Part A,true,Part B,true,-")
      << "once achieved the progress is full and every part done";
}

TEST_F(AccoladesTest, AnObjectStillLoadingHoldsInputAndAMissingOneRefusesTheScreen) {
  // Has to be set before `Open`, because the request is made while the screen is entered.
  data_.resident = false;
  Open();
  EXPECT_FALSE(Screen().inputReady);
  EXPECT_TRUE(Calls(kMenuStateMpAccolades, "SetItems").empty()) << "no lists until the load completes";
  ASSERT_NE(data_.listener, nullptr);
  data_.listener->OnRulesObjectLoaded();
  EXPECT_TRUE(Screen().inputReady);
  EXPECT_EQ(Calls(kMenuStateMpAccolades, "SetItems").size(), 1u);
  data_.present = false;
  // `OnEnter` is called directly to get at its result, which `Show` would not hand to the test.
  EXPECT_FALSE(Screen().OnEnter(kMenuStateMainMenu, kMenuStateMpAccolades)) << "no gr_base_mp: the entry fails";
}

TEST_F(AccoladesTest, ItemsCarryTheirKindsAndAnUnreadableStoreFlagCountsAsNotAchieved) {
  // 7 against a required 5: the raw count is sent as 7 and the progress as 5.
  data_.counts[0] = 7;
  Open();
  const std::vector<flashkit::Value> readable = Screen().ItemValues();
  EXPECT_EQ(Texts(readable),
            "3 | Marksman,,0,-,11,false,0,0,0,7,false,5,5,0 | - | Survivor,,1,-,77,false,0,0,0,-,true,-,0,0 | - | "
            "Veteran,,2,20,-,true,-,-,-,-,-,-,-,0 | extra")
      << "the progress is capped at the required count; the achievement-like accolade takes the store's flag";
  // Only the store's answer changes here, so the two texts differ in a single value, Survivor's
  // achieved flag. The accolade stays in the list although its flag cannot be read.
  data_.storeReadable = false;
  EXPECT_EQ(Texts(Screen().ItemValues()),
            "3 | Marksman,,0,-,11,false,0,0,0,7,false,5,5,0 | - | Survivor,,1,-,77,false,0,0,0,-,false,-,0,0 | - | "
            "Veteran,,2,20,-,true,-,-,-,-,-,-,-,0 | extra");
}

}  // namespace
}  // namespace zyn::test
