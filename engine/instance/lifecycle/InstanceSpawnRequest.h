#pragma once
// A spawn request: what action-graph nodes, scripts and the network hand to the spawn birth.
// It names an object or a placement, an optional request instance (the attach parent or the
// spawner), where the instance goes and which saved records it is born again from.
//
//   zyn::SpawnRequest request;
//   request.objectData = &crate;
//   request.position = &at;
//   request.rotation = &turned;
//   request.unitNumbers[0] = unitId;
//   zyn::Instance* crate = zyn::BirthFromSpawnRequest(request);
//
// Refusals (no placement or object, a taken placement, never-born object, no unit, no free
// slot) return null before anything is allocated.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct ComponentBlock;
struct IntroRecord;
struct NetBirthRecord;
struct ObjectData;
struct SavedBirthRecord;
struct StreamUnit;

struct SpawnRequest {
  /// Bits of `flags`: attach to `instance`; skip the action-graph set-up; born even when the
  /// placement is taken; adds the start-scripts creation flag; set by the birth when the
  /// saved records were dropped because the instance keeps its state.
  static constexpr uint8_t kAttach = 0x01;
  static constexpr uint8_t kSkipActionGraphs = 0x02;
  static constexpr uint8_t kEvenWhenTaken = 0x04;
  static constexpr uint8_t kStartScriptsFlag = 0x08;
  static constexpr uint8_t kSavedRecordsDropped = 0x10;
  /// `modelIndex` of a request that names none (model 0).
  static constexpr uint16_t kNoModel = 0xFFFF;
  static constexpr int32_t kNoUnitNumber = -1;

  Instance* instance = nullptr;             ///< the attach parent (kAttach), else the spawner
  const ObjectData* objectData = nullptr;   ///< null: the placement's object
  const IntroRecord* placement = nullptr;   ///< a placement named directly, or null
  const void* birthParams = nullptr;        ///< birth parameter record, or null
  const NetBirthRecord* netRecord = nullptr;
  uint16_t netExtra = 0;                    ///< nonzero adds the run-effects creation flag
  const Vector3* position = nullptr;        ///< used only together with `rotation`
  const Euler* rotation = nullptr;
  uint16_t modelIndex = kNoModel;
  int32_t uniqueId = 0;                     ///< used when above 0
  uint32_t kind = 0;                        ///< object family override; 0 = the object's
  const StreamUnit* unit = nullptr;         ///< origin of the saved records' positions
  int32_t unitNumbers[2] = {kNoUnitNumber, kNoUnitNumber};  ///< current and placement unit
  const SavedBirthRecord* unitRef = nullptr;    ///< a saved spawned instance (kind 4), or null
  const SavedBirthRecord* secondRef = nullptr;  ///< a saved placed instance (kind 5), or null
  void* scriptArgument = nullptr;           ///< script object, or null
  const ComponentBlock* savedBlock = nullptr;  ///< a saved copy of a component block, or null
  uint8_t flags = 0;
};

/// Births the request's instance; null when refused. Sets kSavedRecordsDropped when the
/// instance's saved records were dropped because it keeps its state.
Instance* BirthFromSpawnRequest(SpawnRequest& request);

}  // namespace zyn
