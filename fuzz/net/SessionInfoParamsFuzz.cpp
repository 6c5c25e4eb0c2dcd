// The replicated session data read into the session parameters: the record from the input in
// its wire form (after one byte that sets the maximum players), read into fresh parameters and
// over ones that hold a session already. No crash, no hang, no read or write outside a field;
// every count stays within the maximum players, only the travelling flags arrive, and what
// the parameters then write reads back the same.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/net/DiscardedEventLog.h"
#include "fuzz/net/ReadFromBytes.h"
#include "game/net/session/NetSessionParams.h"
#include "tests/game/net/session/SessionInfoRecord.h"

namespace {

constexpr size_t kLimitBytes = 1;

void Check(const zyn::NetSessionParams& params) {
  if (strnlen(params.sessionName, sizeof params.sessionName) == sizeof params.sessionName) std::abort();
  for (const zyn::NetSessionParams::Slots& team : params.teams) {
    if (team.filled > params.maximumPlayers || team.max > params.maximumPlayers) std::abort();
  }
  if (params.privateSlots.filled > params.maximumPlayers || params.privateSlots.max > params.maximumPlayers) std::abort();
  if (params.flags >> zyn::NetSessionParams::kTravellingFlagCount != 0) std::abort();
  if (params.teamVoteTeam < 0 || params.teamVoteTeam > 0xFF || params.teamVoteResult < 0 || params.teamVoteResult > 0xFF) {
    std::abort();
  }
}

bool SameSession(const zyn::NetSessionParams& a, const zyn::NetSessionParams& b) {
  for (uint32_t team = 0; team < zyn::NetSessionParams::kTeamCount; ++team) {
    if (a.teams[team].max != b.teams[team].max || a.teams[team].filled != b.teams[team].filled) return false;
  }
  return std::strcmp(a.sessionName, b.sessionName) == 0 && a.flags == b.flags &&
         a.privateSlots.max == b.privateSlots.max && a.privateSlots.filled == b.privateSlots.filled &&
         a.countdownTime == b.countdownTime && a.lobbyStartupReason == b.lobbyStartupReason &&
         std::memcmp(a.maps, b.maps, sizeof a.maps) == 0 && a.teamVoteTeam == b.teamVoteTeam &&
         a.teamVoteResult == b.teamVoteResult && a.gameMode == b.gameMode && a.natType == b.natType;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size < kLimitBytes || size > 0xFFFFFFFFu) return 0;
  const uint32_t length = static_cast<uint32_t>(size - kLimitBytes);
  test::SessionInfoRecord record;
  if (!fuzz_net::ReadFromBytes(data + kLimitBytes, length, record)) return 0;

  zyn::NetSessionParams fresh;
  fresh.maximumPlayers = data[0] % 17;
  fresh.ReadSessionInfo(record);
  Check(fresh);

  zyn::NetSessionParams joined;
  joined.maximumPlayers = fresh.maximumPlayers;
  joined.SetSessionName("Harbour");
  joined.teams[0] = {1, 1};
  joined.ReadSessionInfo(record);
  Check(joined);

  // What a station writes from what it read comes back unchanged.
  test::SessionInfoRecord written;
  fresh.WriteSessionInfo(written);
  zyn::NetSessionParams again;
  again.maximumPlayers = fresh.maximumPlayers;
  again.ReadSessionInfo(written);
  if (!SameSession(fresh, again)) std::abort();
  return 0;
}
