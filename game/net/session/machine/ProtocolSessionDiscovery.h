#pragma once
// The session manager's quick match by the discovery protocol, working for the manager
// through its quick-match session. The protocol ends its own run and the manager deletes
// this object then, possibly inside Start, Update or Cancel: none of them touches it after.
//
//   std::unique_ptr<ISessionDiscovery> quick = ProtocolSessionDiscoveryMaker().Make(manager);
//   quick->Start(criteria);

#include <memory>

#include "game/net/session/machine/QuickMatchSessionOverManager.h"
#include "game/net/session/machine/SessionDiscoverySeam.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"

namespace zyn {

class ProtocolSessionDiscovery final : public ISessionDiscovery {
 public:
  explicit ProtocolSessionDiscovery(NetSessionManager& manager) : session_(manager) {}
  ProtocolSessionDiscovery(const ProtocolSessionDiscovery&) = delete;
  ProtocolSessionDiscovery& operator=(const ProtocolSessionDiscovery&) = delete;

  bool Start(const QuickMatchCriteria& criteria) override { return protocol_.Start(criteria); }
  void Update() override { protocol_.Update(); }
  void Cancel() override { protocol_.Cancel(); }

 private:
  // Declared first: the protocol works on the session until it is destroyed.
  QuickMatchSessionOverManager session_;
  NetSessionDiscoveryProtocol protocol_{session_};
};

class ProtocolSessionDiscoveryMaker final : public SessionDiscoveryMaker {
 public:
  std::unique_ptr<ISessionDiscovery> Make(NetSessionManager& manager) override {
    return std::make_unique<ProtocolSessionDiscovery>(manager);
  }
};

}  // namespace zyn
