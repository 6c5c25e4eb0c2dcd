#include "online/OnlineShellHooks.h"

namespace zyn {
namespace {

// No shell: never at the menu, nothing to leave, a clock that does not run.
class LeastOnlineShellHooks final : public OnlineShellHooks {
 public:
  int32_t MainTrackerState() override { return 0; }
  void ReturnToMainMenu(int32_t, int32_t) override {}
  void ClearNetworkFlags() override {}
  uint32_t GameClockMilliseconds() override { return 0; }
  void ResetEffectSlots() override {}
};

}  // namespace

ServiceSlot<OnlineShellHooks>& OnlineShellHooksSlot() {
  static LeastOnlineShellHooks least;
  static ServiceSlot<OnlineShellHooks> slot(least);
  return slot;
}

OnlineShellHooks& GetOnlineShellHooks() { return OnlineShellHooksSlot().Get(); }

}  // namespace zyn
