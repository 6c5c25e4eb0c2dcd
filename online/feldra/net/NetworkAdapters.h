#pragma once
// The machine's Ethernet and wireless adapters that hold an IPv4 address: the source of
// version-1 UUIDs' node and of the game's machine identifier.

#include <array>
#include <cstdint>

#include "online/feldra/net/ZNetAddress.h"

namespace Feldra {

struct NetworkAdapterRecord {
  ZNetAddress address;
  ZNetAddress netmask;
  ZNetAddress broadcast;  // address OR NOT mask, byte by byte
  std::array<uint8_t, 6> hardwareAddress{};
};

/// Fills up to `wanted` records, one per IPv4 address row (in the system's order) whose
/// interface is an Ethernet or wireless adapter, and returns how many it filled. With no
/// output, the number of the system's IPv4 address rows.
uint32_t GetNetworkAdapters(NetworkAdapterRecord* records, uint32_t wanted);

}  // namespace Feldra
