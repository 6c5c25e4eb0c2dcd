#pragma once
// The probes of one instance: the probe definitions of its object data, one state per
// probe with its latest result, and the schedule that refreshes them (every refresh, every
// period, or on demand). The object-family system keeps one record per instance with
// probes, in a sparse array of 100.
//
//   zyn::ObjectFamilyInstances* probes = zyn::ObjectFamilyInstancesArray().Add(slot, id);
//   probes->SetupFromObjectData(instance);      // or Setup(instance, definitions, count, groups)
//   per frame:  probes->Refresh();
//   if (probes->GetElementState(2, false)->hit) ...
//   const zyn::ProbeGroupAdjustment adjust = probes->ApplyProbeGroup(0, animated);

#include <cstdint>
#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "game/shell/probes/ProbeDefinition.h"

namespace zyn {

class Instance;

/// The latest result of one probe.
struct ProbeState {
  /// Bits of flags.
  static constexpr uint32_t kCrawlable = 0x4000;

  uint32_t definition = 0;
  uint8_t hit = 0;
  uint8_t surfaceFlag = 0;
  int16_t refreshed = 0;    ///< 1 after a refresh
  uint32_t refreshTime = 0; ///< game clock (ms) of the refresh
  Vector3 start = {};
  Vector3 point = {};       ///< the hit point, or the end when nothing was hit
  Vector3 normal = {};
  InstanceHandle hitInstance = {0, 0};
  int16_t surfaceClass = 0;
  float hitDistance = 0.0f;
  uint32_t resultKind = 0;  ///< 1 body, 2 instance (navigation results keep the instance too)
  uint32_t flags = 0;       ///< the hit surface's flag word; 0 without a hit
  uint32_t material = 0;    ///< the hit surface's material; 0 without a hit
};

/// What one probe group gives the animation: each type's contributions combined (heights,
/// points and differences averaged, the nearest hit distance), with how many of each there
/// were (a type without any leaves its value 0).
struct ProbeGroupAdjustment {
  bool found = false;  ///< the group exists
  uint32_t counts[ProbeReference::kTypeCount] = {};
  float height = 0.0f;      ///< above the instance's position
  Vector3 point = {};       ///< relative to the instance's carrier
  float distance = 0.0f;    ///< the nearest hit
  float difference = 0.0f;  ///< height of the first probe above the second
};

class ObjectFamilyInstances final : public ISavableComponent {
 public:
  /// Navigation layers, each with its own query.
  static constexpr uint32_t kNavigationLayers = 7;
  /// The value the record's tuning float starts with.
  static constexpr float kInitialTuning = 28.81f;

  /// Keeps the definitions (read in place) and the group data, notes navigation probes and
  /// makes one cleared state per definition.
  void Setup(Instance& owner, const ProbeDefinition* definitions, uint32_t count, const ProbeGroupTable* groupData);
  /// Setup with the probes and groups of the owner's object data (none without data).
  void SetupFromObjectData(Instance& owner);
  /// The frame's refresh: every enabled probe of mode 0, and of mode 1 whose period has
  /// passed; then the record's time and the navigation queries' step.
  void Refresh();
  /// Refreshes a mode-2 probe when forced, or when it is enabled and either its time has
  /// moved on or its +52 word forces it; the state (null for an index out of range).
  ProbeState* RefreshElement(uint32_t index, bool force);
  ProbeState* GetElementState(uint32_t index, bool force) { return RefreshElement(index, force); }
  /// The instance a navigation result of the probe ended on, refreshed as above; or null.
  Instance* GetHitInstance(uint32_t index);
  /// Refreshes one probe into a state now.
  void RefreshElementAt(ProbeState& state, uint32_t index);
  /// The probe frame: forward along the direction, up as close to +z as it allows.
  void SetFacing(const Vector3& direction);
  /// Stores a position (with the game clock) and a second vector the probes may use.
  void StorePosition(const Vector3& point);
  void StoreVector(const Vector3& vector);
  /// Enabled, on demand, and forced or due.
  bool IsElementReady(uint32_t index) const;
  /// The bone number of a probe that starts at a bone; -1 otherwise.
  int32_t GetElementValue(uint32_t index) const;
  /// The animation's evaluation of group `group` for `animated` (the instance the animation
  /// moves): each reference's probe refreshed when due (or forced) and its contribution
  /// combined; also kept as lastAdjustment. A group the object lacks gives nothing.
  ProbeGroupAdjustment ApplyProbeGroup(uint32_t group, const Instance& animated);

  /// The probe's start and end as the point rules give them (public for the tests).
  void ComputePoints(const ProbeDefinition& definition, const ProbeState& state, Vector3& start, Vector3& end) const;

  Instance* owner = nullptr;
  const ProbeDefinition* definitions = nullptr;
  uint32_t definitionCount = 0;
  const ProbeGroupTable* groupData = nullptr;
  std::unique_ptr<ProbeState[]> states;
  uint32_t stateCount = 0;
  uint32_t lastRefresh = 0;
  Matrix probeFrame = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  Vector3 storedPosition = {};
  uint32_t storedPositionTime = 0;
  Vector3 storedVector = {};
  bool hasNavigationProbes = false;
  float tuning = 0.0f;
  uint32_t lastGroup = 0;
  ProbeGroupAdjustment lastAdjustment;  ///< the latest ApplyProbeGroup's answer
};

/// The records of the instances with probes ("ObjectFamilyInstances").
SparseArray<ObjectFamilyInstances, 100>& ObjectFamilyInstancesArray();

}  // namespace zyn
