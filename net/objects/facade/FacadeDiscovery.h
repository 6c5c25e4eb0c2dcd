#pragma once
// The facade's LAN session discovery: made when the kit has started (in the DOCore's
// session discovery table, not the current protocol) and removed from the table and
// deleted when the kit terminates. Until the discovery installs itself here the kit
// starts none.
//
//   Corvane::GetFacadeDiscovery().StartLANDiscovery();   // the facade's last start step
//   Corvane::GetFacadeDiscovery().StopLANDiscovery();    // Terminate

#include "engine/core/statics/Service.h"

namespace Corvane {

class FacadeDiscovery {
 public:
  virtual ~FacadeDiscovery() = default;
  /// Makes the LAN discovery and adds it to the DOCore's session discovery table.
  virtual void StartLANDiscovery() = 0;
  /// Takes it out of the table and deletes it; nothing when none was made.
  virtual void StopLANDiscovery() = 0;
  /// The session this station ends or hands over is no longer offered by the current
  /// discovery protocol.
  virtual void WithdrawSession() = 0;
};

/// Starts no discovery.
class LeastFacadeDiscovery final : public FacadeDiscovery {
 public:
  void StartLANDiscovery() override {}
  void StopLANDiscovery() override {}
  void WithdrawSession() override {}
};

zyn::ServiceSlot<FacadeDiscovery>& FacadeDiscoverySlot();
inline FacadeDiscovery& GetFacadeDiscovery() { return FacadeDiscoverySlot().Get(); }

}  // namespace Corvane
