#pragma once
// The fire of a flammable object: its state among the ten fire states, its fuel, its
// resistance to ignition, the flame points where it burns and heats its neighbours, and the
// area damage it deals. Numbered fire events move it through the event table
// (FireEventTable.h); heat from other fires lowers its resistance until it ignites; the
// burning update uses fuel, heats touching objects, threatens NPCs and burns out. The
// flammable component owns it through the instance layer's FlammableState; the fire
// transitions (FireTransitions.h) reach its record through the installed flammable parts.
//
//   zyn::InstallFlammableStates();                      // once, with the gameplay layer
//   ... the flammable component makes and configures the state from the object's data
//   zyn::GameFlammableState* fire = zyn::FindGameFlammableState(crate);
//   fire->HandleEvent(zyn::FireEvent::kIgnite, false);
//   fire->Step(0, 0);                                   // each frame (the component array)
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/damage/FlammableState.h"
#include "game/physics/families/NavResourceReferences.h"
#include "game/physics/families/reactions/FlammableParts.h"

namespace zyn {

class FireSphere;
struct FlammableData;

class GameFlammableState final : public FlammableState {
 public:
  /// Flame points a fire holds at most.
  static constexpr uint32_t kMaxFlamePoints = 16;
  /// Objects one burning step heats at most, and per flame point when it has several.
  static constexpr uint32_t kMaxTouched = 32;
  static constexpr uint32_t kMaxTouchedPerPoint = 16;

  explicit GameFlammableState(Instance& owner);
  ~GameFlammableState() override;

  uint32_t StateWord() const override { return static_cast<uint32_t>(record_.fireState); }
  uint32_t OwnerSlot() const override;
  /// The set-up from the object's flammable data: values copied, flame points made at their
  /// markers, then reset; a fire whose start value is negative is lit at once.
  void Configure(const void* flammableData) override;
  void CreatePlannerObstacles() override;
  void DestroyPlannerObstacles() override;
  /// Back to cold with full fuel.
  void Reset() override;
  /// The burning update of one frame (the frame's length from the frame time scale);
  /// `updateFlag` non-zero: the flame points follow their markers.
  void Step(uint32_t frameFlags, uint8_t updateFlag) override;
  uintptr_t Query(uint32_t queryId) override;
  /// Sets both burn timers.
  void SetTimer(float seconds) override;
  void SetFireBlocked(bool blocked) override { SetSuppressed(blocked); }
  bool FireBlocked() const override { return (record_.flags & FireRecord::kMayNotStart) != 0; }

  /// Applies fire event `event` by the event table; a fire that changes on its own (not from
  /// the network) tells its network object. Numbers outside the table change nothing.
  void HandleEvent(int32_t event, bool fromNetwork);
  /// The network's {previous state, event}: when the event differs from the local state, the
  /// state becomes `previous` and the event is applied from the network. Values outside the
  /// table change nothing.
  void ApplyNetworkState(int32_t previous, int32_t event);
  /// Heat `heat` arriving (at `point`, or nowhere in particular for null).
  void ReceiveHeat(float heat, const Vector3* point);
  /// Suppresses (puts out and keeps out) or frees the fire.
  void SetSuppressed(bool on);
  /// Area burn damage of `amount` around the flame points; non-zero when something was hit.
  uint32_t ApplyAreaBurnDamage(float amount);
  /// The flammable objects' message routine; true when the message was consumed.
  bool HandleMessage(uint32_t id, const void* data);
  /// The saved control data (a SavedFire of `size` bytes; shorter data changes nothing).
  void RestoreSaved(const void* data, uint32_t size);
  /// Threatens the NPCs around at most once a second (`forced`: now).
  void ThreatStep(bool forced);
  /// Whose heat lit the fire.
  void SetHeatSource(InstanceHandle source) { heatSource_ = source; }
  /// The damage collected per second while burning, which is also the amount that releases
  /// one area burn: the fire's one integer setting.
  int32_t AreaDamageRate() const { return areaDamageRate_; }
  void SetAreaDamageRate(int32_t rate) { areaDamageRate_ = rate; }

  FireRecord& Record() { return record_; }
  const FireRecord& Record() const { return record_; }
  const FlammableData* Data() const { return data_; }
  Instance& Owner() const { return *owner_; }
  uint32_t FlamePointCount() const { return flameCount_; }
  FireSphere* FlamePoint(uint32_t index) const { return index < flameCount_ ? flames_[index] : nullptr; }
  /// Navigation objects in place (one per flame point while burning with a navigation mode).
  uint32_t NavigationObjects() const { return navObjectCount_; }
  const NavResourceReference& NavigationObject(uint32_t index) const { return navObjects_[index]; }

  /// A fire repulsor's class mask.
  static constexpr uint32_t kFireRepulsorMask = 0x10000;
  /// A fire obstacle's penalty.
  static constexpr uint32_t kFireObstaclePenalty = 15;
  float AreaAccumulator() const { return record_.heat; }

 private:
  void ApplyCell(int32_t event);
  void Heat(bool announce);
  void BurningStep(float dt);
  void HeatTouching();
  void PlaceFlamePoints(bool onlyMoved);
  void TellNetwork(int32_t previous, int32_t event);
  float FrameUnits() const;

  Instance* owner_;
  const FlammableData* data_ = nullptr;
  FireRecord record_;
  float startValue_ = 0.0f;
  float burnRate_ = 0.0f;
  float heatPerContact_ = 0.0f;
  float recovery_ = 0.0f;
  int32_t areaDamageRate_ = 0;
  InstanceHandle heatSource_ = {};
  FireSphere* flames_[kMaxFlamePoints] = {};
  uint32_t flameCount_ = 0;
  NavResourceReference navObjects_[kMaxFlamePoints];
  uint32_t navObjectCount_ = 0;
};

/// The instance's game fire state; null without flammable component or game fire state.
GameFlammableState* FindGameFlammableState(const Instance* instance);

/// Installs the game fire state as the flammable components' state and the flammable parts
/// the fire transitions use.
void InstallFlammableStates();

}  // namespace zyn
