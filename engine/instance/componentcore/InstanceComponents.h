#pragma once
// The components the instance layer owns itself, each in its dense table (one slot per
// instance slot), and the getters that find an instance's component: the intro component
// (the placement the instance was born from), the stream component (its units) and the
// object component (its family's handlers, state flags and component block).
//
//   zyn::ConstructInstanceComponentTables();                    // start-up
//   zyn::ObjectComponent* object = zyn::CreateObjectComponent(*instance);
//   if (zyn::IntroComponent* intro = zyn::GetIntroComponent(instance)) ...
//
// Every getter answers null for an instance without that component or whose slot has been
// reused since (the table slot carries its owner's unique id).

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

struct IntroRecord;

/// The placement an instance was born from (the unit's placement record).
struct IntroPlacement {
  /// Bits of `flags`: the owning player carries a markup of its own; the instance keeps no
  /// saved state in the pool.
  static constexpr uint32_t kCarriesPlayerMarkup = 0x1;
  static constexpr uint32_t kNoSavedState = 0x8;
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  uint32_t flags = 0;
};

/// The link of an instance to its placement record and birth parameters.
class IntroComponent final : public ISavableComponent {
 public:
  const IntroPlacement* introRecord = nullptr;  ///< null for instances born without one
  const IntroRecord* placementRecord = nullptr;  ///< the unit's record of an intro birth, else null
  const void* birthParams = nullptr;            ///< first word a kind; null for none
  Vector3 position = {};                        ///< the position birth gave the instance
};

/// The unit that placed the instance and the unit it is in now.
class StreamComponent final : public ISavableComponent {
 public:
  /// Bits of `streamFlags`: the instance follows the main unit; it stays in its unit.
  static constexpr uint16_t kFollowsMainUnit = 0x1;
  static constexpr uint16_t kFixedUnit = 0x2;
  /// `previousUnitId` before the first change.
  static constexpr uint16_t kNoUnit = 0xFFFF;
  uint16_t placementUnitId = 0;
  uint16_t currentUnitId = 0;
  uint16_t previousUnitId = kNoUnit;
  uint16_t streamFlags = 0;
};

/// The binding of an instance to its object family.
class ObjectComponent final : public ISavableComponent {
 public:
  /// Bits of `stateFlags`.
  static constexpr uint32_t kInitialised = 0x1;
  static constexpr uint32_t kKept = 0x4;
  static constexpr uint32_t kRunsOnRemove = 0x8;
  static constexpr uint32_t kBeingRemoved = 0x10;
  static constexpr uint32_t kDead = 0x40;
  static constexpr uint32_t kDisabled = 0x80;  ///< the family skips the object's processing
  static constexpr uint32_t kSavesToPool = 0x100;
  static constexpr uint32_t kHeld = 0x200;
  static constexpr uint32_t kKeepsState = 0x400;
  static constexpr uint32_t kHeaderFlag200 = 0x800;
  static constexpr uint32_t kLeavesPoolAtBirth = kSavesToPool | kKeepsState;
  /// Bits of the object header's first flag word the birth step reads.
  static constexpr uint32_t kHeaderHeld = 0x400;
  static constexpr uint32_t kHeaderSetsFlag800 = 0x200;
  static constexpr uint32_t kBorn = 0x1000;
  static constexpr uint32_t kSuspended = 0x4000;
  /// A spawned instance its spawner takes back after a reload: a checkpoint saves it as it
  /// saves a moved instance, whatever its object data says.
  static constexpr uint32_t kSavedForSpawner = 0x20000;

  /// Clears the owner and the family id.
  ~ObjectComponent() override;

  /// The default query and message dispatchers (instances without a family of their own).
  void InstallDefaultHandlers();
  /// Copies the registered handler set of the family, if any, and keeps the family id (an
  /// unknown family leaves the handlers as they were).
  void InstallFamilyHandlers(uint32_t family);
  /// The same for the family of the owner's object (0 when its object names none).
  void InstallObjectFamilyHandlers();
  /// Clears the held flag unless the owner's object header holds it.
  void ClearFlag200();

  /// The birth step: the registry's pre-birth hook, the family's birth callback, the
  /// placement's state flags, the registry's post-birth hook, the header's state flags, then
  /// kBorn.
  void OnBirth(void* frameTiming);
  /// Runs the family's removal callback, then the registry's removal hook, each if any.
  void OnRemove(void* frameTiming);

  /// The state flag word alone.
  void SaveState(StateWriter& writer) override;
  void LoadState(StateReader& reader) override;

  Instance* owner = nullptr;
  ObjectFamilyHandlers handlers;
  uint32_t familyId = 0;
  uint32_t stateFlags = 0;

  /// The enable and disable requests' bit.
  void SetDisabled(bool disable) { stateFlags = disable ? stateFlags | kDisabled : stateFlags & ~kDisabled; }
  ComponentBlock block;
  void (*lateHook)(Instance* instance) = nullptr;
};

// Their default constructors are the compiler's: adding one zeroes it whole.
template <>
inline constexpr bool kZeroedByValueInit<IntroComponent> = true;
template <>
inline constexpr bool kZeroedByValueInit<StreamComponent> = true;
template <>
inline constexpr bool kZeroedByValueInit<ObjectComponent> = true;

/// Builds the three tables, empty ("IntroComponentArray", "StreamComponentArray",
/// "ObjectComponentArray"), destroying any components left in them.
void ConstructInstanceComponentTables();
/// The tables (start-up registers them; removal empties their slots).
ComponentTable<IntroComponent>& IntroComponentTable();
ComponentTable<StreamComponent>& StreamComponentTable();
ComponentTable<ObjectComponent>& ObjectComponentTable();

/// Creates the instance's component (owner set for the object component); null when the
/// slot is already owned.
IntroComponent* CreateIntroComponent(const Instance& instance);
StreamComponent* CreateStreamComponent(const Instance& instance);
ObjectComponent* CreateObjectComponent(Instance& instance);

/// The instance's component, or null. The instance must not be null.
IntroComponent* GetIntroComponent(const Instance* instance);
StreamComponent* GetStreamComponent(const Instance* instance);
ObjectComponent* GetObjectComponent(const Instance* instance);
/// The component of {slot index, unique id} without an instance, or null.
IntroComponent* FindIntroComponent(uint32_t slotIndex, uint32_t uniqueId);
StreamComponent* FindStreamComponent(uint32_t slotIndex, uint32_t uniqueId);
ObjectComponent* FindObjectComponent(uint32_t slotIndex, uint32_t uniqueId);

/// The first instance on the used list whose intro component points at the record; null
/// when none, or when that instance is dying.
Instance* FindInstanceByIntroRecord(const IntroPlacement* record);

}  // namespace zyn
