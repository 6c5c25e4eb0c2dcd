#pragma once
// A way of finding sessions and of announcing the local one, kept by the DOCore's session
// discovery table. The table starts and ends every protocol's search, announces the local
// session through its current protocol, and hands it the datagrams it receives.
//
//   class StoreDiscovery : public Corvane::SessionDiscoveryProtocol {
//     const char16_t* GetName() const override { return u"Store"; }
//     void StartDiscovery() override { ... }   // answers go to the table's AddResult
//   };
//   table.AddProtocol(&discovery, true);

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class Buffer;
class SessionDescription;
class StationURL;

class SessionDiscoveryProtocol : public RootObject {
 public:
  /// The name the table finds the protocol by (compared without regard to case).
  virtual const char16_t* GetName() const = 0;
  /// A search begins: the protocol asks who hosts a session.
  virtual void StartDiscovery() = 0;
  /// The search's time is up.
  virtual void EndDiscovery() {}
  /// The local station became the session's master: the protocol announces it again.
  virtual void Activate(const SessionDescription& /*description*/) {}
  /// The local session is announced through this protocol, or no longer.
  virtual void RegisterSession(const SessionDescription& /*description*/) {}
  virtual void UnregisterSession(const SessionDescription& /*description*/) {}
  /// A datagram from the sender; false when it was not the protocol's.
  virtual bool ProcessDatagram(Buffer& /*datagram*/, const StationURL& /*sender*/) { return false; }
};

}  // namespace Corvane
