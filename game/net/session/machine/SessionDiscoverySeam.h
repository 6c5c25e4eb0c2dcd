#pragma once
// The session manager's way to quick match: a discovery protocol finds a session of the
// asked mode to join, or creates one, with one request. The manager makes one through the
// maker in force, steps it once a frame and deletes it when it reports its end. The least
// maker's protocol finds nothing: it cannot start.
//
//   std::unique_ptr<ISessionDiscovery> quick = GetSessionDiscoveryMaker().Make(manager);
//   if (quick->Start(params)) ... each frame quick->Update();

#include <memory>

#include "engine/core/statics/Service.h"

namespace zyn {

class NetSessionManagerBase;
class NetSessionParams;

class ISessionDiscovery {
 public:
  virtual ~ISessionDiscovery() = default;
  /// Starts looking for a session like the parameters; false when it cannot start.
  virtual bool Start(const NetSessionParams& params) = 0;
  virtual void Update() = 0;
  /// Stops looking; the manager's StopQuickMatch follows with the cancelled event.
  virtual void Cancel() = 0;
};

class SessionDiscoveryMaker {
 public:
  virtual ~SessionDiscoveryMaker() = default;
  /// A protocol working for the manager (which outlives it); never null.
  virtual std::unique_ptr<ISessionDiscovery> Make(NetSessionManagerBase& manager) = 0;
};

class FindNothingDiscovery final : public ISessionDiscovery {
 public:
  bool Start(const NetSessionParams& /*params*/) override { return false; }
  void Update() override {}
  void Cancel() override {}
};

class LeastSessionDiscoveryMaker final : public SessionDiscoveryMaker {
 public:
  std::unique_ptr<ISessionDiscovery> Make(NetSessionManagerBase& /*manager*/) override {
    return std::make_unique<FindNothingDiscovery>();
  }
};

ServiceSlot<SessionDiscoveryMaker>& SessionDiscoveryMakerSlot();
inline SessionDiscoveryMaker& GetSessionDiscoveryMaker() { return SessionDiscoveryMakerSlot().Get(); }

}  // namespace zyn
