/*
 * Drives the state manager with scripted held codes and a hand-moved clock, and checks what
 * reaches the screen on top. A recording screen with four items takes the place of state 22 and
 * writes its calls into a shared list. Every Frame moves the clock, sets the held codes and
 * updates once, so presses, repeats and releases all come from the difference between frames. The
 * timing rules therefore depend on the milliseconds given to each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/menus/MenuStateFakes.h"

namespace zyn::test {
namespace {

constexpr int32_t kList = 22;
constexpr int32_t kOther = 23;

class MenuInputRoutingTest : public ::testing::Test {
 public:
  MenuInputRoutingTest() {
    states.CreateStates();
    auto screen = std::make_unique<RecordingScreen>(kList, calls);
    // The plain pointer is taken before ownership moves to the manager, and is valid only while
    // the manager keeps this screen.
    list = screen.get();
    states.SetState(std::move(screen));
    const MenuNavItem items[4] = {{0}, {1}, {2}, {3}};
    list->SetNavItems(items, 4);
    list->gridNavigation = false;  // a vertical list
    states.PushState(kList, 0.0f);
    states.Update();
    host.nowMs += 250;  // past the lock of the change
    // Drops the calls made by opening the screen, so that each test sees only its own.
    calls.clear();
  }
  /// One frame with `codes` held, `ms` after the last.
  void Frame(std::initializer_list<int32_t> codes, uint64_t ms = 33) {
    host.nowMs += ms;
    host.held = codes;
    states.Update();
  }

  // The manager is built with a reference to the host, so the host has to be declared first.
  ScriptedMenuHost host;
  UiMenuStateManagerImpl states{host};
  std::vector<std::string> calls;
  RecordingScreen* list = nullptr;
};

TEST_F(MenuInputRoutingTest, TheWatchedCodesAreTheMenuRangesWithout288) {
  const std::vector<int32_t>& codes = states.WatchedInputCodes();
  EXPECT_EQ(codes.size(), 48u);
  // The codes are not in ascending order: the first, 273, is greater than the last, 202.
  EXPECT_EQ(codes.front(), 273);
  EXPECT_EQ(codes.back(), 202);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 288), 0);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 83), 1);
}

TEST_F(MenuInputRoutingTest, NoInputForAQuarterSecondAfterAChange) {
  states.PushState(kOther, 0.0f);
  states.Update();
  states.PopState(false, 0.0f);
  host.nowMs += 10;
  states.Update();  // back on the list: locked until now + 250 ms
  calls.clear();
  // The lock is taken at the update above, so this frame is 200 ms into it and blocked. The next
  // is at exactly 250 ms and gets through: the end of the lock no longer blocks.
  Frame({kMenuCodeDown}, 200);
  EXPECT_TRUE(calls.empty());
  Frame({kMenuCodeDown}, 50);
  EXPECT_EQ(calls, std::vector<std::string>{"22 down 277"});
}

// Counted from the press: index 1 at 0 ms, nothing at 200, 2 at 300, nothing at 350, 3 at 400. The
// repeat at 500 ms meets the end of the list and starts a 300 ms hold, so 600 does nothing and 800
// wraps to 0.
TEST_F(MenuInputRoutingTest, AHeldDirectionMovesOnceThenRepeatsAfter300ThenEvery100Ms) {
  Frame({kMenuCodeDown});
  EXPECT_EQ(list->selectedIndex, 1);
  Frame({kMenuCodeDownRepeat}, 200);
  EXPECT_EQ(list->selectedIndex, 1) << "repeats wait 300 ms after the press";
  Frame({kMenuCodeDownRepeat}, 100);
  EXPECT_EQ(list->selectedIndex, 2);
  Frame({kMenuCodeDownRepeat}, 50);
  EXPECT_EQ(list->selectedIndex, 2) << "then every 100 ms";
  Frame({kMenuCodeDownRepeat}, 50);
  EXPECT_EQ(list->selectedIndex, 3);
  Frame({kMenuCodeDownRepeat}, 100);
  EXPECT_EQ(list->selectedIndex, 3) << "the end of the list holds a repeat once";
  Frame({kMenuCodeDownRepeat}, 100);
  EXPECT_EQ(list->selectedIndex, 3) << "held 300 ms at the edge";
  Frame({kMenuCodeDownRepeat}, 200);
  EXPECT_EQ(list->selectedIndex, 0) << "then it wraps";
}

TEST_F(MenuInputRoutingTest, SelectWithTheBackButtonSelectedArrivesAsBack) {
  list->backButtonSelected = true;
  Frame({kMenuCodeSelect});
  // The empty frame releases select. The release must arrive as 83 too, or the screen would see a
  // press of one code and the release of another.
  Frame({});
  list->backButtonSelected = false;
  Frame({kMenuCodeSelect});
  EXPECT_EQ(calls, (std::vector<std::string>{"22 down 83", "22 up 83", "22 down 289", "22 select 0"}));
}

TEST_F(MenuInputRoutingTest, NothingIsRoutedWhileTheScreenOrTheGameHoldsInputBack) {
  struct Case {
    const char* name;
    void (*hold)(MenuInputRoutingTest&);
  };
  const Case cases[] = {
      {"input not allowed", [](MenuInputRoutingTest& t) { t.list->inputAllowed = false; }},
      {"input not ready", [](MenuInputRoutingTest& t) { t.list->inputReady = false; }},
      {"a notification shows", [](MenuInputRoutingTest& t) { t.host.menusMayTakeInput = false; }},
      {"a delay runs", [](MenuInputRoutingTest& t) { t.states.PushState(kOther, 1.0f); }},
  };
  for (const Case& c : cases) {
    c.hold(*this);
    // Clears after the hold, so that calls caused by setting it up are not taken for routed input.
    calls.clear();
    Frame({kMenuCodeDown});
    EXPECT_TRUE(calls.empty()) << c.name;
    // Resets the three flags but not the delay, which keeps running; that case has to stay last.
    list->inputAllowed = list->inputReady = host.menusMayTakeInput = true;
  }
}

}  // namespace
}  // namespace zyn::test
