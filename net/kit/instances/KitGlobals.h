#pragma once
// The kit's per-instance globals that the transport reads.

#include <cstdint>

#include "net/kit/instances/PseudoGlobalVariable.h"

namespace Corvane {

/// The local address the UDP transport binds its sockets to (empty: any).
extern PseudoGlobalVariable<const char16_t*> BindAddress;
/// The kit's default port.
extern PseudoGlobalVariable<uint16_t> DefaultPort;

/// The port DefaultPort starts with.
constexpr uint16_t kDefaultKitPort = 9103;

}  // namespace Corvane
