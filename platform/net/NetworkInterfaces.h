#pragma once
// The machine's network interfaces as the program sees them: one row per IPv4 address,
// with the interface's index, kind and hardware address. Tests script the list; they
// never read the machine's own.
//
//   for (const platform::InterfaceAddress& row : platform::ListInterfaceAddresses()) ...
//   platform::ScopedInterfaceList scripted({{1, kind, {10, 0, 0, 2}, {255, 0, 0, 0}, mac}});

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

enum class InterfaceKind : uint8_t {
  kEthernet,  // wired or wireless: both carry a 6-byte hardware address
  kLoopback,
  kOther,
};

struct InterfaceAddress {
  uint32_t interfaceIndex;
  InterfaceKind kind;
  std::array<uint8_t, 4> address;  // network order: first byte = first octet
  std::array<uint8_t, 4> netmask;
  std::array<uint8_t, 6> hardwareAddress;  // zero where the interface has none
};

/// Every IPv4 address of the machine's interfaces, in the system's order (or the scripted
/// list while one is installed).
std::vector<InterfaceAddress> ListInterfaceAddresses();

/// Installs a scripted interface list for its lifetime (the previous one comes back after).
class ScopedInterfaceList {
 public:
  explicit ScopedInterfaceList(std::vector<InterfaceAddress> rows);
  ~ScopedInterfaceList();
  ScopedInterfaceList(const ScopedInterfaceList&) = delete;
  ScopedInterfaceList& operator=(const ScopedInterfaceList&) = delete;

 private:
  std::vector<InterfaceAddress> rows_;
  const std::vector<InterfaceAddress>* previous_;
};

}  // namespace platform
