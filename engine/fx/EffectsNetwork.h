#pragma once
// What the effects system asks of the network game: whether one is running. The network
// objects install their own; the least one is the offline game.
//
//   if (!zyn::GetEffectsNetwork().IsOffline() && !allowedOnline) return nullptr;
//   zyn::ScopedService<zyn::EffectsNetwork> use(zyn::EffectsNetworkSlot(), fake);   // a test

#include "engine/core/statics/Service.h"

namespace zyn {

class EffectsNetwork {
 public:
  virtual ~EffectsNetwork() = default;
  /// True while no network game runs.
  virtual bool IsOffline() = 0;
};

class LeastEffectsNetwork final : public EffectsNetwork {
 public:
  bool IsOffline() override { return true; }
};

ServiceSlot<EffectsNetwork>& EffectsNetworkSlot();
inline EffectsNetwork& GetEffectsNetwork() { return EffectsNetworkSlot().Get(); }

}  // namespace zyn
