/*
 * Rebuilds the caller's list from the platform's address rows, dropping loopback rows and those
 * whose address is zero, and works out a broadcast address for each one kept.
 */
#include "net/transport/sockets/LocalInterfaces.h"

#include <cstring>

#include "platform/net/NetworkInterfaces.h"

namespace Corvane {

bool FillLocalInterfaces(LocalInterfaceList& list) {
  list.entries.clear();
  for (const platform::InterfaceAddress& row : platform::ListInterfaceAddresses()) {
    LocalInterface entry;
    std::memcpy(&entry.address, row.address.data(), sizeof(entry.address));
    std::memcpy(&entry.netmask, row.netmask.data(), sizeof(entry.netmask));
    if (entry.address == 0 || row.kind == platform::InterfaceKind::kLoopback) continue;
    entry.broadcast = entry.address | ~entry.netmask;
    // Ethernet-like interfaces broadcast; the list says nothing about point-to-point links.
    entry.flags = row.kind == platform::InterfaceKind::kEthernet ? uint32_t{LocalInterface::kBroadcast} : 0u;
    entry.name = u"Unknown";
    list.entries.push_back(entry);
  }
  return true;
}

}  // namespace Corvane
