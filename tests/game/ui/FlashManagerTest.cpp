/*
 * Checks that the game flow's manager passes layer states, resets, pumps and load steps on to the
 * Flash UI manager beneath it.
 */
#include <gtest/gtest.h>

#include "game/ui/FlashManager.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

using FlashManagerTest = FlashUiTest;

TEST_F(FlashManagerTest, TheGameFlowDrivesTheFlashUiManager) {
  FlashManager& flash = GetFlashManager();
  flash.SetLayerState(1, 1, 1);
  EXPECT_EQ(manager().LayerSuspension(1), 1u);
  flash.SetLayerState(1, 0, 1);
  EXPECT_EQ(manager().LayerSuspension(1), 0u);
  // A suspended layer and a halted update are both left behind for Reset to undo.
  flash.SetLayerState(4, 1, 6);
  manager().SetUpdateEnabled(false);
  flash.Reset();
  EXPECT_EQ(manager().LayerSuspension(4), 0u);
  EXPECT_TRUE(manager().IsUpdateEnabled());

  IScaleformMovieInstance* menu = manager().CreateMovieInstance(Movie("Menu", 1200, ""), nullptr, nullptr, 0);
  manager().CloseInstance(menu);
  EXPECT_TRUE(flash.IsBusy());  // a level load waits for the fade
  int pumps = 0;
  // The cap of 20 ends the loop if the fade never finishes.
  while (flash.IsBusy() && pumps < 20) {
    flash.Pump();
    ++pumps;
  }
  EXPECT_FALSE(flash.IsBusy());
  EXPECT_EQ(pumps, 3);  // 5 frame units over two passes a pump
  flash.LoadStep();
  EXPECT_EQ(manager().FindMovieByName("Menu"), nullptr);
}

}  // namespace
}  // namespace zyn::test
