#include "game/net/session/pc/LobbyData.h"

#include <string>

#include "game/net/session/pc/DecimalText.h"

namespace zyn {
namespace {

bool ReadKey(const LobbyDataReader& reader, const char* key, uint32_t& value) {
  return ParseLobbyNumber(reader(key), value);
}

uint32_t ReadOrZero(const LobbyDataReader& reader, const char* key) {
  uint32_t value = 0;
  return ReadKey(reader, key, value) ? value : 0;
}

}  // namespace

bool ParseLobbyNumber(const std::string& text, uint32_t& value) {
  uint64_t number = 0;
  if (!ParseDecimalDigits(text.data(), text.size(), UINT32_MAX, number)) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

LobbyKeys ReadLobbyKeys(const LobbyDataReader& reader) {
  LobbyKeys keys;
  keys.hasBuildId = ReadKey(reader, kKeyBuildId, keys.buildId);
  keys.hasGameMode = ReadKey(reader, kKeyGameMode, keys.gameMode);
  keys.hasHostState = ReadKey(reader, kKeyHostState, keys.hostState);
  keys.hasSessionFlags = ReadKey(reader, kKeySessionFlags, keys.sessionFlags);
  keys.hasMountedMask = ReadKey(reader, kKeyMountedBitFlags, keys.mountedMask);
  return keys;
}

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
  params.SetSessionName(hostName.c_str());
  params.SetHostUserName(hostName.c_str());
  params.linkType = NetSessionParams::kLinkStore;
  params.lobbyId = lobbyId;
  params.hostState = static_cast<uint16_t>(ReadOrZero(reader, kKeyHostState));
  params.SetGameMode(ReadOrZero(reader, kKeyGameMode), true);
  params.SetFlag(NetSessionParams::kFlagRanked, ReadOrZero(reader, kKeyGameType) != 0);
  params.buildId = ReadOrZero(reader, kKeyBuildId);
  return params;
}

}  // namespace zyn
