#pragma once
// The network layer's start and end for the process: the transport library's global
// state, and the proxy the system names (read once here).
//
//   Feldra::NetStartup();     // before the first request
//   Feldra::NetShutdown();    // after the last

namespace Feldra {

/// True when the transport is ready.
bool NetStartup();
/// Forgets the proxy and the added roots and ends the transport's global state.
void NetShutdown();

}  // namespace Feldra
