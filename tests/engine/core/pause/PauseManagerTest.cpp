/*
 * Checks when pausing takes effect and which notification codes it sends. Requests and holds are
 * reported at once, but the paused state follows them only in Update; Reset is the exception and
 * clears it directly. Traced through the tests, 4 and 8 mark a request added and removed, 16 and
 * 32 a hold added and removed, 1 pausing, 2 resuming, 64 a reset and 128 the removal of an unknown
 * requester.
 */
#include "engine/core/pause/PauseManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder final : zyn::CallbackBase1P<void, unsigned int> {
  std::vector<unsigned int> codes;
  void Call(unsigned int code) override { codes.push_back(code); }
};

class PauseManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(zyn::PauseManager::Create(), nullptr);
    EXPECT_EQ(zyn::PauseManager::Create(), nullptr);
    Pause().AddListener(&listener_);
    Pause().AddListener(nullptr);  // never invoked
  }
  // The manager is destroyed before listener_, whose address it was given.
  void TearDown() override { zyn::PauseManager::Destroy(); }
  static zyn::PauseManager& Pause() { return *zyn::GetPauseManager(); }

  Recorder listener_;
};

TEST_F(PauseManagerTest, RequestersPauseAtTheNextUpdateAndTheLastOneGoingResumes) {
  Recorder menu;
  Pause().AddRequest(&menu);
  EXPECT_FALSE(Pause().IsPaused());
  Pause().Update();
  EXPECT_TRUE(Pause().IsPaused());
  Pause().RemoveRequest(&menu);
  Pause().Update();
  EXPECT_FALSE(Pause().IsPaused());
  EXPECT_EQ(listener_.codes, (std::vector<unsigned int>{4, 1, 8, 2}));
  EXPECT_EQ(menu.codes, (std::vector<unsigned int>{4, 1, 8, 2})) << "requesters hear too, released ones until resumed";
  Pause().Update();
  EXPECT_EQ(menu.codes.size(), 4u) << "released requesters are dropped on resuming";
}

TEST_F(PauseManagerTest, AHoldFreezesThePausedStateInBothDirections) {
  Recorder hold, menu;
  Pause().AddHold(&hold);
  Pause().AddRequest(&menu);
  // The request is registered, but the hold keeps this update from pausing.
  Pause().Update();
  EXPECT_FALSE(Pause().IsPaused());
  Pause().RemoveRequest(&menu);
  Pause().AddRequest(&menu);
  Pause().RemoveHold(&hold);
  EXPECT_FALSE(Pause().IsPaused()) << "removing the last hold changes nothing until Update";
  EXPECT_EQ(listener_.codes, (std::vector<unsigned int>{16, 4, 8, 4, 32}));
  Pause().Update();
  EXPECT_TRUE(Pause().IsPaused());
}

TEST_F(PauseManagerTest, RemovingAStrangerNotifiesAndResetClearsAllButListeners) {
  Recorder stranger, menu;
  Pause().RemoveRequest(&stranger);
  Pause().AddRequest(&menu);
  Pause().Update();
  Pause().Reset();
  EXPECT_FALSE(Pause().IsPaused());
  // The request went with the reset, so this update does not pause again. Resuming by reset sends
  // 64 and no 2.
  Pause().Update();
  EXPECT_EQ(listener_.codes, (std::vector<unsigned int>{128, 4, 1, 64}));
  EXPECT_TRUE(stranger.codes.empty());
}

}  // namespace
