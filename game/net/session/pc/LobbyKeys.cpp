/*
 * Reads numeric lobby keys strictly, keeping a presence flag beside each value so that a real "0"
 * differs from a missing key.
 */
#include "game/net/session/pc/LobbyKeys.h"

#include "game/net/session/pc/DecimalText.h"

namespace zyn {
namespace {

bool ReadKey(const LobbyDataReader& reader, const char* key, uint32_t& value) {
  return ParseLobbyNumber(reader(key), value);
}

}  // namespace

bool ParseLobbyNumber(const std::string& text, uint32_t& value) {
  uint64_t number = 0;
  // The UINT32_MAX limit makes the narrowing below lossless: "4294967295" passes, while
  // "4294967296" is refused and leaves `value` as it was.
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

}  // namespace zyn
