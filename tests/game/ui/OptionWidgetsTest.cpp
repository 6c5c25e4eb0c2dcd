/*
 * Checks a menu item list built from pairs of id and kind, and the stepping rules of the spinners
 * and sliders it makes. The list passes range, step and enable changes on by id, so items that
 * share an id change together. A spinner's steps stay within its option count, while a slider
 * clamps its steps but not a value set directly.
 */
#include <gtest/gtest.h>

#include "game/ui/MenuItemList.h"

namespace zyn::test {
namespace {

// Id 10 appears twice, so calls by id have to reach indexes 0 and 3. Kind 7 is unknown: index 2
// still counts but holds no item.
constexpr MenuItemDescriptor kDescriptors[] = {{10, kMenuItemSpinner}, {20, kMenuItemSlider}, {30, 7}, {10, kMenuItemSpinner}};

TEST(MenuItemList, BuildsOneItemPerKnownKindOnceAndAddressesThemById) {
  MenuItemList list;
  list.Build(kDescriptors, 4);
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_NE(dynamic_cast<MenuItemSpinner*>(list.GetItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<MenuItemSlider*>(list.GetItem(1)), nullptr);
  EXPECT_EQ(list.GetItem(2), nullptr) << "an unknown kind makes no item";
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_EQ(list.GetItem(4), nullptr);
  list.Build(kDescriptors, 1);
  EXPECT_EQ(list.Count(), 4u) << "built once";
  EXPECT_EQ(list.IndexOfId(20), 1);
  EXPECT_EQ(list.IndexOfId(99), -1);

  // Five options with value 4 put both spinners on the last option, so the step up that follows
  // must leave them at 4.
  list.SetSpinnerRange(10, 0, 5, 4);  // both spinners of id 10
  list.StepItem(10, true);
  EXPECT_EQ(static_cast<MenuItemSpinner*>(list.GetItem(0))->Value(), 4) << "no wrapping at the top";
  EXPECT_EQ(static_cast<MenuItemSpinner*>(list.GetItem(3))->Value(), 4);
  list.SetSpinnerRange(20, 0, 9, 9);  // a slider's id: no spinner changes
  EXPECT_FLOAT_EQ(static_cast<MenuItemSlider*>(list.GetItem(1))->Value(), 0.0f);

  EXPECT_EQ(list.FirstEnabledIndex(), 0);
  EXPECT_EQ(list.LastEnabledIndex(), 3);
  // Disables indexes 0 and 3 together. Index 2 has no item and is passed over, which leaves index
  // 1 as both first and last.
  list.SetItemEnabled(10, false);
  EXPECT_EQ(list.FirstEnabledIndex(), 1);
  EXPECT_EQ(list.LastEnabledIndex(), 1);
  list.SetItemEnabled(20, false);
  EXPECT_EQ(list.FirstEnabledIndex(), -1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST(MenuItemSpinner, StepsStayInsideTheOptions) {
  struct Case {
    int32_t count, value;
    bool up;
    int32_t expected;
  };
  // The last case has no options at all: the value stays 0 and does not become 1 or -1.
  const Case cases[] = {{5, 4, true, 4}, {5, 0, false, 0}, {5, 2, true, 3}, {5, 2, false, 1}, {0, 0, true, 0}};
  for (const Case& c : cases) {
    MenuItemSpinner spinner(1);
    spinner.SetRange(c.count, c.value);
    spinner.Step(c.up);
    EXPECT_EQ(spinner.Value(), c.expected) << c.count << " " << c.value << " " << c.up;
  }
}

TEST(MenuItemSlider, StepsClampAndSnappingRoundsToTheStep) {
  MenuItemSlider slider(1);
  slider.SetRange(0.0f, 1.0f, 0.95f, 0.1f, false);
  // 0.95 + 0.1 would be 1.05, so the step stops at 1.0. The step down then starts from 1.0 and
  // gives 0.9, not 0.95.
  slider.Step(true);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "clamped at the maximum";
  slider.Step(false);
  EXPECT_FLOAT_EQ(slider.Value(), 0.9f);

  slider.SetRange(0.0f, 10.0f, 3.7f, 2.0f, true);  // new step 2, snapping: 3.7 -> 4
  EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
  slider.SetValue(5.2f);
  EXPECT_FLOAT_EQ(slider.Value(), 6.0f) << "2 x trunc(2.6 + 0.5)";
  // 25 / 2 + 0.5 = 13, and 13 x 2 = 26, far above the maximum of 10.
  slider.SetValue(25.0f);
  EXPECT_FLOAT_EQ(slider.Value(), 26.0f) << "a set value is not clamped";
  // The value is rounded before the new step and snap flag take hold: 3 / 2 + 0.5 = 2, and 2 x 2 =
  // 4. With the new step of 0.5 it would have stayed 3.
  slider.SetRange(0.0f, 1.0f, 3.0f, 0.5f, false);  // the given value is not clamped either
  EXPECT_FLOAT_EQ(slider.Value(), 4.0f) << "rounded to the old step of 2 while the old settings snap";
  EXPECT_FALSE(slider.Snaps());
}

}  // namespace
}  // namespace zyn::test
