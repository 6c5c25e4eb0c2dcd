/*
 * Turns text from the command line and from discovery into checked values, without any name
 * lookup.
 */
#include "tools/station/StationArguments.h"

#include <cstdlib>

#include "net/transport/inet/InetAddress.h"

namespace station {

namespace {

constexpr uint32_t kLoopbackNet = 0x7F000000u;
constexpr uint32_t kLoopbackMask = 0xFF000000u;

}  // namespace

bool IsLoopbackAddress(const std::string& address) {
  const std::u16string wide(address.begin(), address.end());
  Corvane::InetAddress parsed;
  return parsed.SetAddress(wide.c_str(), Corvane::InetAddress::Lookup::kDottedOnly) &&
         (parsed.GetAddress() & kLoopbackMask) == kLoopbackNet;
}

std::string Narrow(const char16_t* text) {
  std::string narrow;
  // Null gives an empty string; a surrogate pair gives two '?'.
  for (; text != nullptr && *text != 0; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  return narrow;
}

bool ParseNumber(const char* text, uint32_t& value) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text, &end, 10);
  // Empty text leaves end at text; "12x" leaves it at the 'x'.
  if (end == text || *end != '\0') return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

}  // namespace station
