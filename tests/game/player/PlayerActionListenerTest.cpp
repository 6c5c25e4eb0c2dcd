// The player-action listeners: their one list in registration order, a listener that leaves
// during a broadcast, and the list gone with its last listener.

#include "game/player/progression/PlayerActionListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/player/Player.h"

namespace {

// Global because the listeners that write to it can be gone before a test reads it; the fixture's
// constructor empties it for each test.
std::vector<std::string> g_heard;

class NamedListener final : public zyn::PlayerActionListener {
 public:
  explicit NamedListener(std::string name) : name_(std::move(name)) {}
  void OnPlayerDied(zyn::Player&) override {
    g_heard.push_back(name_);
    // The name is stored before the hook runs, so a hook that destroys other listeners cannot
    // change whether this one was recorded.
    if (onHeard) onHeard();
  }
  std::function<void()> onHeard;

 private:
  std::string name_;
};

class PlayerActionListenerTest : public ::testing::Test {
 protected:
  PlayerActionListenerTest() { g_heard.clear(); }
  zyn::Player player;
};

TEST_F(PlayerActionListenerTest, ADeathReachesEveryListenerInTheOrderTheyJoined) {
  // Counts are compared with this starting value, so listeners registered elsewhere in the process
  // do not upset the test.
  const uint32_t before = zyn::PlayerActionListener::ListenerCount();
  {
    NamedListener first("first");
    NamedListener second("second");
    EXPECT_EQ(zyn::PlayerActionListener::ListenerCount(), before + 2);
    zyn::BroadcastPlayerDied(player);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first", "second"}));
  }
  EXPECT_EQ(zyn::PlayerActionListener::ListenerCount(), before) << "both left";
  g_heard.clear();
  zyn::BroadcastPlayerDied(player);
  EXPECT_TRUE(g_heard.empty()) << "nobody listens";
}

TEST_F(PlayerActionListenerTest, AListenerThatLeavesDuringTheBroadcastIsNotCalledAfterwards) {
  // The objects join as second, first, third, so the expected result shows joining order and not
  // the order of their names. The hook captures third by reference, which is why third has to
  // exist before the hook is set.
  auto second = std::make_unique<NamedListener>("second");
  NamedListener first("first");
  auto third = std::make_unique<NamedListener>("third");
  second->onHeard = [&] { third.reset(); };  // the third goes while the second is told
  zyn::BroadcastPlayerDied(player);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"second", "first"}));
  second.reset();
}

}  // namespace
