#pragma once
// What enabling, disabling and cinematic control of an instance change in components other
// subsystems own: the layered animation's graph, plays and cinematic notices, the flammable
// component's active word and the collide component's switch. Until they install theirs,
// the least parts have none of these components.
//
//   zyn::ScopedService<zyn::InstanceActivationParts> use(zyn::InstanceActivationPartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct AnimPlayRequest;

class InstanceActivationParts {
 public:
  /// Bits of the collide component's flags the activation reads and writes.
  static constexpr uint32_t kCollideWasOff = 0x2;
  static constexpr uint32_t kCollideOff = 0x8;

  virtual ~InstanceActivationParts() = default;
  /// False when no instance can have a collide component (FindCollideFlags always false),
  /// so per-instance passes need not ask.
  virtual bool HasCollideComponents() { return true; }
  /// Stops the graph of the instance's layered animation component, if it has one.
  virtual void StopAnimationGraph(Instance& instance) = 0;
  /// Tells the instance's animated component a named notice, if it has one.
  virtual void TellAnimation(Instance& instance, const char* notice) = 0;
  /// Sets or clears the flammable component's active word, if it has one.
  virtual void SetFlammableActive(Instance& instance, bool active) = 0;
  /// The collide component's flags; false when the instance has none.
  virtual bool FindCollideFlags(Instance& instance, uint32_t& flags) = 0;
  /// Stores the collide component's flags.
  virtual void SetCollideFlags(Instance& instance, uint32_t flags) = 0;
  /// Turns collision on or off and wakes the component.
  virtual void SwitchCollision(Instance& instance, bool on) = 0;
  /// Resets the collide component's state.
  virtual void ResetCollideState(Instance& instance) = 0;
  /// Plays the request's animation on the instance's layered animation component and sets
  /// the channel mode (nothing without one).
  virtual void PlayLayeredAnimation(Instance& instance, const AnimPlayRequest& request) = 0;
  /// Hides the instance's drawable, if it has one.
  virtual void HideDrawable(Instance& instance) = 0;
  /// True when the instance's drawable is hidden (false without one).
  virtual bool IsDrawableHidden(Instance& instance) = 0;
};

/// The parts in force.
ServiceSlot<InstanceActivationParts>& InstanceActivationPartsSlot();

}  // namespace zyn
