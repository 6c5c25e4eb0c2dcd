/*
 * Keeps one process-wide record of the latest impact: each fill overwrites every field, readers
 * get a reference to the same storage, and a reset zeroes it. There is no locking here, and the
 * instance is held as a plain pointer, so it must outlive its use through the record.
 */
#include "engine/world/surfaces/ImpactRecord.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

ImpactRecord gImpactRecord = {};

Vector3 GivenOrZero(const Vector3* vector) { return vector != nullptr ? *vector : Vector3{}; }

}  // namespace

ImpactRecord& SetImpactRecord(uint32_t kind, Instance* instance, const Vector3* position, const Vector3* point,
                              const Vector3* vectorA, const Vector3* vectorB, uint32_t value) {
  ImpactRecord& record = gImpactRecord;
  record.valid = true;
  record.instance = instance;
  if (position != nullptr) {
    record.position = *position;
  } else {
    record.position = instance != nullptr ? instance->position : Vector3{};
  }
  record.point = GivenOrZero(point);
  record.vectorA = GivenOrZero(vectorA);
  record.vectorB = GivenOrZero(vectorB);
  record.value = value;
  record.kind = kind;
  return record;
}

const ImpactRecord& GetImpactRecord() { return gImpactRecord; }

void ResetImpactRecord() { gImpactRecord = {}; }

}  // namespace zyn
