/*
 * Makes parts of a unit follow a carrier instance by adding the carrier's translation to stored
 * positions. MoveMovableSubParts compares each carrier with the place remembered in the unit's
 * runtime and hands a nonzero difference to MoveSubPart. ShiftMovableSubParts serves a move of the
 * whole unit: it corrects the boxes and remembered places so that the next comparison does not
 * take the shift for carrier motion.
 */
#include "engine/world/units/MovableSubParts.h"

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/units/UnitOriginShift.h"

namespace zyn {

namespace {

// The row of an IMF record's matrix that holds its position.
constexpr uint32_t kImfPositionRow = 12;

void Add(float* position, const Vector3& offset) {
  position[0] += offset.x;
  position[1] += offset.y;
  position[2] += offset.z;
}

bool InBox(const UnitMovablePart& part, const Vector3& p) {
  return p.x >= part.boundsMin[0] && p.x <= part.boundsMax[0] && p.y >= part.boundsMin[1] &&
         p.y <= part.boundsMax[1] && p.z >= part.boundsMin[2] && p.z <= part.boundsMax[2];
}

// The unit's own free instances standing in the box; attached ones follow their parents.
std::vector<Instance*> Riders(const StreamUnit& unit, const UnitMovablePart& part, const Instance& carrier) {
  // Gathered into a list first, so that moving an instance cannot disturb the walk over the used
  // ones.
  std::vector<Instance*> riders;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    // The carrier has already made this move; moving it again would show up as a new offset next
    // frame, and so on without end.
    if (instance == &carrier || instance->parent != nullptr) continue;
    const StreamComponent* stream = GetStreamComponent(instance);
    if (stream == nullptr || stream->currentUnitId != static_cast<uint16_t>(unit.unitId)) continue;
    if (InBox(part, instance->position)) riders.push_back(instance);
  }
  return riders;
}

void MoveSubPart(StreamUnit& unit, UnitMovablePart& part, const Instance& carrier, const Vector3& offset) {
  // Riders are picked while the box is still at its old place. With a box from x 0 to 2 and an
  // offset of 3, a rider at 1 would be missed by the moved box, 3 to 5.
  for (Instance* rider : Riders(unit, part, carrier)) {
    MoveInstancePosition(*rider, {rider->position.x + offset.x, rider->position.y + offset.y,
                                  rider->position.z + offset.z, 0.0f});
  }
  Add(part.boundsMin, offset);
  Add(part.boundsMax, offset);
  // Indexes are tested again here: the positions just moved are words of the same untrusted
  // section, and a file whose lists overlap them must not turn a move into a wild index.
  const UnitHeader& header = *unit.unitData->header;
  for (uint32_t c = 0; c < part.cellCount; ++c) {
    const uint32_t index = part.cells.Get()[c];
    if (index < header.cellCount) MoveUnitCell(*header.cells.Get()[index], offset);
  }
  const UnitContents& contents = *unit.unitData->contents;
  for (uint32_t m = 0; m < part.imfCount; ++m) {
    const uint32_t index = part.imfs.Get()[m];
    if (index >= contents.imfCount) continue;
    UnitImfRecord& record = *contents.imfs.Get()[index];
    Add(&record.matrix[kImfPositionRow], offset);
    // A record without a drawable still gets its matrix and collision moved.
    if (IMFObjectDrawable* drawable = GetImfObjectDrawable(record)) drawable->ShiftOrigin(offset);
    MoveImfCollision(record, offset);
  }
}

UnitContents* MovableContents(StreamUnit& unit) {
  if (unit.unitData == nullptr || unit.runtime == nullptr) return nullptr;
  UnitContents* contents = unit.unitData->contents;
  if (contents == nullptr || contents->movablePartCount == 0) return nullptr;
  // Keeps one track for each movable part, so both callers can index the tracks with the part's
  // index.
  unit.runtime->carrierTracks.resize(contents->movablePartCount);
  return contents;
}

}  // namespace

void MoveMovableSubParts(StreamUnit& unit) {
  UnitContents* contents = MovableContents(unit);
  if (contents == nullptr) return;
  for (uint32_t i = 0; i < contents->movablePartCount; ++i) {
    UnitMovablePart& part = contents->movableParts.Get()[i];
    UnitRuntime::CarrierTrack& track = unit.runtime->carrierTracks[i];
    const Instance* carrier = FindInstanceByIntroID(part.carrierIntroId);
    if (carrier == nullptr) {
      // Forgetting the carrier makes its next appearance a new starting place; otherwise the
      // distance to it would be applied as one jump.
      track.seen = false;
      continue;
    }
    const Vector3 offset = {carrier->position.x - track.last.x, carrier->position.y - track.last.y,
                            carrier->position.z - track.last.z, 0.0f};
    const bool seen = track.seen;
    track.seen = true;
    // Updated even when nothing is moved, so each offset covers one step: a carrier going from x
    // 10 to 12 gives 2, and the next offset is measured from 12.
    track.last = carrier->position;
    if (seen && !IsZeroShift(offset)) MoveSubPart(unit, part, *carrier, offset);
  }
}

void ShiftMovableSubParts(StreamUnit& unit, const Vector3& offset) {
  UnitContents* contents = MovableContents(unit);
  if (contents == nullptr) return;
  for (uint32_t i = 0; i < contents->movablePartCount; ++i) {
    UnitMovablePart& part = contents->movableParts.Get()[i];
    Add(part.boundsMin, offset);
    Add(part.boundsMax, offset);
    // With a shift of 100, a carrier at 10 and its remembered 10 both become 110, so the next
    // offset is zero. Cells and IMF records are not touched here; moving them belongs to the shift
    // of the unit itself.
    Vector3& last = unit.runtime->carrierTracks[i].last;
    last = {last.x + offset.x, last.y + offset.y, last.z + offset.z, 0.0f};
  }
}

}  // namespace zyn
