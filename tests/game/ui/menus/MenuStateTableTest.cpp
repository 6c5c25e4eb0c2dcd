/*
 * Checks the fixed table of menu states, first by itself and then through a manager that has built
 * its states from it. The expected ids are written out in full, so a changed flag shows up as a
 * difference between two sets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/MenuStateTable.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/menus/MenuStateFakes.h"

namespace zyn::test {
namespace {

TEST(MenuStateTableTest, EveryIdHasAUniqueShortNameThatFindsItAgain) {
  std::set<std::string> names;
  for (int32_t id = 0; id < kMenuStateCount; ++id) {
    const char* name = GetMenuStateEntry(id).name;
    EXPECT_LE(std::strlen(name), static_cast<size_t>(kMenuStateNameMax)) << id;
    // insert reports false for a name already in the set, which is how a duplicate is caught.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(FindMenuStateIdByName(name), id);
  }
  EXPECT_STREQ(GetMenuStateEntry(13).name, "counter");
  EXPECT_STREQ(GetMenuStateEntry(49).name, "dtp::MENU_STATE_PAUSE");
  EXPECT_EQ(FindMenuStateIdByName(nullptr), -1);
  EXPECT_EQ(FindMenuStateIdByName("dtp::MENU_STATE_"), -1) << "names match whole";
}

TEST(MenuStateTableTest, SetUpGivesEachStateItsTableFlags) {
  ScriptedMenuHost host;
  UiMenuStateManagerImpl states(host);
  states.CreateStates();
  std::set<int32_t> notStackable, keepsSelection, shared;
  for (int32_t id = 0; id < kMenuStateCount; ++id) {
    const UiMenuStateBase& state = states.GetStateUnchecked(id);
    EXPECT_EQ(state.Id(), id);
    if (state.notStackable) notStackable.insert(id);
    // The set holds the exceptions, so the flag is negated.
    if (!state.resetSelectionOnLeave) keepsSelection.insert(id);
    if (state.usesSharedMovie) shared.insert(id);
    // State 76 is the single one that leaves the screen uncovered.
    EXPECT_EQ(state.coversScreen, id != 76) << id;
    // States 49 to 52 are the ones whose movies do not linger.
    EXPECT_EQ(state.lingerMovieOnExit, id < 49 || id > 52) << id;
  }
  EXPECT_EQ(notStackable, (std::set<int32_t>{0, 17, 32, 33, 60, 73, 78, 79, 80}));
  EXPECT_EQ(keepsSelection, (std::set<int32_t>{5, 6, 7, 19, 25, 26, 27, 28}));
  EXPECT_EQ(shared, (std::set<int32_t>{5, 6, 7, 19, 61, 62, 79, 80, 81}));
  EXPECT_EQ(states.GetStateUnchecked(49).movieNumber, 8);
  EXPECT_STREQ(states.GetStateUnchecked(49).panelClip, "clip_mc");
  EXPECT_EQ(states.FindStateByName("dtp::MENU_STATE_LOBBY"), 34);
}

}  // namespace
}  // namespace zyn::test
