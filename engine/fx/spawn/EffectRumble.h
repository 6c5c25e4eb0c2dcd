#pragma once
// Controller rumble that effect references ask for, as the pads of the players take it. The
// game shell installs the pads' own; the least one has no players, so nothing rumbles.
//
//   zyn::ScopedService<zyn::EffectRumble> use(zyn::EffectRumbleSlot(), fakePads);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class EffectRumble {
 public:
  virtual ~EffectRumble() = default;
  /// Players that have a pad.
  virtual uint32_t PlayerCount() = 0;
  /// Where player `player` stands.
  virtual Vector3 PlayerPosition(uint32_t player) = 0;
  /// The player the instance is (or whose hierarchy parent it is); -1 for none.
  virtual int32_t PlayerOf(const Instance& instance) = 0;
  /// Starts pattern `pattern` with its two parameters.
  virtual void Start(uint32_t player, int32_t pattern, float first, float second) = 0;
  /// The second and third rumble operations with their two values.
  virtual void Pulse(uint32_t player, int32_t first, int32_t second) = 0;
  virtual void Shake(uint32_t player, int32_t first, int32_t second) = 0;
  /// Stops the pad's rumble.
  virtual void Stop(uint32_t player) = 0;
};

class LeastEffectRumble final : public EffectRumble {
 public:
  uint32_t PlayerCount() override { return 0; }
  Vector3 PlayerPosition(uint32_t) override { return {}; }
  int32_t PlayerOf(const Instance&) override { return -1; }
  void Start(uint32_t, int32_t, float, float) override {}
  void Pulse(uint32_t, int32_t, int32_t) override {}
  void Shake(uint32_t, int32_t, int32_t) override {}
  void Stop(uint32_t) override {}
};

ServiceSlot<EffectRumble>& EffectRumbleSlot();

struct EffectReference;

/// Kind 13: the reference's rumble for the instance's own player (mode 0) or every player
/// by its distance (mode 1).
void RunRumbleReference(const Instance& instance, const EffectReference& reference);

}  // namespace zyn
