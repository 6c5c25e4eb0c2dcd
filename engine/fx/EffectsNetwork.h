#pragma once
// What the effects system asks of the network game: whether one is running, and whether a
// replicated component's fade is this station's to run. The network objects install their
// own; the least one is the offline game.
//
//   if (!zyn::GetEffectsNetwork().IsOffline() && !allowedOnline) return nullptr;
//   zyn::ScopedService<zyn::EffectsNetwork> use(zyn::EffectsNetworkSlot(), fake);   // a test

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class FXComponent;

/// A fade an effects component starts: towards 1 (fade-in) or 0, its mode byte, its length.
struct SharedFade {
  bool fadeIn = false;
  uint8_t mode = 0;
  float seconds = 0.0f;
};

class EffectsNetwork {
 public:
  virtual ~EffectsNetwork() = default;
  /// True while no network game runs.
  virtual bool IsOffline() = 0;
  /// A fade of a component that has a replicated twin, not one the network started: false
  /// when this station leaves the fade to the twin's master (no local fade either); the
  /// master sends it to the twin's duplicas first. A component whose twin does not resolve
  /// fades here alone (what the offline game answers).
  virtual bool ShareFade(FXComponent& /*component*/, const SharedFade& /*fade*/) { return true; }
};

class LeastEffectsNetwork final : public EffectsNetwork {
 public:
  bool IsOffline() override { return true; }
};

ServiceSlot<EffectsNetwork>& EffectsNetworkSlot();
inline EffectsNetwork& GetEffectsNetwork() { return EffectsNetworkSlot().Get(); }

}  // namespace zyn
