#pragma once
// The settings of LAN session discovery: whether it runs, the port it listens and probes
// on, and the address probes are broadcast to. Tests and the station tool set a free port
// and 127.0.0.1, so no probe leaves the loopback.
//
//   Corvane::LANDiscoverySettings& lan = Corvane::GetLANDiscoverySettings();
//   lan.port = freePort;
//   lan.broadcastAddress = u"127.0.0.1";

#include <cstdint>

namespace Corvane {

struct LANDiscoverySettings {
  static constexpr uint16_t kDefaultPort = 9100;
  static constexpr const char16_t* kDefaultBroadcastAddress = u"255.255.255.255";

  /// Off: the discovery keeps its port closed and answers nothing.
  bool enabled = true;
  uint16_t port = kDefaultPort;
  /// Dotted numbers; a host name is never looked up.
  const char16_t* broadcastAddress = kDefaultBroadcastAddress;
};

/// The one set of LAN discovery settings.
LANDiscoverySettings& GetLANDiscoverySettings();

}  // namespace Corvane
