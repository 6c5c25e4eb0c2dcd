#pragma once
// Shared runtime emitter definitions: the first emitter made from an emitter data record
// builds its definition, caches it in the record and counts it; every later emitter of the
// record shares it; the last release frees it.
//
//   EmitterDefinition* definition = zyn::AcquireEmitterDefinition(record, dtpId);
//   if (definition == nullptr) return;       // missing, disabled, not for network games, full
//   ...
//   zyn::ReleaseEmitterDefinition(definition);

#include <cstdint>

#include "engine/world/emitters/EmitterDefinition.h"

namespace zyn {

/// Live definitions and the counters of what uses them.
struct EmitterDefinitionCounters {
  EmitterDefinition* head = nullptr;
  uint32_t live = 0;
  uint32_t highWater = 0;
  int32_t placementClass0 = 0;  ///< uses of definitions with placement class (option 3) 0
  int32_t placementClass1 = 0;
  int32_t placementOther = 0;
  int32_t kinds6And7 = 0;
  uint32_t built = 0;     ///< definitions built since start-up
  uint32_t refused = 0;   ///< records whose words point outside their effect set
};
/// The global counters (main thread).
EmitterDefinitionCounters& GetEmitterDefinitionCounters();

/// The shared definition of the record held by design-data resource `dtpId`, with one more
/// use; null when the resource or record is missing, the record is disabled, not allowed in a
/// running network game, points outside its resource, when memory runs out or the record's
/// definition already has its most uses.
EmitterDefinition* AcquireEmitterDefinition(EmitterDataRecord* record, int32_t dtpId);
/// One use less; the last frees the definition (nothing for null or a released one).
void ReleaseEmitterDefinition(EmitterDefinition* definition);

/// Stores the id (when non-zero) and the record, then builds.
void SetEmitterData(EmitterDefinition& definition, EmitterDataRecord* record, int32_t id);
/// Fills the definition from its record (nothing without one).
void BuildEmitterDefinition(EmitterDefinition& definition);
/// Fills a scale block from its source; defaults for a null or disabled source.
void BuildScaleBlock(EmitterScaleBlock& block, const EmitterScaleSource* source);
/// Adds `delta` uses to the counters of the definition's placement class and kind.
void CountEmitterDefinition(const EmitterDefinition& definition, int32_t delta);
/// True when every pointer word of the record, and the record itself, lies inside the
/// `size` bytes at `base`.
bool EmitterRecordLiesInside(const EmitterDataRecord& record, const uint8_t* base, uint32_t size);

bool IsKind2Or3(const EmitterDefinition& definition);
bool IsKind6Or7(const EmitterDefinition& definition);
/// Integer 2 for event list 1, else integer 1.
int32_t GetEventTarget(const EmitterDefinition& definition, int list);
/// The data bit of event list 1 (`second`) or 0.
bool GetDataBit(const EmitterDefinition& definition, bool second);
/// Data flags 0-3 of the record; false without one.
bool GetDataFlag(const EmitterDefinition& definition, int n);
bool HasData(const EmitterDefinition& definition);
/// Record set, id positive and its resource present.
bool IsLoaded(const EmitterDefinition& definition);

}  // namespace zyn
