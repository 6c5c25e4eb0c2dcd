/*
 * Brings the online layer up at start and takes it down at exit. The hooks and the service domain
 * are put in place before the layer is created and initialised. The script ranking is installed in
 * either case, while the script layer, profile client and members service need a created layer. At
 * exit the summary is logged first, then the infocast is released and the layer destroyed.
 */
#include "game/shell/loop/GameOnline.h"

#include <cstdio>
#include <string>

#include "engine/core/log/Log.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"
#include "online/OLAPI.h"
#include "online/OLInfocast.h"
#include "online/OLMetricsContext.h"
#include "online/OLPlayerProfileRequest.h"
#include "online/OLScriptOnlineLayer.h"
#include "online/OLScriptRanking.h"
#include "online/OnlineMembersService.h"
#include "online/OnlineShellHooks.h"
#include "online/feldra/core/Runtime.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {
namespace {

constexpr unsigned kSummarySize = 256;

class ShellOnlineHooks final : public OnlineShellHooks {
 public:
  int32_t MainTrackerState() override { return GetMainTracker().currentState; }
  void ReturnToMainMenu(int32_t reason, int32_t second) override { GetMainTracker().ReturnToMainMenu(reason, second); }
  // The shell keeps no network-play flags of its own yet: nothing to clear.
  void ClearNetworkFlags() override {}
  uint32_t GameClockMilliseconds() override { return GetGameFlowState().totalClockMs; }
  // The visual effects' slot table is not built yet.
  void ResetEffectSlots() override {}
};

// Without the setting the library keeps the domain it has (none unless a test gave one).
void ApplyServiceDomainSetting() {
  const std::string path = platform::SettingsFile::DefaultPath();
  std::string domain;
  // Without a settings path or a readable value the function returns before touching the domain.
  if (path.empty() || !platform::SettingsFile(path).ReadString(kOnlineSettingsKey, kServiceDomainValue, &domain)) return;
  // A refused name also clears any domain set earlier, which matches the offline play announced in
  // the log.
  if (!Feldra::SetServiceDomain(domain.c_str())) {
    Log("[Online] The service domain setting is too long; the game plays offline");
    Feldra::SetServiceDomain("");
  }
}

}  // namespace

const OLConfig& GameOnlineConfig() {
  // Static, so that the reference and the pointer handed to CreateOLAPI stay valid.
  static const OLConfig config{"Vallorn 9", "kolv", "VN9ProductID_G4W", 0, 1, OLConfig::kGame, 0};
  return config;
}

void StartGameOnline() {
  static ShellOnlineHooks hooks;
  OnlineShellHooksSlot().Install(hooks);
  ApplyServiceDomainSetting();
  CreateOLAPI(&GameOnlineConfig());
  // A failed start is not fatal. The check below asks whether the layer was created, not whether
  // it started, so an offline game can still get its script layer and services.
  if (!GetOLAPI().Initialise()) Log("[Online] The online services did not start (no service domain?): playing offline");
  InstallScriptRanking();
  if (GetCreatedOLAPI() == nullptr) return;
  InstallScriptOnlineLayer();
  InstallOnlineProfileClient();
  InstallOnlineMembersService();
}

void FormatOnlineSummary(char* buffer, unsigned size) {
  const OLAPI& online = GetOLAPI();
  const OLWebServiceClient& client = online.GetWebServiceClient();
  const OLWebServiceClient::Counts& counts = client.GetCounts();
  // The metrics context may be null; both of its counts are then printed as 0.
  const OLMetricsContext* metrics = online.GetMetricsContext();
  std::snprintf(buffer, size,
                "[Online] library %d, sign-in state %d, service state %d, requests %u (completed %u, failed %u), "
                "metric events %u (dropped %u)",
                online.IsInitialised() ? 1 : 0, online.GetSigninState(OLAPI::kNoUser), client.GetState(),
                counts.submitted, counts.completed, counts.failed, metrics ? metrics->SubmittedCount() : 0u,
                metrics ? metrics->DroppedCount() : 0u);
}

void StopGameOnline() {
  char summary[kSummarySize];
  // The text is built while the layer still exists, because it reads the layer's counters. A
  // longer text would be cut to 255 characters plus the terminator.
  FormatOnlineSummary(summary, sizeof summary);
  Log("%s", summary);
  ReleaseTodaysInfocast();
  DestroyOLAPI();
}

}  // namespace zyn
