#pragma once
// The NPC layer as the in-game frame and level changes drive it: the phase markers the
// frame sets around the animation and the multibody update, the locomotion step, the
// corpse-sense step and its table, its counters and the NPC reset. NPC behaviour is not
// built yet: this least layer does nothing.
//
//   zyn::GetNpcLayer().MarkPhase("Animation", zyn::kNpcPhaseAnimation);
//   zyn::GetNpcLayer().LocomotionStep(rawSeconds);
//   zyn::GetNpcLayer().ResetCounters();               // a level loads

#include <cstdint>

#include "bfx/AreaHandle.h"
#include "engine/core/containers/HashTable.h"

namespace zyn {

/// Phase numbers of the frame's phase markers.
constexpr int32_t kNpcPhaseAnimation = 0;
constexpr int32_t kNpcPhaseInstancesFromBodies = 16;

class NpcLayer {
 public:
  virtual ~NpcLayer() = default;
  /// Marks the start of a named phase of the frame.
  virtual void MarkPhase(const char* /*name*/, int32_t /*phase*/) {}
  /// The locomotion step with the raw frame's seconds.
  virtual void LocomotionStep(float /*rawSeconds*/) {}
  /// The corpse-sense step.
  virtual void CorpseSenseStep() {}
  /// The layer's counters back to 0 at a level load.
  virtual void ResetCounters() {}
  /// The NPC reset between levels.
  virtual void Reset() {}
  /// True once the corpse-sense table has been filled.
  virtual bool IsCorpseSenseTableFilled() const { return false; }
  virtual void ClearCorpseSenseTable() {}
};

/// The layer in force (the least one unless another is installed).
NpcLayer& GetNpcLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetNpcLayer(NpcLayer* layer);

/// What game start and initialisation ask of the NPC layer, counted by the least layer.
struct NpcLayerState {
  uint32_t aiTypeRegistrations = 0;  ///< runs of the AI type registration
  uint32_t sensorUpdates = 0;        ///< NPC sensor updates so far
  uint32_t globalCounter = 0;        ///< the global counter game initialisation clears
};

/// Registers the game's AI types with the AI middleware (run by its engine-side start).
void RegisterGameAITypes();
/// The NPC sensors' per-frame update.
void UpdateNpcSensors();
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
