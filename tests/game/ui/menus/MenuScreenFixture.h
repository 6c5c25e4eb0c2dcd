#pragma once
// The menu states over real movies: the menu manager's test bench defines the panels' movies
// by number, the host loads them through that menu manager and routes their calls back to it,
// and the states are the game's menu-state manager (installed in its slot for the test).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/menus/MenuStateFakes.h"

namespace zyn::test {

class MenuScreenFixture : public MenuManagerFixture {
 protected:
  MenuScreenFixture() {
    host_.loadMovie = [this](int32_t number) { return menus_.LoadMovie(number, kAnyPlayerFilter, nullptr, 0); };
    host_.routeMovieCall = [this](IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                                  uint32_t count, MenuScreenOperations* screen) {
      return menus_.OnMovieEvent(movie, method, args, count, screen);
    };
    states_.CreateStates();
  }
  /// Pushes and applies `id` at once.
  void Show(int32_t id) {
    states_.PushState(id, 0.0f);
    states_.Update();
  }
  /// Runs frames until `seconds` have passed on the host's clock.
  void RunFor(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += host_.frameSeconds) {
      host_.nowMs += static_cast<uint64_t>(host_.frameSeconds * 1000.0f);
      states_.Update();
    }
  }
  UiMenuStateBase& State(int32_t id) { return *states_.GetState(id); }
  /// The panel calls the movie logged since the last look (the log is emptied).
  static std::vector<std::string> TakeInvokes(IScaleformMovieInstance* movie) {
    std::vector<std::string> paths = Invokes(movie);
    Full(movie)->View()->ClearCallLog();
    return paths;
  }
  static bool Contains(const std::vector<std::string>& paths, const std::string& path) {
    for (const std::string& p : paths)
      if (p == path) return true;
    return false;
  }
  /// Makes the movie call its host as a panel does (button, item, target).
  static void Mouse(IScaleformMovieInstance* movie, const char* event, int32_t button, int32_t item,
                    const char* target) {
    const flashkit::Value args[] = {flashkit::Value(static_cast<double>(button)),
                                    flashkit::Value(static_cast<double>(item)), flashkit::Value(target)};
    Full(movie)->View()->InjectCall(event, args, 3);
  }

  ScriptedMenuHost host_;
  UiMenuStateManagerImpl states_{host_};
  ScopedService<UiMenuStateManager> useStates_{UiMenuStateManagerSlot(), states_};
};

}  // namespace zyn::test
