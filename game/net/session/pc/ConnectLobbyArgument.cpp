#include "game/net/session/pc/ConnectLobbyArgument.h"

#include <cstring>

#include "game/net/session/pc/DecimalText.h"

namespace zyn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseConnectLobby(const char* commandLine, uint64_t& lobbyId) {
  if (commandLine == nullptr) return false;
  const char* token = std::strstr(commandLine, kConnectLobbyToken);
  if (token == nullptr) return false;
  const char* after = token + std::strlen(kConnectLobbyToken);
  if (*after == '\0') return false;
  const char* digits = after + 1;
  uint32_t count = 0;
  while (IsDigit(digits[count])) {
    if (++count > kMaxLobbyDigits) return false;
  }
  // A number beyond 64 bits names no lobby rather than a wrapped one.
  return ParseDecimalDigits(digits, count, UINT64_MAX, lobbyId);
}

}  // namespace zyn
