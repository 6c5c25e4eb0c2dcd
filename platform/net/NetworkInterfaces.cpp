/*
 * Builds the IPv4 rows from getifaddrs, or copies the scripted list while one is installed. The
 * system reports link-layer and IPv4 addresses as separate entries, so one pass gathers link
 * details by interface name and a second joins them to the IPv4 entries. Scripted lists nest
 * through a shared pointer, so they must be destroyed in reverse order of construction.
 */
#include "platform/net/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <cstring>
#include <map>
#include <string>

namespace platform {
namespace {

// Main-thread only, like every other scripted stand-in: tests install it before they ask.
const std::vector<InterfaceAddress>* gScripted = nullptr;

struct LinkInfo {
  InterfaceKind kind = InterfaceKind::kOther;
  std::array<uint8_t, 6> hardwareAddress{};
};

InterfaceKind KindOfLink(unsigned short hardwareType) {
  // Wireless interfaces report the Ethernet type too.
  if (hardwareType == ARPHRD_ETHER) return InterfaceKind::kEthernet;
  if (hardwareType == ARPHRD_LOOPBACK) return InterfaceKind::kLoopback;
  return InterfaceKind::kOther;
}

std::vector<InterfaceAddress> ReadMachineInterfaces() {
  std::vector<InterfaceAddress> rows;
  ifaddrs* list = nullptr;
  // A failure gives an empty list, which the caller cannot tell from a machine without IPv4
  // addresses.
  if (getifaddrs(&list) != 0) return rows;
  std::map<std::string, LinkInfo> links;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    LinkInfo& info = links[entry->ifa_name];
    info.kind = KindOfLink(link->sll_hatype);
    // A hardware address of any other length is left as zeros, since the row holds exactly six
    // bytes.
    if (link->sll_halen == info.hardwareAddress.size())
      std::memcpy(info.hardwareAddress.data(), link->sll_addr, info.hardwareAddress.size());
  }
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    InterfaceAddress row{};
    row.interfaceIndex = if_nametoindex(entry->ifa_name);
    // A name without a link-layer entry gets a default one here: kind kOther and a zero hardware
    // address.
    const LinkInfo& info = links[entry->ifa_name];
    row.kind = (entry->ifa_flags & IFF_LOOPBACK) ? InterfaceKind::kLoopback : info.kind;
    row.hardwareAddress = info.hardwareAddress;
    std::memcpy(row.address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
    if (entry->ifa_netmask)
      std::memcpy(row.netmask.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr, 4);
    rows.push_back(row);
  }
  freeifaddrs(list);
  return rows;
}

}  // namespace

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  return gScripted ? *gScripted : ReadMachineInterfaces();
}

ScopedInterfaceList::ScopedInterfaceList(std::vector<InterfaceAddress> rows)
    : rows_(std::move(rows)), previous_(gScripted) {
  gScripted = &rows_;
}

ScopedInterfaceList::~ScopedInterfaceList() { gScripted = previous_; }

}  // namespace platform
