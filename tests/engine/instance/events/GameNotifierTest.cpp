// The notifier in force: the default one until the game installs its own, and again after
// null is installed.
#include "engine/instance/events/GameNotifier.h"

#include <gtest/gtest.h>

#include "engine/instance/events/DefaultGameNotifier.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/QuietGameNotifier.h"

namespace zyn {
namespace {

// Both answers differ from the default notifier's, so a test can tell which of the two took a
// call.
class CountingNotifier : public ::test::QuietGameNotifier {
 public:
  void OnUnitLoaded(StreamUnit&) override { ++unitsLoaded; }
  bool ShowIntroInstance(Instance&) override { return true; }
  int unitsLoaded = 0;
};

TEST(GameNotifierTest, DefaultIgnoresEventsAndAnswersFalse) {
  IGameNotifier& notifier = GetGameNotifier();
  // Holds only while no earlier test has left its own notifier installed, since the installed
  // pointer is shared by the whole process.
  ASSERT_EQ(&notifier, &GetDefaultGameNotifier());
  Instance instance;
  StreamUnit unit;
  notifier.OnUnitLoaded(unit);
  notifier.OnInstanceBirth(instance);
  notifier.OnWorldShifted(Vector3{1, 0, 0, 0});
  EXPECT_FALSE(notifier.ShowIntroInstance(instance));
  EXPECT_FALSE(notifier.IsPlayerHeldInstanceValid(instance, true));
  EXPECT_FALSE(notifier.QueryProfileState());
}

// The notifier here lives on the stack, so null has to be installed before the test ends, or the
// global pointer would outlive its target.
TEST(GameNotifierTest, InstallingNullRestoresTheDefault) {
  CountingNotifier game;
  SetGameNotifier(&game);
  StreamUnit unit;
  Instance instance;
  GetGameNotifier().OnUnitLoaded(unit);
  EXPECT_TRUE(GetGameNotifier().ShowIntroInstance(instance));
  SetGameNotifier(nullptr);
  GetGameNotifier().OnUnitLoaded(unit);
  // Two loads were sent but one was counted: the second came after null was installed and went to
  // the default.
  EXPECT_EQ(game.unitsLoaded, 1);
  EXPECT_FALSE(GetGameNotifier().ShowIntroInstance(instance));
  EXPECT_EQ(&GetGameNotifier(), &GetDefaultGameNotifier());
}

}  // namespace
}  // namespace zyn
