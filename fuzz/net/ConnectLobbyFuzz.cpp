// Command lines with "+connect_lobby" of any bytes: no crash, no hang, no read beyond the
// line; a lobby is found only when the digits behind the token's next character number it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/net/session/pc/ConnectLobbyArgument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Half the inputs carry the token, so the digits behind it are reached often.
  const bool withToken = size > 0 && (data[0] & 1) != 0;
  std::string line = withToken ? std::string("vallorn +connect_lobby") : std::string();
  if (size > 1) line.append(reinterpret_cast<const char*>(data + 1), strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
  uint64_t lobby = 0;
  if (!zyn::ParseConnectLobby(line.c_str(), lobby)) return 0;
  const char* token = std::strstr(line.c_str(), zyn::kConnectLobbyToken);
  if (token == nullptr) std::abort();
  const char* digits = token + std::strlen(zyn::kConnectLobbyToken) + 1;
  if (std::strtoull(digits, nullptr, 10) != lobby) std::abort();
  return 0;
}
