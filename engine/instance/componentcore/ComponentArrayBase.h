#pragma once
// What every component array offers beside its typed add, find and remove: its name, its
// count and a walk over the instance slots that own a component (newest first), so the
// game's per-frame passes can run over any array by name. The game's instance-system
// start-up registers its arrays here; the component's subsystem installs its updater.
//
//   zyn::RegisterComponentArray(healthArray);                       // start-up
//   healthArray.updater = &healthUpdater;                           // the component's subsystem
//   zyn::RunComponentPass(zyn::FindComponentArray("HealthComponentArray"),
//                         zyn::ComponentPass::kUpdate, t);          // the in-game frame

#include <cstdint>

#include "engine/instance/componentcore/PackedArray.h"

namespace zyn {

class ComponentArrayBase;

/// Which of a component's per-frame operations a pass runs.
enum class ComponentPass : uint32_t {
  kUpdate,    ///< the per-frame operation (the first pass of components that have several)
  kSecond,    ///< the second pass
  kThird,     ///< the third pass
  kPreStep,   ///< before the component's step
  kPostStep,  ///< after physics
  kLate,      ///< after the animation's late steps
};

/// A component type's per-frame operations, installed on its array by its subsystem.
class ComponentUpdater {
 public:
  virtual ~ComponentUpdater() = default;
  /// Runs `pass` on the component of instance slot `slot`. `step` is the pass's argument
  /// (0 when it takes none), `context` the game-flow record for the passes that take it.
  virtual void UpdateComponent(ComponentArrayBase& array, uint16_t slot, ComponentPass pass, float step,
                               void* context) = 0;
};

class ComponentArrayBase {
 public:
  virtual ~ComponentArrayBase() = default;
  /// Empties the array and names it (start-up, and level loads for some arrays).
  virtual void Construct(const char* name) = 0;
  /// The array's name ("-Empty-\n" before construction and after exit).
  virtual const char* Name() const = 0;
  /// Components in the array.
  virtual uint32_t Count() const = 0;
  /// The instance slot of the newest component, or kNoLink.
  virtual uint16_t FirstUsedSlot() const = 0;
  /// The instance slot of the next older component, or kNoLink.
  virtual uint16_t NextUsedSlot(uint16_t slot) const = 0;

  ComponentUpdater* updater = nullptr;  ///< null: the passes do nothing
};

/// Arrays the registry holds at most.
inline constexpr uint32_t kMaxComponentArrays = 96;

/// Adds an array to the registry (fatal when it is full).
void RegisterComponentArray(ComponentArrayBase& array);
/// The first registered array with the name, or null.
ComponentArrayBase* FindComponentArray(const char* name);
/// Arrays registered so far, and the one at an index.
uint32_t GetComponentArrayCount();
ComponentArrayBase& GetComponentArray(uint32_t index);
/// Changes whenever an array is registered or the registry cleared, so callers that keep
/// array pointers know to look them up again.
uint32_t GetComponentArrayGeneration();
/// Forgets every registration (tests, and the start-up before it registers again).
void ClearComponentArrays();

/// Runs `pass` over every owned slot of the array; nothing for a null array or one without
/// an updater. A component may remove itself during the pass.
void RunComponentPass(ComponentArrayBase* array, ComponentPass pass, float step = 0.0f, void* context = nullptr);

}  // namespace zyn
