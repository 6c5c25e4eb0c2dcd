/*
 * Turns stored rope settings into RopeSimSettings and builds registered ropes from them. Raw bytes
 * first pass ReadRopeDescription, which checks the size and copies the record out; a ready record
 * skips that step. Both ways share SettingsFromVisual and CreateRope, so a change to either
 * reaches both.
 */
#include "engine/physics/RopeSettingsRecord.h"

#include <cstring>

namespace zyn {

RopeSimSettings SettingsFromVisual(const RopeVisualSettings& record) {
  RopeSimSettings s{};
  s.massPerLength = record.massPerLength;
  s.damping = record.damping;
  s.constraintSoftness = record.constraintSoftness;
  s.errorReduction = record.errorReduction;
  s.friction = record.friction;
  s.gravity = record.gravity;
  s.bendStiffness = record.bendStiffness;
  s.segmentRatio = record.segmentRatio;
  s.segmentLength = record.segmentLength;
  s.iterations = record.iterations;
  s.restSpeed = record.restSpeed;
  s.restTime = static_cast<float>(record.restTime);
  s.massFalloff = record.massFalloff;
  // With 0 here UpdateRest clears the rest state on each step, so a rope set up from this record
  // never comes to rest.
  s.canRest = 0;
  return s;
}

bool ReadRopeDescription(const uint8_t* description, uint32_t size, RopeSimSettings* out) {
  if (description == nullptr || size < kRopeDescriptionSize) return false;
  RopeVisualSettings record;
  // The settings start nine words in, so 36 + 52 = 88 bytes are the least accepted. Copying avoids
  // reading floats through a byte pointer that may be unaligned.
  std::memcpy(&record, description + kRopeDescriptionSettingsOffset, sizeof(record));
  *out = SettingsFromVisual(record);
  return true;
}

namespace {

RopeSim* CreateRope(const RopeSimSettings& settings, const Vector3& start, const Vector3& startVelocity,
                    uint8_t startDriven, const Vector3& end, const Vector3& endVelocity, uint8_t endDriven) {
  auto* rope = new RopeSim;
  rope->Register();
  // Setup can refuse after Register has linked the rope, so it must leave the list before the
  // delete, or the list would keep a dangling pointer.
  if (rope->Setup(settings, start, startVelocity, startDriven, end, endVelocity, endDriven) == 0) {
    rope->Unlink();
    delete rope;
    return nullptr;
  }
  return rope;
}

}  // namespace

RopeSim* RopeSim::CreateFromDesc(const uint8_t* description, uint32_t size, const Vector3& start,
                                 const Vector3& startVelocity, uint8_t startDriven, const Vector3& end,
                                 const Vector3& endVelocity, uint8_t endDriven) {
  RopeSimSettings settings;
  if (!ReadRopeDescription(description, size, &settings)) return nullptr;
  return CreateRope(settings, start, startVelocity, startDriven, end, endVelocity, endDriven);
}

RopeSim* RopeSim::CreateFromVisualDesc(const RopeVisualSettings& record, const Vector3& start,
                                       const Vector3& startVelocity, uint8_t startDriven, const Vector3& end,
                                       const Vector3& endVelocity, uint8_t endDriven) {
  return CreateRope(SettingsFromVisual(record), start, startVelocity, startDriven, end, endVelocity, endDriven);
}

}  // namespace zyn
