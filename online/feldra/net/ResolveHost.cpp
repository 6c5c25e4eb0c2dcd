#include "online/feldra/net/ResolveHost.h"

#include <arpa/inet.h>

#include "platform/net/Resolver.h"

namespace Feldra {

ZNetAddress AddressFromHostOrder(uint32_t hostOrder) {
  ZNetAddress address;
  address.bytes = {static_cast<uint8_t>(hostOrder >> 24), static_cast<uint8_t>(hostOrder >> 16),
                   static_cast<uint8_t>(hostOrder >> 8), static_cast<uint8_t>(hostOrder)};
  address.kind = ZNetAddress::kIpv4;
  address.marker = ZNetAddress::kFilled;
  return address;
}

uint32_t HostOrderOf(const ZNetAddress& address) {
  return uint32_t{address.bytes[0]} << 24 | uint32_t{address.bytes[1]} << 16 | uint32_t{address.bytes[2]} << 8 |
         address.bytes[3];
}

bool ResolveHost(ZNetAddress* address, const char* host) {
  if (address == nullptr || host == nullptr) return false;
  uint32_t hostOrder = 0;
  if (!platform::ResolveIPv4(host, hostOrder)) {
    in_addr dotted{};
    if (inet_pton(AF_INET, host, &dotted) != 1) return false;
    hostOrder = ntohl(dotted.s_addr);
  }
  *address = AddressFromHostOrder(hostOrder);
  return true;
}

}  // namespace Feldra
