#pragma once
// Runnables: small section files under "Design\Runnables" that say where play starts (the
// level unit, its start placement and the persistent variables to set when it arrives).
// One holder keeps the current name, the name a push displaced, and the loaded file.
//
//   zyn::Runnable::PushName(holder, "chapter2");
//   zyn::Runnable::Load(holder);                      // "%sDesign\Runnables\%s.drm", waited for
//   const char* unit = zyn::Runnable::GetUnitName(holder);   // "" until the data is in
//   zyn::Runnable::ApplyToUnit(&holder, levelUnitData, size); // when the level unit arrives
//
// The file is untrusted: its data is used only once its root record, unit name and lists lie
// within its section; otherwise it is logged and the unit's own lists apply.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitVariables.h"

namespace zyn {

class ResolveObject;
struct UnitData;

/// Room of a runnable's name.
constexpr uint32_t kRunnableNameSize = 256;

/// The root record of a runnable file, as loaded (pointers fixed up by the section loader).
struct RunnableData {
  uint16_t unitId;              ///< the level unit the runnable starts in
  uint16_t unused0;
  Ptr32<const char> unitName;   ///< that unit's name
  uint16_t startIntroId;        ///< unique id of the start placement; 0 for none
  uint16_t unused1;
  Ptr32<VariableList> variableList;      ///< replaces the unit's variable list; null keeps it
  Ptr32<VariableValueList> valueList;    ///< replaces the unit's value list; null keeps it
};
static_assert(sizeof(RunnableData) == 20);
static_assert(offsetof(RunnableData, unitName) == 4 && offsetof(RunnableData, startIntroId) == 8);
static_assert(offsetof(RunnableData, variableList) == 12 && offsetof(RunnableData, valueList) == 16);

/// The runnable holder: the current name, the name a push displaced, and the loaded file.
struct RunnableHolder {
  char currentName[kRunnableNameSize] = {};
  char previousName[kRunnableNameSize] = {};
  ResolveObject* request = nullptr;  ///< the loaded file, null when none
  void* data = nullptr;              ///< its RunnableData once arrived, else null
};

class Runnable {
 public:
  /// Releases the file loaded before; for a non-empty name requests the runnable's file with
  /// priority 3 and waits for the file system. False when nothing was requested (an empty
  /// name, or a path that does not fit).
  static bool Load(RunnableHolder& holder);
  /// The unit name of the loaded data; "" when none has arrived.
  static const char* GetUnitName(const RunnableHolder& holder);
  /// A non-empty current name moves to the previous one; `name` (cut to fit) becomes current.
  static void PushName(RunnableHolder& holder, const char* name);
  /// A non-empty previous name becomes current again (and stays previous).
  static void PopName(RunnableHolder& holder);
  /// The loaded data once it has arrived and holds together; null otherwise (logged when
  /// it does not).
  static const RunnableData* GetData(const RunnableHolder& holder);
  /// The bytes of that data (empty when GetData answers null).
  static SectionSpan GetSection(const RunnableHolder& holder);
  /// Points a just-arrived level unit's current lists at the runnable's (or the unit's
  /// defaults), substitutes objects in a chapter replay, takes the start placement when the
  /// runnable starts in this unit, and writes the lists' values. A null holder applies the
  /// defaults; a unit without a variable record takes nothing.
  static void ApplyToUnit(const RunnableHolder* holder, UnitData& unit, uint32_t unitSize);
};

/// Null when `size` bytes at `data` hold a runnable whose root record, unit name and lists
/// lie within them; else what does not fit.
const char* CheckRunnableData(const void* data, uint32_t size);
/// ApplyToUnit with checked runnable data of `dataSize` bytes (null: the unit's defaults) and
/// a checked unit of `unitSize` bytes. When the substitution's ids land on the lists' own
/// words so that they no longer hold together, no value is written (logged).
void ApplyRunnableData(const RunnableData* data, uint32_t dataSize, UnitData& unit, uint32_t unitSize);

/// Writes each value into the persistent variables: the global ones by name alone, the owned
/// ones with their owner word, in list order; kinds other than bool, int and float are skipped.
void ApplyVariableValues(const GlobalVariableValue* globals, uint32_t globalCount, const OwnedVariableValue* owned,
                         uint32_t ownedCount);

}  // namespace zyn
