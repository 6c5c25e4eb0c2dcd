#pragma once
// The machine's IPv4 interfaces the transport may publish URLs for: loopback ones and
// those without an address are left out.
//
//   Corvane::LocalInterfaceList interfaces;
//   if (Corvane::FillLocalInterfaces(interfaces)) for (const auto& i : interfaces.entries) ...

#include <cstdint>
#include <vector>

#include "net/kit/text/String.h"

namespace Corvane {

struct LocalInterface {
  enum Flags : uint32_t { kPointToPoint = 1, kBroadcast = 2, kLoopback = 4 };
  uint32_t address = 0;    // network order
  uint32_t broadcast = 0;  // network order: the address with every bit outside the mask set
  uint32_t netmask = 0;    // network order
  uint32_t flags = 0;
  String name;             // always "Unknown"
};

struct LocalInterfaceList {
  std::vector<LocalInterface> entries;
};

/// Clears the list and fills it; an empty list (a machine with only a loopback interface)
/// is a success.
bool FillLocalInterfaces(LocalInterfaceList& list);

}  // namespace Corvane
