#pragma once
// The fire state of a burning instance, as the instance layer sees it: the record that runs
// ignition, spread and damage belongs to the gameplay components, which install its creator;
// until they do, a state that never burns serves.
//
//   std::unique_ptr<zyn::FlammableState> state = zyn::CreateFlammableState(*instance);
//   if (zyn::FlammableState::IsActive(state.get())) ...

#include <cstdint>
#include <memory>

namespace zyn {

class Instance;

class FlammableState {
 public:
  /// State words in which the state burns.
  static constexpr uint32_t kFirstBurningState = 2;
  static constexpr uint32_t kLastBurningState = 4;

  virtual ~FlammableState() = default;
  /// The state word.
  virtual uint32_t StateWord() const = 0;
  /// The owner-slot word that fire probes report.
  virtual uint32_t OwnerSlot() const = 0;
  /// Configures the state from the object's Flammable data.
  virtual void Configure(const void* flammableData) = 0;
  /// Creates the path-planner obstacles of its burning parts (nothing when they exist).
  virtual void CreatePlannerObstacles() = 0;
  /// Destroys them (nothing when there are none).
  virtual void DestroyPlannerObstacles() = 0;
  /// Obstacles destroyed, its fire spheres flagged, counters cleared.
  virtual void Reset() = 0;
  /// The per-frame step.
  virtual void Step(uint32_t frameFlags, uint8_t updateFlag) = 0;
  /// The answer to an instance query; 0 for none.
  virtual uintptr_t Query(uint32_t queryId) = 0;
  /// Sets the state machine's timer value (scripts set it).
  virtual void SetTimer(float seconds) = 0;
  /// Blocks or allows fire: blocking ends a fire in progress and tells the network; a
  /// change of the bit is broadcast with its new value.
  virtual void SetFireBlocked(bool blocked) = 0;
  virtual bool FireBlocked() const = 0;

  /// True when the state burns: state word 2, 3 or 4 (false for null).
  static bool IsActive(const FlammableState* state);
};

/// Makes the fire state of an instance.
using FlammableStateCreator = std::unique_ptr<FlammableState> (*)(Instance& owner);
void SetFlammableStateCreator(FlammableStateCreator creator);
/// The fire state for an instance from the creator in force.
std::unique_ptr<FlammableState> CreateFlammableState(Instance& owner);

}  // namespace zyn
