// Store lobby data into the store join check: the input is a list of
// key/value lines ("key=value\n") that a lobby holds, after four bytes that set the join's
// facts (entered, the enter response, cancelled, the session's check, this station's build,
// mask and content). No crash, no hang, no read or write outside a field; a join goes ahead
// only with all five keys of this build and the same content.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "game/net/session/pc/LobbyKeys.h"
#include "game/net/session/pc/StoreJoinCheck.h"

namespace {

constexpr size_t kFactBytes = 4;

std::map<std::string, std::string> ParseLines(const uint8_t* data, size_t size) {
  std::map<std::string, std::string> lobby;
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos) lobby[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  return lobby;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFactBytes) return 0;
  const std::map<std::string, std::string> lobby = ParseLines(data + kFactBytes, size - kFactBytes);
  const zyn::LobbyDataReader reader = [&lobby](const char* key) {
    const auto found = lobby.find(key);
    return found != lobby.end() ? found->second : std::string();
  };
  zyn::StoreJoinFacts facts;
  facts.entered = (data[0] & 1) != 0;
  facts.cancelled = (data[0] & 2) != 0;
  facts.enterResponse = data[1] & 0x0F;
  facts.sessionCheck = (data[1] & 0x10) != 0 ? 20 : 1;
  facts.localBuildId = data[2] & 0x07;
  facts.localMountedMask = data[3];
  facts.content.installedPacks = data[2];
  facts.content.enabledPacks = data[3] >> 1;
  facts.content.hasProfile = (data[0] & 4) != 0;
  facts.keys = zyn::ReadLobbyKeys(reader);
  const zyn::StoreJoinOutcome outcome = zyn::DecideStoreJoin(facts);
  if (outcome.action == zyn::StoreJoinOutcome::Action::kStartNetworkJoin) {
    const bool sound = facts.entered && !facts.cancelled && facts.keys.HasJoinKeys() && facts.sessionCheck == 1 &&
                       facts.keys.buildId == facts.localBuildId && facts.keys.mountedMask == facts.localMountedMask;
    if (!sound) std::abort();
  }
  if (outcome.action == zyn::StoreJoinOutcome::Action::kFail && (outcome.reason == 0 || outcome.reason == 1)) std::abort();
  return 0;
}
