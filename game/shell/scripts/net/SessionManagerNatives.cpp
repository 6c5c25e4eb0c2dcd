#include "game/shell/scripts/net/SessionManagerNatives.h"

#include <iterator>

#include "engine/script/natives/NativeArguments.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/tracker/MainTracker.h"

using zyn::BuiltNative;

namespace session_manager_natives {
namespace {

// 7 to 9: the station's role.
void IsHost(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreBoolResult(result, zyn::NetManagerBase::IsHost()); }
void IsClient(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, zyn::NetManagerBase::IsClient());
}
void IsOffline(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, zyn::NetManagerBase::IsOffline());
}

// 12: leaves the network game, unless the game is at the main menu.
void LeaveNetGame(void*, uint32_t, const uint32_t*, void*) {
  zyn::MainTracker& tracker = zyn::GetMainTracker();
  if (tracker.currentState != zyn::MainTracker::kMainMenu) tracker.SetState(zyn::MainTracker::kLeaveNetGame);
}

// 17: no object; 18: the empty text.
void NoObject(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreIntResult(result, 0); }
void EmptyText(void*, uint32_t, const uint32_t*, void* result) { zyn::StoreTextResult(result, ""); }

constexpr BuiltNative kSessionManagerList[] = {{7, &IsHost},        {8, &IsClient},  {9, &IsOffline},
                                               {12, &LeaveNetGame}, {17, &NoObject}, {18, &EmptyText}};
static_assert(std::size(kSessionManagerList) == 6);

}  // namespace
}  // namespace session_manager_natives

std::span<const BuiltNative> SessionManagerNatives() { return session_manager_natives::kSessionManagerList; }
