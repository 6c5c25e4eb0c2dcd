/*
 * Ties three probe interfaces to the per-instance records in ObjectFamilyInstancesArray. An
 * adapter call looks the record up by the instance's slot and unique id, then refreshes it, reads
 * it or sets its direction or origin; without a record it returns false or does nothing.
 * CreateInstanceProbes has to run before an adapter can find a record, and RemoveInstanceProbes
 * ends that. The adapters hold no state of their own, so one function-local object of each serves
 * all callers.
 */
#include "game/shell/probes/InstanceProbes.h"

#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/FamilyProbeElements.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/shell/probes/ObjectFamilyInstances.h"

namespace zyn {

namespace {

class GameProbeGroups final : public AnimFamilyProbes {
 public:
  bool RunProbe(const Instance& source, uint16_t probe, Instance& object) override {
    ObjectFamilyInstances* record = FindInstanceProbes(source);
    if (record == nullptr) return false;
    // The record belongs to the source, while heights and points are measured against the animated
    // object. The result is true even when the group does not exist, because the found flag of the
    // answer is not looked at here.
    record->ApplyProbeGroup(probe, object);
    return true;
  }
};

class GameGroundProbes final : public PlayerGroundProbes {
 public:
  bool RefreshElement(Instance& player, int32_t index, bool force, PlayerProbeResult* out) override {
    ObjectFamilyInstances* record = FindInstanceProbes(player);
    if (record == nullptr || index < 0) return false;
    const ProbeState* state = record->RefreshElement(static_cast<uint32_t>(index), force);
    if (state == nullptr) return false;
    Vector3 start;
    Vector3 end;
    // Runs after the refresh, from the instance's present frame and the stored result. A hit needs
    // it, because state->point then holds the hit point and no longer the end that was aimed at.
    record->ComputePoints(record->definitions[index], *state, start, end);
    out->start = state->start;
    out->end = state->hit != 0 ? end : state->point;
    out->point = state->point;
    out->normal = state->normal;
    out->hit = state->hit;
    // The stored kind can name an instance without a hit, as for a navigation ray that got far
    // enough, so a miss is reported as 0.
    out->kind = state->hit != 0 ? static_cast<int32_t>(state->resultKind) : 0;
    out->hitInstance = state->hitInstance;
    out->distance = state->hitDistance;
    out->flags = state->flags;
    out->material = state->material;
    const float* offset = record->definitions[index].startOffset;
    out->offset = {offset[0], offset[1], offset[2], 0.0f};
    // A probe carries no element id.
    out->id = PlayerProbeResult::kNoId;
    return true;
  }
  void SetProbeOrigin(Instance& player, const Vector3& origin) override {
    if (ObjectFamilyInstances* record = FindInstanceProbes(player)) record->StorePosition(origin);
  }
  void SetProbeDirection(Instance& player, const Vector3& direction) override {
    if (ObjectFamilyInstances* record = FindInstanceProbes(player)) record->SetFacing(direction);
  }
};

// The lowest a probe that hits nothing reaches: the fall-back height of a creature above it.
float LowestReach(const Vector3& start, const Vector3& end) { return start.z < end.z ? start.z : end.z; }

class GameFamilyElements final : public FamilyProbeElements {
 public:
  bool Read(Instance& instance, int32_t index, ProbeElementReading* out) override {
    ObjectFamilyInstances* record = FindInstanceProbes(instance);
    if (record == nullptr || index < 0) return false;
    const ProbeState* state = record->RefreshElement(static_cast<uint32_t>(index), false);
    if (state == nullptr) return false;
    Vector3 start;
    Vector3 end;
    record->ComputePoints(record->definitions[index], *state, start, end);
    out->hit = state->hit != 0;
    out->start = start;
    out->end = end;
    out->hitDistance = state->hitDistance;
    // A probe from z 3.0 down to z 1.0 gives 2.2 when it hits at 2.2, and 1.0 when it misses.
    out->height = out->hit ? state->point.z : LowestReach(start, end);
    return true;
  }
  void Face(Instance& instance, const Vector3& direction) override {
    if (ObjectFamilyInstances* record = FindInstanceProbes(instance)) record->SetFacing(direction);
  }
};

}  // namespace

ObjectFamilyInstances* CreateInstanceProbes(Instance& instance) {
  const ObjectSectionData* data =
      instance.objectData != nullptr ? GetLoadedObjectData(instance.objectData->objectId) : nullptr;
  if (data == nullptr || (data->probeCount == 0 && data->probeGroups == nullptr)) return nullptr;
  ObjectFamilyInstances* record = ObjectFamilyInstancesArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  // ComputePoints dereferences the owner stored here, so this has to come before the record's
  // first refresh.
  if (record != nullptr) record->SetupFromObjectData(instance);
  return record;
}

ObjectFamilyInstances* FindInstanceProbes(const Instance& instance) {
  return ObjectFamilyInstancesArray().Find(instance.handle.slotIndex, instance.handle.uniqueId);
}

void RemoveInstanceProbes(const Instance& instance) {
  // Remove takes a slot number alone, so the unique id is matched first; otherwise a late call for
  // an old instance would drop the record of the one now in that slot.
  if (FindInstanceProbes(instance) != nullptr) ObjectFamilyInstancesArray().Remove(instance.handle.slotIndex);
}

PlayerGroundProbes& GamePlayerGroundProbes() {
  static GameGroundProbes probes;
  return probes;
}

FamilyProbeElements& GameFamilyProbeElements() {
  static GameFamilyElements elements;
  return elements;
}

AnimFamilyProbes& GameFamilyProbes() {
  static GameProbeGroups probes;
  return probes;
}

}  // namespace zyn
