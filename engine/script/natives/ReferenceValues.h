#pragma once
// Instance and unit references: script values that name a placed instance by its intro id
// or a stream unit by its id, reach its script object, load or birth it, and reach the
// persistent variables attached to it. Unit references held by game objects are listed by
// the script unit manager, which tells their owners when the current unit changes.
//
//   made by registration for the "instanceref" and "unitref" rows; natives in
//   InstanceRefValues.cpp and UnitRefValues.cpp

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// An instance reference (8 bytes): the intro id (0 none) and the owner object's address word.
struct InstanceRefValue {
  int32_t introId;
  uint32_t owner;
};
static_assert(sizeof(InstanceRefValue) == 8);

/// A unit reference (12 bytes): the unit id, the address word of an owned heap copy of the
/// unit's name (0 none), the owner object's collector slot (pinned while held; 0 none).
struct UnitRefValue {
  int32_t unitId;
  uint32_t name;
  uint32_t owner;
};
static_assert(sizeof(UnitRefValue) == 12);

class InstanceRefNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

class UnitRefNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// Points a constructed unit reference at a unit: its id, and a copy of its name while it
/// is loaded (the owner is kept).
void SetUnitRef(UnitRefValue& value, int32_t unitId);
/// Frees the name and the owner's pin of a unit reference, leaving it cleared.
void ClearUnitRef(UnitRefValue& value);

/// The script unit manager: the unit references of game objects, the current unit and a
/// second unit (0 none). The game makes its own (a subclass) current at start-up.
class ScriptUnitManager {
 public:
  ScriptUnitManager() = default;
  virtual ~ScriptUnitManager();
  ScriptUnitManager(const ScriptUnitManager&) = delete;
  ScriptUnitManager& operator=(const ScriptUnitManager&) = delete;

  /// Lists a reference and tells its owner the units set now.
  void Register(UnitRefValue& value);
  /// Unlists it (nothing when absent).
  void Unregister(const UnitRefValue& value);
  /// A stream unit has loaded and become current: the second unit is cleared and every
  /// listed reference's owner hears of the new unit.
  void OnUnitBecameCurrent(int32_t unitId);
  /// Sets the second unit (0 none).
  void SetSecondUnit(int32_t unitId) { secondUnit_ = unitId; }
  int32_t CurrentUnit() const { return currentUnit_; }
  int32_t SecondUnit() const { return secondUnit_; }
  uint32_t Count() const { return static_cast<uint32_t>(count_); }
  /// Forgets the list and the units (between tests; values keep their own state).
  void Reset();

 private:
  static constexpr uint32_t kCapacity = 1024;
  bool Holds(const UnitRefValue* value) const;
  UnitRefValue* values_[kCapacity] = {};
  uint32_t count_ = 0;
  int32_t currentUnit_ = 0;
  int32_t secondUnit_ = 0;
};

/// The current manager: the one made current, else the engine's own.
ScriptUnitManager& GetScriptUnitManager();
/// Makes a manager current (null: the engine's own again); the current one hears from the
/// stream loader when a unit becomes current.
void SetCurrentScriptUnitManager(ScriptUnitManager* manager);

std::span<const BuiltNative> InstanceRefNatives();
std::span<const BuiltNative> UnitRefNatives();

}  // namespace zyn
