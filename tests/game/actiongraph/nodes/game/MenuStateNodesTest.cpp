// Menu-state nodes over kept menu states that announce their changes as the screens do: the
// changes a watcher hears by phase and states, and pushes, pops and replacements with their
// success.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuStateChange.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace menu_state_nodes {

using zyn::AGValue;
using zyn::GetUiMenuStateManager;

using zyn::BroadcastMenuStateChange;
using zyn::MenuStateChange;

// Exercises two node types against one fake menu stack: 515 listens for changes and 516 asks for
// them. The fixture puts the fake into the manager's service slot, so the tests and the nodes act
// on the same stack. A push, pop or replacement there broadcasts its change, the watcher sends the
// state concerned on output 0, and the test reads what the harness recorded. Node output has to be
// drained before it is read.
constexpr int32_t kAny = -2;

/// Entered (below, entered); leaving (left, for); left (left, now shown).
class AnnouncingMenuStates final : public ::test::KeptMenuStates {
 public:
  bool PushState(int32_t id, float delay) override {
    // Read before the push, since afterwards Top() is the new state itself; pushing 9 over 7 has
    // to announce (7, 9).
    const int32_t below = Top();
    KeptMenuStates::PushState(id, delay);
    BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, below, id);
    return true;
  }
  // With 7 under 9, a pop announces leaving (9, none) while 9 is still on the stack and left (9,
  // 7) once it is gone. On an empty stack it returns false and announces nothing.
  bool PopState() override {
    const int32_t leaving = Top();
    if (leaving == zyn::kNoMenuState) return false;
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, leaving, zyn::kNoMenuState);
    KeptMenuStates::PopState();
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, leaving, Top());
    return true;
  }
  bool PopStateWithBackSound() override {
    // Counted before the pop is tried, so a request on an empty stack counts too.
    ++backSounds;
    return PopState();
  }
  bool ReplaceTopState(int32_t id) override {
    const int32_t leaving = Top();
    if (leaving == zyn::kNoMenuState) return false;
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeaving, leaving, id);
    KeptMenuStates::ReplaceTopState(id);
    BroadcastMenuStateChange(MenuStateChange::kMenuStateLeft, leaving, id);
    // The entered change carries the replaced state as its first value, where a push gives the
    // state below.
    BroadcastMenuStateChange(MenuStateChange::kMenuStateEntered, leaving, id);
    return true;
  }

  int backSounds = 0;

 private:
  int32_t Top() const { return stack.empty() ? zyn::kNoMenuState : stack.back(); }
};

class MenuStateNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  MenuStateNodesTest() { zyn::InitEventSystem(); }
  AnnouncingMenuStates states_;
  // Declared after states_ and so destroyed first, while the object it refers to still exists.
  zyn::ScopedService<zyn::UiMenuStateManager> useStates_{zyn::UiMenuStateManagerSlot(), states_};
  static Record Watch(int32_t phase, int32_t first, int32_t second) {
    return Record().I32(0, phase).I32(4, first).I32(8, second);
  }
  /// The states sent, once the recorders heard them.
  std::vector<int32_t> States() {
    Drain();
    std::vector<int32_t> states;
    for (const AGValue& value : On(0)) states.push_back(static_cast<int32_t>(value.words[0]));
    return states;
  }
};

TEST_F(MenuStateNodesTest, AWatcherSendsTheStateOfEachChangeOfItsPhase) {
  Build(515, Watch(1, kAny, 7), 0, 1);
  GetUiMenuStateManager().PushState(7, 0.0f);
  GetUiMenuStateManager().PushState(9, 0.0f);
  EXPECT_TRUE(States().empty()) << "entries are phase 0";
  GetUiMenuStateManager().PopState();
  EXPECT_EQ(States(), std::vector<int32_t>{9}) << "left for state 7: the state left";
  Rebuild(515, Watch(1, kAny, kAny), 0, 1);
  GetUiMenuStateManager().PopState();
  EXPECT_EQ(States(), std::vector<int32_t>{7}) << "left for none";
  Rebuild(515, Watch(0, kAny, kAny), 0, 1);
  GetUiMenuStateManager().PushState(12, 0.0f);
  EXPECT_EQ(States(), std::vector<int32_t>{12}) << "the state entered";
}

TEST_F(MenuStateNodesTest, AWatcherOfTwoNamedStatesHearsOnlyThatChange) {
  GetUiMenuStateManager().PushState(3, 0.0f);
  Build(515, Watch(0, 3, 5), 0, 1);
  GetUiMenuStateManager().PushState(4, 0.0f);
  EXPECT_TRUE(States().empty());
  // Without this pop the next push would announce (4, 5); with it 3 is on top again and (3, 5)
  // matches.
  GetUiMenuStateManager().PopState();
  GetUiMenuStateManager().PushState(5, 0.0f);
  EXPECT_EQ(States(), std::vector<int32_t>{5});
}

TEST_F(MenuStateNodesTest, RequestsReportWhetherTheyWereTaken) {
  struct Case {
    uint8_t mode;
    int32_t state;
    uint32_t output;
    int32_t top;  // the shown state after
  };
  const Case cases[] = {
      {1, 0, 1, -1},  // nothing to pop
      {2, 8, 1, -1},  // nothing to replace
      {0, 8, 0, 8},
      {2, 0x10009, 0, 9},  // a replacement names a 16-bit state
      {1, 0, 0, -1},
      {5, 8, 1, -1},
  };
  // The cases share one stack and depend on their order: it is empty for the first two, holds 8
  // after the push, shows 9 after the replacement and is empty again after the second pop. Output
  // 0 means taken, 1 refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Rebuild(516, Record().U8(0, c.mode).I32(4, c.state), 1, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{c.output});
    const uint16_t shown = GetUiMenuStateManager().CurrentIndex();
    EXPECT_EQ(shown == zyn::kMenuStateNone ? -1 : static_cast<int32_t>(shown), c.top);
  }
  EXPECT_EQ(states_.backSounds, 2) << "each pop goes back with the back sound";
}

}  // namespace menu_state_nodes
}  // namespace nodetest
