/*
 * Checks the arithmetic and movement rules behind menu selection. Two free functions are tested
 * directly: one turns a panel's answer into an item count, the other finds the nearest item in a
 * direction. The NavScreen tests then move a real UiMenuStateBase, as a list or as a grid, where a
 * press and a held repeat differ at the edges. The selection and the wrap hold stay in the screen
 * between calls, so the order of the steps in each test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuNavigation.h"
#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn::test {
namespace {

TEST(MenuNavigationTest, ThePanelsItemCountIsCutCappedAndNeverNegative) {
  struct Case {
    double answer;
    int32_t count;
  };
  // 4.9 is cut to 4, not rounded. 1e12 does not fit an int32_t, so the limit must be applied
  // before the conversion. Infinity gives 0 like NaN, and not the cap of 105.
  const Case cases[] = {{4.9, 4},     {0.0, 0},   {-3.0, 0},
                        {105.0, 105}, {106.0, 105}, {1e12, 105},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), 0}};
  for (const Case& c : cases) EXPECT_EQ(NavItemCountFromPanel(c.answer), c.count) << c.answer;
}

TEST(MenuNavigationTest, TheNearestItemWeighsTheOffAxisDistanceAndTiesGoToTheLowerIndex) {
  // Distance across the direction counts 2.5 times: item 2 costs sqrt(81 + 7.5^2), about 11.7, and
  // loses to item 1 at 10. Unweighted it would win with about 9.5. Item 5 is nearer on the left
  // than item 4 but is marked unreachable, and the entry with index -1 is skipped although it lies
  // straight up.
  const MenuNavItem items[] = {{0, 0, 0}, {1, 10, 0}, {2, 9, 3}, {3, 2, 5}, {4, -2, 5}, {5, -1, 0, false}, {-1, 0, -9}};
  struct Case {
    int32_t code;
    int32_t found;
    const char* why;
  };
  const Case cases[] = {
      {kMenuCodeRight, 1, "(10, 0) by 10 beats (9, 3) by sqrt(81 + 7.5^2)"},
      {kMenuCodeDown, 3, "(2, 5) and (-2, 5) tie: the lower index"},
      {kMenuCodeLeft, 4, "the nearer item to the left cannot be reached"},
      {kMenuCodeUp, -1, "an empty entry is no item"},
      {kMenuCodeBack, -1, "not a direction"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNearestNavItem(items, 7, 0, c.code, 0, 0), c.found) << c.why;
}

/// A list of `count` items, or a row of them 10 apart when `grid` is set.
class NavScreen : public ::testing::Test {
 protected:
  // List items all share one position, since a list moves by index; grid items need distinct
  // positions to be found by direction. The vector ends with this function, so the screen must
  // hold its own copy of the items.
  void Build(int32_t count, bool grid) {
    std::vector<MenuNavItem> items;
    for (int32_t i = 0; i < count; ++i) items.push_back({i, grid ? 10.0f * i : 0.0f, 0.0f});
    screen.SetNavItems(items.data(), count);
    screen.gridNavigation = grid;
  }
  UiMenuStateBase screen{22, -1, nullptr};
};

TEST_F(NavScreen, AListWrapsAtOnceOnAPressAndAfterOneHeldRepeat) {
  Build(4, false);
  screen.selectedIndex = 3;
  EXPECT_TRUE(screen.Navigate(kMenuCodeDown, false));
  EXPECT_EQ(screen.selectedIndex, 0) << "a press wraps";
  screen.selectedIndex = 3;
  // The refused repeat is remembered, which is why the same call succeeds the second time.
  EXPECT_FALSE(screen.Navigate(kMenuCodeDownRepeat, true));
  EXPECT_EQ(screen.selectedIndex, 3) << "a repeat stops at the end once";
  EXPECT_TRUE(screen.Navigate(kMenuCodeDownRepeat, true));
  EXPECT_EQ(screen.selectedIndex, 0);
  EXPECT_TRUE(screen.Navigate(kMenuCodeUp, false));
  EXPECT_EQ(screen.selectedIndex, 3) << "up from the first wraps to the last";
  EXPECT_FALSE(screen.Navigate(kMenuCodeRight, false)) << "a vertical list ignores left and right";
}

TEST_F(NavScreen, WithNavigationDisabledAListNeverMovesAndAGridStopsAtItsEdges) {
  Build(4, false);
  screen.navigationEnabled = false;
  EXPECT_FALSE(screen.Navigate(kMenuCodeDown, false));
  EXPECT_EQ(screen.selectedIndex, 0);
  // Building again keeps navigationEnabled false and the selection at 0, so two moves reach index
  // 2 and the third is refused without wrapping.
  Build(3, true);
  EXPECT_TRUE(screen.Navigate(kMenuCodeRight, false));
  EXPECT_TRUE(screen.Navigate(kMenuCodeRight, false));
  EXPECT_FALSE(screen.Navigate(kMenuCodeRight, false));
  EXPECT_EQ(screen.selectedIndex, 2);
}

TEST_F(NavScreen, AGridWrapsToTheFarSideAfterOneHeldRepeat) {
  Build(3, true);
  screen.selectedIndex = 2;
  EXPECT_FALSE(screen.Navigate(kMenuCodeRightRepeat, true));
  // The refused repeat is counted here, and the next one sees the count and wraps.
  EXPECT_EQ(screen.wrapHold, 1);
  EXPECT_TRUE(screen.Navigate(kMenuCodeRightRepeat, true));
  EXPECT_EQ(screen.selectedIndex, 0);
  EXPECT_TRUE(screen.Navigate(kMenuCodeLeft, false));
  EXPECT_EQ(screen.selectedIndex, 2) << "a press wraps at once";
}

TEST_F(NavScreen, TheSelectionAcceptsOnePastTheLastItemAndNothingBeyond) {
  Build(4, false);
  // Four items have indexes 0 to 3, yet 4 is accepted. The calls with 5 and -1 are ignored, not
  // clamped, so the selection stays at 4.
  screen.SetSelectedIndex(4);
  EXPECT_EQ(screen.selectedIndex, 4);
  screen.SetSelectedIndex(5);
  screen.SetSelectedIndex(-1);
  EXPECT_EQ(screen.selectedIndex, 4);
}

TEST_F(NavScreen, MoreItemsThanThePanelCanHoldAreCut) {
  std::vector<MenuNavItem> items(200);
  // Each item's y equals its index, so the height shows which items were counted.
  for (int32_t i = 0; i < 200; ++i) items[i] = {i, 0.0f, static_cast<float>(i)};
  screen.SetNavItems(items.data(), 200);
  EXPECT_EQ(screen.navItemCount, kMaxNavItems);
  EXPECT_EQ(screen.NavItem(kMaxNavItems - 1).index, kMaxNavItems - 1);
  // The height comes from the last item kept; 199 here would mean that the cut items were still
  // measured.
  EXPECT_FLOAT_EQ(screen.gridHeight, kMaxNavItems - 1.0f);
}

}  // namespace
}  // namespace zyn::test
