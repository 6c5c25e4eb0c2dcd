#pragma once
// What the gameplay components ask of the network code above them: whether a session runs
// and who owns an object. The least network is offline, where every object is this
// machine's own.
//
//   if (!zyn::GetNetworkNeighbour().IsOwnedHere(*object)) return;   // the owner decides

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NetworkNeighbour {
 public:
  virtual ~NetworkNeighbour() = default;
  /// True while a multiplayer session runs.
  virtual bool InSession() = 0;
  /// True when this machine decides for the object (always offline).
  virtual bool IsOwnedHere(const Instance& instance) = 0;
};

class LeastNetworkNeighbour final : public NetworkNeighbour {
 public:
  bool InSession() override { return false; }
  bool IsOwnedHere(const Instance&) override { return true; }
};

ServiceSlot<NetworkNeighbour>& NetworkNeighbourSlot();
inline NetworkNeighbour& GetNetworkNeighbour() { return NetworkNeighbourSlot().Get(); }

}  // namespace zyn
