#pragma once
// The NPC layer as the in-game frame and level changes drive it: the phase markers the
// frame sets around the animation and the multibody update, the locomotion step, the
// corpse-sense step and its table, its counters and the NPC reset. NPC behaviour is not
// built yet: its least layer (LeastNpcLayer.h) does nothing.
//
//   zyn::GetNpcLayer().MarkPhase("Animation", zyn::kNpcPhaseAnimation);
//   zyn::GetNpcLayer().LocomotionStep(rawSeconds);
//   zyn::GetNpcLayer().ResetCounters();               // a level loads

#include <cstdint>

#include "engine/core/statics/Service.h"

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/containers/HashTable.h"

namespace zyn {

class Instance;

/// Phase numbers of the frame's phase markers.
constexpr int32_t kNpcPhaseAnimation = 0;
constexpr int32_t kNpcPhaseInstancesFromBodies = 16;

class NpcLayer {
 public:
  virtual ~NpcLayer() = default;
  /// Marks the start of a named phase of the frame.
  virtual void MarkPhase(const char* name, int32_t phase) = 0;
  /// The locomotion step with the raw frame's seconds.
  virtual void LocomotionStep(float rawSeconds) = 0;
  /// The corpse-sense step.
  virtual void CorpseSenseStep() = 0;
  /// The layer's counters back to 0 at a level load.
  virtual void ResetCounters() = 0;
  /// The NPC reset between levels.
  virtual void Reset() = 0;
  /// True once the corpse-sense table has been filled.
  virtual bool IsCorpseSenseTableFilled() const = 0;
  virtual void ClearCorpseSenseTable() = 0;
  /// The area under the NPC's mover into `out` (a counted reference); false when the
  /// instance has no NPC mover.
  virtual bool GetMoverArea(const Instance& npc, bfx::AreaHandle* out) = 0;
};

/// The slot of the NPC layer in force (the least one until another is installed).
ServiceSlot<NpcLayer>& NpcLayerSlot();
/// The NPC layer in force; never null.
NpcLayer& GetNpcLayer();

/// What game initialisation asks of the NPC layer, counted until NPCs are built.
struct NpcLayerState {
  uint32_t globalCounter = 0;  ///< the global counter game initialisation clears
};

/// Registers the navigation middleware's modules in the order the movers rely on: the
/// planner, the movement module, the navigator, the 3D planner with its volume chunk handler
/// and the 3D movement module (run by the middleware's engine-side start).
void RegisterNavigationModules();
/// Clears the global counter.
void ClearNpcGlobalCounter();
/// The counted state.
NpcLayerState& GetNpcLayerState();

/// An area record of the AI layer: the navigation areas one id names.
struct AiAreaRecord {
  static constexpr int kHandles = 35;
  bfx::AreaHandle handles[kHandles];
};

/// The AI layer's area records by id; the records belong to the table.
using AiAreaTable = HashMap<uint32_t, AiAreaRecord*>;
AiAreaTable& GetAiAreaTable();

}  // namespace zyn
