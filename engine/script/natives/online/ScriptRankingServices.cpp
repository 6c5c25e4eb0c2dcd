/*
 * Supplies the fallback ranking services and the slot that hands out the current ones. The slot is
 * read on each call, so a caller that does not keep the reference follows a later installation.
 */
#include "engine/script/natives/online/ScriptRankingServices.h"

namespace zyn {

namespace {

/// No board: no read starts, so none is delivered.
class NoRankingServices final : public ScriptRankingServices {
 public:
  int32_t StartLeaderboardRead(const ScriptLeaderboardQuery&, ScriptLeaderboardListener&) override {
    return kReadNotStarted;
  }
  void CancelLeaderboardReads(ScriptLeaderboardListener&) override {}
  void OpenUserPage(uint64_t) override {}
};

}  // namespace

ServiceSlot<ScriptRankingServices>& ScriptRankingServicesSlot() {
  // Declared before the slot, which refers to it, so it is also destroyed after it.
  static NoRankingServices none;
  static ServiceSlot<ScriptRankingServices> slot(none);
  return slot;
}

ScriptRankingServices& GetScriptRankingServices() { return ScriptRankingServicesSlot().Get(); }

}  // namespace zyn
