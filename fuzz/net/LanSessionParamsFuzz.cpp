// A LAN search result read into the session parameters: the description record from the
// input (after four bytes that choose the game mode's limits), then the parameters take its
// name, host, link type and attributes. No crash, no hang, no read or write outside a field;
// every filled count stays within the mode's maximum players and only the travelling flags
// arrive.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/statics/Service.h"
#include "fuzz/net/DiscardedEventLog.h"
#include "fuzz/net/ReadFromBytes.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetSessionParams.h"
#include "net/kit/session/SessionDescription.h"

namespace {

constexpr size_t kLimitBytes = 4;

/// Every mode has the limits the input chose.
class ChosenLimits final : public zyn::NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, zyn::GameModeLimits& limits) override {
    limits = chosen;
    return present;
  }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  const char* LocalizeString(const char* textId) override { return textId; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  zyn::GameModeLimits chosen;
  bool present = false;
};

void Check(const zyn::NetSessionParams& params) {
  if (strnlen(params.sessionName, sizeof params.sessionName) == sizeof params.sessionName) std::abort();
  if (strnlen(params.hostUserName, sizeof params.hostUserName) == sizeof params.hostUserName) std::abort();
  if (strnlen(params.hostAddress, sizeof params.hostAddress) == sizeof params.hostAddress) std::abort();
  for (const zyn::NetSessionParams::Slots& team : params.teams) {
    if (team.filled > params.maximumPlayers || team.max > params.maximumPlayers) std::abort();
  }
  if (params.teamCount > zyn::NetSessionParams::kTeamCount) std::abort();
  if (params.flags >> zyn::NetSessionParams::kTravellingFlagCount != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size < kLimitBytes || size > 0xFFFFFFFFu) return 0;
  static ChosenLimits limits;
  static zyn::ScopedService<zyn::NetShellServices> use(zyn::NetShellServicesSlot(), limits);
  limits.present = (data[0] & 1) != 0;
  limits.chosen = {static_cast<uint32_t>(data[1] % 8), static_cast<uint32_t>(data[2]), static_cast<uint32_t>(data[3] % 8),
                   (data[0] & 2) != 0};

  const uint32_t length = static_cast<uint32_t>(size - kLimitBytes);
  Corvane::SessionDescription description;
  if (!fuzz_net::ReadFromBytes(data + kLimitBytes, length, description)) return 0;
  zyn::NetSessionParams params;
  params.ReadLanDescription(description);
  Check(params);
  // A second result over the same record adds nothing the fields cannot hold.
  params.ReadLanDescription(description);
  Check(params);
  return 0;
}
