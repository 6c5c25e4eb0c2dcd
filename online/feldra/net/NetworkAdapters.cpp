#include "online/feldra/net/NetworkAdapters.h"

#include "platform/net/NetworkInterfaces.h"

namespace Feldra {

uint32_t GetNetworkAdapters(NetworkAdapterRecord* records, uint32_t wanted) {
  const std::vector<platform::InterfaceAddress> rows = platform::ListInterfaceAddresses();
  if (!records) return static_cast<uint32_t>(rows.size());
  uint32_t filled = 0;
  for (const platform::InterfaceAddress& row : rows) {
    if (filled >= wanted) break;
    if (row.kind != platform::InterfaceKind::kEthernet) continue;
    NetworkAdapterRecord& record = records[filled++];
    record = NetworkAdapterRecord{};
    record.address.bytes = row.address;
    record.netmask.bytes = row.netmask;
    for (int i = 0; i < 4; ++i)
      record.broadcast.bytes[i] = static_cast<uint8_t>(row.address[i] | static_cast<uint8_t>(~row.netmask[i]));
    record.hardwareAddress = row.hardwareAddress;
  }
  return filled;
}

}  // namespace Feldra
