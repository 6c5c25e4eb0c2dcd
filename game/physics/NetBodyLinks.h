#pragma once
// What the multibody client asks of the replicated object that mirrors an instance with a
// body (a NetInstance): whether there is one, which copy this station holds, and the four
// calls that carry a body's state between the copies around the instance sync. The network
// layer installs its own; the least links know no replicated objects.
//
//   zyn::ScopedService<zyn::NetBodyLinks> use(zyn::NetBodyLinksSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NetBodyLinks {
 public:
  virtual ~NetBodyLinks() = default;
  /// True when the instance has a network object.
  virtual bool HasNetObject(Instance& instance) = 0;
  /// True when that object is a NetInstance of which this station holds a duplica (the
  /// master copy lives elsewhere) / the master copy.
  virtual bool IsDuplica(Instance& instance) = 0;
  virtual bool IsDuplicationMaster(Instance& instance) = 0;
  /// A duplica takes the master's state before the sync...
  virtual void SynchronizeToInstance(Instance& instance) = 0;
  virtual void ApplyFromDuplica(Instance& instance) = 0;
  /// ...and the master sends its state after it.
  virtual void Update(Instance& instance) = 0;
  virtual void SendState(Instance& instance) = 0;
};

ServiceSlot<NetBodyLinks>& NetBodyLinksSlot();
NetBodyLinks& GetNetBodyLinks();

}  // namespace zyn
