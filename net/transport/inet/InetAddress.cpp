/*
 * Converts IPv4 addresses between text, host order and the stored network order. Text goes through
 * the strict dotted parser first and reaches the resolver only if that fails and the caller
 * permits lookups. The accessors swap bytes on the way in and out, so the other methods can work
 * with host-order values.
 */
#include "net/transport/inet/InetAddress.h"

#include <cstdio>
#include <cstring>

#include "engine/core/text/Utf16.h"
#include "net/kit/log/Log.h"
#include "platform/net/Resolver.h"

namespace Corvane {

namespace {

constexpr uint32_t kOctets = 4;
constexpr uint32_t kOctetMax = 255;
constexpr uint32_t kBitsPerOctet = 8;

// Swapping unconditionally yields network order on a little-endian host; the same swap undoes
// itself, so getters and setters share it.
uint32_t SwapWord(uint32_t v) { return __builtin_bswap32(v); }
uint16_t SwapHalf(uint16_t v) { return __builtin_bswap16(v); }

}  // namespace

bool ParseDottedAddress(const char* text, uint32_t& hostOrder) {
  uint32_t value = 0;
  const char* p = text;
  for (uint32_t octet = 0; octet < kOctets; ++octet) {
    if (octet > 0 && *p++ != '.') return false;
    if (*p < '0' || *p > '9') return false;
    uint32_t number = 0;
    uint32_t digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
      number = number * 10 + static_cast<uint32_t>(*p - '0');
      // The digit test refuses a fourth digit even when the value is small: "0001" fails, while
      // "010" is read as decimal ten.
      if (number > kOctetMax || digits == 3) return false;
    }
    value = value << kBitsPerOctet | number;
  }
  if (*p != 0) return false;
  hostOrder = value;
  return true;
}

InetAddress::InetAddress(const char16_t* text, uint16_t port, Lookup lookup) {
  SetAddress(text, lookup);
  SetPort(port);
}

bool InetAddress::SetAddress(const char16_t* text, Lookup lookup) {
  char bytes[kMaxTextBytes + 1] = "";
  if (text != nullptr) zyn::Utf16ToUtf8(text, -1, bytes, static_cast<int>(sizeof(bytes)));
  if (bytes[0] == 0) {
    // The unsigned suffix selects the numeric overload; a plain 0 could equally convert to a null
    // text pointer.
    SetAddress(0u);
    return true;
  }
  uint32_t value = 0;
  if (std::strcmp(bytes, "255.255.255.255") == 0 || ParseDottedAddress(bytes, value)) {
    SetAddress(std::strcmp(bytes, "255.255.255.255") == 0 ? kBroadcast : value);
    return true;
  }
  // Set before the lookup is decided, so a refused lookup and a failed one both leave the
  // broadcast value behind.
  SetAddress(kBroadcast);  // what an invalid dotted text reads as
  if (lookup == Lookup::kDottedOnly) return false;
  if (EventLog::GetInstance().Passes(kLogWarning)) {
    Trace(kLogWarning, "Inet Address \"%s\" requires a lookup", bytes);
  }
  if (!platform::ResolveIPv4(bytes, value)) return false;
  SetAddress(value);
  return true;
}

uint32_t InetAddress::GetAddress() const { return SwapWord(address_); }
void InetAddress::SetAddress(uint32_t hostOrder) { address_ = SwapWord(hostOrder); }
uint16_t InetAddress::GetPort() const { return SwapHalf(port_); }
void InetAddress::SetPort(uint16_t port) { port_ = SwapHalf(port); }

bool InetAddress::GetAddressText(char16_t* buffer, uint32_t capacity) const {
  if (buffer == nullptr || capacity < kMinTextCapacity) return false;
  const uint32_t a = GetAddress();
  char text[kMinTextCapacity];
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u", a >> 24, (a >> 16) & kOctetMax, (a >> 8) & kOctetMax, a & kOctetMax);
  uint32_t i = 0;
  for (; text[i] != 0; ++i) buffer[i] = static_cast<char16_t>(text[i]);
  buffer[i] = 0;
  return true;
}

String InetAddress::GetAddressString() const {
  char16_t text[kMinTextCapacity];
  GetAddressText(text, kMinTextCapacity);
  return String(text);
}

String InetAddress::GetPortString() const {
  String port;
  port.Format("%u", static_cast<unsigned>(GetPort()));
  return port;
}

String InetAddress::ToString() const { return GetAddressString() + u":" + GetPortString(); }

bool InetAddress::operator<(const InetAddress& other) const {
  const auto mine = static_cast<int32_t>(address_);
  const auto theirs = static_cast<int32_t>(other.address_);
  if (mine != theirs) return mine < theirs;
  return GetPort() < other.GetPort();
}

}  // namespace Corvane
