#pragma once
// The session manager's way to quick match: a discovery protocol finds a session of the
// asked mode to join, or creates one, with one request. The manager makes one through the
// maker in force, steps it once a frame and deletes it when it reports its end; the game's
// maker's is the discovery protocol (ProtocolSessionDiscovery).
//
//   std::unique_ptr<ISessionDiscovery> quick = GetSessionDiscoveryMaker().Make(manager);
//   if (quick->Start(criteria)) ... each frame quick->Update();

#include <memory>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetSessionManager;
struct QuickMatchCriteria;

class ISessionDiscovery {
 public:
  virtual ~ISessionDiscovery() = default;
  /// Starts looking for a session by the criteria; false when it cannot start. The run may
  /// end (and the manager delete this) before it returns.
  virtual bool Start(const QuickMatchCriteria& criteria) = 0;
  virtual void Update() = 0;
  /// Stops looking: the run ends as cancelled at once or at its next update.
  virtual void Cancel() = 0;
};

class SessionDiscoveryMaker {
 public:
  virtual ~SessionDiscoveryMaker() = default;
  /// A protocol working for the manager (which outlives it); never null.
  virtual std::unique_ptr<ISessionDiscovery> Make(NetSessionManager& manager) = 0;
};

ServiceSlot<SessionDiscoveryMaker>& SessionDiscoveryMakerSlot();
inline SessionDiscoveryMaker& GetSessionDiscoveryMaker() { return SessionDiscoveryMakerSlot().Get(); }

}  // namespace zyn
