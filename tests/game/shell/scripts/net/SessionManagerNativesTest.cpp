// The session manager's role natives read the network manager, and leaving the network game
// switches the main tracker unless it is at the main menu.
#include "game/shell/scripts/net/SessionManagerNatives.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/tracker/MainTracker.h"

namespace test {
namespace {

/// A text result slot must hold a text (or none) before the call: it starts empty.
uint32_t SessionCall(uint16_t position, uint32_t before = 0xEEEEEEEEu) {
  for (const zyn::BuiltNative& native : SessionManagerNatives()) {
    if (native.position != position) continue;
    uint32_t result = before;
    native.thunk(nullptr, 0, nullptr, &result);
    return result;
  }
  ADD_FAILURE() << "no native " << position;
  return 0;
}

TEST(SessionManagerNativesTest, TheRoleIsTheNetworkManagers) {
  EXPECT_EQ(SessionCall(7) & 0xFF, zyn::NetManagerBase::IsHost() ? 1u : 0u);
  EXPECT_EQ(SessionCall(8) & 0xFF, zyn::NetManagerBase::IsClient() ? 1u : 0u);
  EXPECT_EQ(SessionCall(9) & 0xFF, zyn::NetManagerBase::IsOffline() ? 1u : 0u);
  EXPECT_EQ(SessionCall(17), 0u);
  const uint32_t text = SessionCall(18, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(zyn::ScriptAddress(text))), "");
  zyn::ScriptFree(zyn::ScriptAddress(text));
}

TEST(SessionManagerNativesTest, LeavingTheNetGameKeepsTheMainMenu) {
  zyn::MainTracker& tracker = zyn::GetMainTracker();
  tracker.Reset();
  tracker.currentState = zyn::MainTracker::kMainMenu;
  SessionCall(12);
  EXPECT_EQ(tracker.currentState, zyn::MainTracker::kMainMenu);
  tracker.Reset();
}

}  // namespace
}  // namespace test
