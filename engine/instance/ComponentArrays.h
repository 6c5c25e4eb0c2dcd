#pragma once
// The world's component arrays, each named by its label, in the order they were created:
// a component array must exist before any instance that carries the component. The
// arrays' inner layout belongs to their components; this table keeps their labels, the
// few words the object-model set-up writes, the list of used slots and the component's
// per-frame operations, so every per-frame pass walks only the components in use.
//
//   zyn::ComponentArray& array = zyn::CreateComponentArray("HealthComponentArray");
//   array.updater = &healthUpdater;                      // the component's subsystem
//   zyn::UseComponentSlot(array, slot);                  // a component is born in `slot`
//   zyn::RunComponentPass(&array, zyn::ComponentPass::kUpdate, t);   // the in-game frame
//   zyn::FreeComponentSlot(array, slot);

#include <cstdint>

namespace zyn {

struct ComponentArray;

/// Slots an array has: one per instance slot.
constexpr uint32_t kComponentSlots = 3000;
/// Ends a used-slot list.
constexpr uint16_t kEndOfComponentList = 0xFFFF;

/// Which of a component's per-frame operations a pass runs.
enum class ComponentPass : uint32_t {
  kUpdate,    ///< the per-frame operation (the first pass of components that have several)
  kSecond,    ///< the second pass
  kThird,     ///< the third pass
  kPreStep,   ///< before the component's step
  kPostStep,  ///< after physics
  kLate,      ///< after the animation's late steps
};

/// A component type's per-frame operations, installed on its array by the component's
/// subsystem.
class ComponentUpdater {
 public:
  virtual ~ComponentUpdater() = default;
  /// Runs `pass` on the component in `slot`. `step` is the pass's argument (0 when it
  /// takes none), `context` the game-flow record for the passes that take it, else null.
  virtual void UpdateComponent(ComponentArray& array, uint16_t slot, ComponentPass pass, float step,
                               void* context) = 0;
};

struct ComponentArray {
  const char* label = nullptr;
  uint32_t tuningWord = 0;
  uint32_t counters[3] = {};
  ComponentUpdater* updater = nullptr;    ///< null: the passes do nothing
  uint16_t firstUsed = kEndOfComponentList;
  uint16_t nextUsed[kComponentSlots] = {};  ///< the list; a free slot holds kFreeSlot

  static constexpr uint16_t kFreeSlot = 0xFFFE;
};

/// Arrays the table holds at most.
constexpr uint32_t kMaxComponentArrays = 96;

/// Creates an array with a label and no used slot (fatal when the table is full).
ComponentArray& CreateComponentArray(const char* label);
/// The first array with the label, or null.
ComponentArray* FindComponentArray(const char* label);
/// Arrays created so far, and the one at an index.
uint32_t GetComponentArrayCount();
const ComponentArray& GetComponentArray(uint32_t index);
/// Changes whenever an array is created or the table cleared, so callers that keep
/// array pointers know to look them up again.
uint32_t GetComponentArrayGeneration();
/// Forgets every array (tests).
void ClearComponentArrays();

/// Marks a slot used (the passes then visit it first); false for a slot out of range or
/// already in use.
bool UseComponentSlot(ComponentArray& array, uint16_t slot);
/// Marks a slot free; nothing for a slot that is not in use.
void FreeComponentSlot(ComponentArray& array, uint16_t slot);
/// Runs `pass` over every used slot of the array; nothing for a null array or one without
/// an updater. A component may free its own slot during the pass.
void RunComponentPass(ComponentArray* array, ComponentPass pass, float step = 0.0f, void* context = nullptr);

}  // namespace zyn
