/*
 * Translates between session parameters and a lobby's text keys in both directions, through a
 * writer or reader that the caller supplies. The two sides are not mirror images: the flags,
 * mounted mask and skill score are written but not read back for a search result.
 */
#include "game/net/session/pc/LobbyData.h"

#include <string>

namespace zyn {
namespace {

// Malformed text ends like an absent key: "12a" gives 0.
uint32_t ReadOrZero(const LobbyDataReader& reader, const char* key) {
  uint32_t value = 0;
  return ParseLobbyNumber(reader(key), value) ? value : 0;
}

}  // namespace

void WriteLobbyData(const LobbyDataWriter& writer, const NetSessionParams& params, const char* hostName,
                    int32_t skillScore) {
  const bool ranked = params.IsSet(NetSessionParams::kFlagRanked);
  writer(kKeyHostName, hostName != nullptr ? hostName : "");
  writer(kKeyGameMode, std::to_string(params.gameMode));
  writer(kKeyGameType, ranked ? "1" : "0");
  writer(kKeyBuildId, std::to_string(params.buildId));
  writer(kKeyHostState, std::to_string(params.hostState));
  writer(kKeySessionFlags, std::to_string(params.flags));
  writer(kKeyMountedBitFlags, std::to_string(params.mountedContentMask));
  if (ranked) writer(kKeySkillScore, std::to_string(skillScore));
}

NetSessionParams SearchResultOf(const LobbyDataReader& reader, uint64_t lobbyId) {
  NetSessionParams params;
  params.Init(true);
  const std::string hostName = reader(kKeyHostName);
  // The lobby carries one name, so it fills both the session's and the host's.
  params.SetSessionName(hostName.c_str());
  params.SetHostUserName(hostName.c_str());
  params.linkType = NetSessionParams::kLinkStore;
  params.lobbyId = lobbyId;
  params.hostState = static_cast<uint16_t>(ReadOrZero(reader, kKeyHostState));
  params.SetGameMode(ReadOrZero(reader, kKeyGameMode), true);
  // A missing type reads as 0 and makes the session unranked.
  params.SetFlag(NetSessionParams::kFlagRanked, ReadOrZero(reader, kKeyGameType) != 0);
  params.buildId = ReadOrZero(reader, kKeyBuildId);
  return params;
}

}  // namespace zyn
