/*
 * Writes live instances into save records and finds their data again on load. For writing, FactsOf
 * collects what is known of the instance, the classifier picks a record kind from it, and the
 * state and the family's own data are added just before the record is written. For reading, a
 * record is looked up by unique id in the active save and its length is checked before anything is
 * taken from it. The spline parts at the end use that reading side to give a spline component its
 * saved play.
 */
#include "game/shell/objectmodel/InstanceSaveRecords.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/render/text/DebugText.h"
#include "engine/spline/SplineComponent.h"
#include "game/shell/save/InstanceRecords.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// The query whose answer says an instance without other reasons is still saved.
constexpr uint32_t kQuerySavedAnyway = 98;
// The query whose answer is the family's private save data: a record {u32 length, pointer
// to the bytes}, valid until the next such query.
constexpr uint32_t kQuerySaveData = 23;

// The answer's two words as the families lay them out.
struct SaveDataAnswer {
  // ReadSaveData copies this struct byte for byte from the answer, so the field order and sizes
  // must match what the families fill in. With 8-byte pointers, bytes sits at offset 8, after four
  // bytes of padding.
  uint32_t length;
  const uint8_t* bytes;
};

// The family's save data; none (null) when the instance does not answer.
void ReadSaveData(Instance& instance, SaveInstanceFacts& facts) {
  const uintptr_t answer = Instance::Query(&instance, kQuerySaveData);
  // Leaves the facts at their defaults, as does an answer with a null pointer or zero length.
  if (answer == 0) return;
  SaveDataAnswer data;
  std::memcpy(&data, reinterpret_cast<const void*>(answer), sizeof(data));
  if (data.bytes == nullptr || data.length == 0) return;
  // Only the pointer is kept. The bytes belong to the family, so the record has to be written
  // before the same query is made again.
  facts.extra = data.bytes;
  facts.extraBytes = data.length;
}
// The kind-3 record: its two lengths, its id, then the saved data and the state bytes.
constexpr uint32_t kStateRecordSavedBytes = 8;
// Follows the saved-data length at 8, which takes four bytes.
constexpr uint32_t kStateRecordStateBytes = 12;
// The kind-6 record's play values: flags, frame, clip start, clip end.
constexpr uint32_t kSplineFlagsAt = 12;
// The four play values are 16 bits wide, hence the steps of two: 12, 14, 16 and 18.
constexpr uint32_t kSplineFrameAt = 14;
constexpr uint32_t kSplineClipStartAt = 16;
constexpr uint32_t kSplineClipEndAt = 18;
// The last value starts at 18 and takes two bytes, so a complete record has at least 20.
constexpr uint32_t kSplineRecordEnd = 20;

// Taking the array by reference fixes its length at three; an array of another size won't compile.
void CopyVector(float (&out)[3], const Vector3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void CopyAngles(float (&out)[3], const Euler& e) {
  out[0] = e.x;
  out[1] = e.y;
  out[2] = e.z;
}

// Gathers all that the classifier needs, leaving fields at their defaults where a component or
// record is missing. The state bytes and the family's data are not filled in here;
// WriteSavedInstance adds them once it knows that the instance is saved.
SaveInstanceFacts FactsOf(Instance& instance) {
  SaveInstanceFacts facts;
  if (const ObjectData* data = instance.objectData) {
    facts.hasObjectData = true;
    facts.definitionFlags0 = data->headerFlags;
    facts.definitionFlags1 = data->flagWord;
    facts.objectId = data->objectId;
  }
  // The object record is an untyped pointer, so the tag has to match before familyId means
  // anything. Other records leave the uber fields at their defaults.
  if (const auto* tag = static_cast<const ObjectFamilyTag*>(instance.objectRecord); tag != nullptr && tag->tag == ObjectFamilyTag::kTag) {
    facts.uberMagic = tag->tag;
    facts.uberKind = tag->familyId;
  }
  if (const ObjectComponent* object = GetObjectComponent(&instance)) facts.componentFlags = object->stateFlags;
  facts.instanceFlags = instance.flags;
  facts.query98 = Instance::Query(&instance, kQuerySavedAnyway) != 0;
  facts.introId = instance.uniqueId;
  if (const StreamComponent* stream = GetStreamComponent(&instance)) {
    facts.placementUnitId = stream->placementUnitId;
    facts.currentUnitId = stream->currentUnitId;
  }
  const IntroComponent* intro = GetIntroComponent(&instance);
  // The intro record is preferred to the placement record, and only this branch sets
  // placementFlags.
  if (intro != nullptr && intro->introRecord != nullptr) {
    facts.hasPlacementData = true;
    facts.placementFlags = intro->introRecord->flags;
    CopyVector(facts.placementPosition, intro->introRecord->position);
    CopyAngles(facts.placementRotation, intro->introRecord->rotation);
  } else if (intro != nullptr && intro->placementRecord != nullptr) {
    // This record holds its position and rotation as indexed values, so they are copied by axis
    // and not through the helpers.
    const IntroRecord& placed = *intro->placementRecord;
    facts.hasPlacementData = true;
    for (int axis = 0; axis < 3; ++axis) {
      facts.placementPosition[axis] = placed.position[axis];
      facts.placementRotation[axis] = placed.rotation[axis];
    }
  }
  if (const SplineComponent* spline = GetSplineComponent(&instance)) {
    facts.hasSpline = true;
    facts.splineFirstStateFlag = (spline->state & SplineComponent::kNoPath) != 0;
    facts.splineHasCurrentSpline = spline->motion != nullptr;
    const SplineSavedPlay play = spline->SavePlay();
    facts.splinePlayback[0] = play.flags;
    // The casts keep the bits of negative values: a frame of -1 is stored as 65535, and
    // ReadSavedSplinePlay turns it back into -1.
    facts.splinePlayback[1] = static_cast<uint16_t>(play.frame);
    facts.splinePlayback[2] = static_cast<uint16_t>(play.clipStart);
    facts.splinePlayback[3] = static_cast<uint16_t>(play.clipEnd);
  }
  CopyVector(facts.position, instance.position);
  CopyAngles(facts.rotation, instance.rotation);
  // The removed list is consulted only while a working record exists; without one the instance
  // counts as not removed.
  facts.removed = GetWorkingRecord() != nullptr && IsInstanceRemoved(instance.uniqueId);
  return facts;
}

}  // namespace

// True means that nothing went wrong, which includes an instance that needs no record. False means
// that its state didn't fit and no record was written.
bool WriteSavedInstance(Instance& instance) {
  SaveInstanceFacts facts = FactsOf(instance);
  // Classifying comes first, so an instance that isn't saved never has its state serialised.
  const uint32_t kind = ClassifyInstanceForSave(facts);
  if (kind == kInstanceNotSaved) return true;
  // The facts will point into this local buffer, so the record must be written before the function
  // returns.
  uint8_t state[kInstanceStateRecordBytes];
  StateWriter writer(state, sizeof(state));
  if (!instance.SaveState(writer)) {
    Log("Saved state: the state of instance %u does not fit in %u bytes; its record is left out", instance.uniqueId,
        kInstanceStateRecordBytes);
    return false;
  }
  facts.state = state;
  facts.stateBytes = writer.Length();
  // Done after SaveState and right before the write, because the answer lasts only until the next
  // such query and saving the state might cause one.
  ReadSaveData(instance, facts);
  WriteInstanceRecord(kind, facts);
  return true;
}

// On success, out points into the save entry itself and owns nothing, so it is usable only while
// the active record stays in place. On false, out is left untouched.
bool ReadSavedInstanceRecord(uint32_t uniqueId, SavedInstanceRecord& out) {
  if (GetActiveRecord() == nullptr) return false;
  const uint8_t* entry = FindRecordOfKind3(uniqueId);
  if (entry == nullptr) return false;
  // The lengths come from the save, so they are added in 64 bits. Lengths of 4294967280 and 32 add
  // up to 4294967312 here, but would wrap to 16 in 32 bits and pass the check below.
  const uint64_t savedBytes = LoadSaveU32(entry, kStateRecordSavedBytes);
  const uint64_t stateBytes = LoadSaveU32(entry, kStateRecordStateBytes);
  // Lengths of 40 and 100 need an entry of at least the head plus 140 bytes. A longer entry is
  // accepted.
  if (kInstanceStateRecordHead + savedBytes + stateBytes > GetSaveEntryBytes(entry)) return false;  // a broken record
  out.savedData = entry + kInstanceStateRecordHead;
  out.savedBytes = static_cast<uint32_t>(savedBytes);
  // The state starts right behind the saved data without padding, so it may lie at an unaligned
  // address.
  out.state = out.savedData + savedBytes;
  out.stateBytes = static_cast<uint32_t>(stateBytes);
  return true;
}

// Unlike ReadSavedInstanceRecord this copies the values out, so the result doesn't depend on the
// record afterwards.
bool ReadSavedSplinePlay(uint32_t uniqueId, SplineSavedPlay& out) {
  if (GetActiveRecord() == nullptr) return false;
  const uint8_t* entry = FindPathRecord(uniqueId);
  if (entry == nullptr || GetSaveEntryBytes(entry) < kSplineRecordEnd) return false;  // a broken record
  out.flags = LoadSaveU16(entry, kSplineFlagsAt);
  // Going through int16_t restores the sign, so a stored 65535 reads as -1.
  out.frame = static_cast<int16_t>(LoadSaveU16(entry, kSplineFrameAt));
  out.clipStart = static_cast<int16_t>(LoadSaveU16(entry, kSplineClipStartAt));
  out.clipEnd = static_cast<int16_t>(LoadSaveU16(entry, kSplineClipEndAt));
  return true;
}

namespace {

// Of the spline component's notices and requests only the saved play and the debug text are
// answered; the others are ignored.
class GameSplineComponentParts final : public SplineComponentParts {
 public:
  void OnDirectionChanged(Instance&, uint32_t, int32_t) override {}
  void OnLoopModeChanged(Instance&, uint32_t, int32_t, int32_t) override {}
  void OnClipWrapped(Instance&, uint32_t, int32_t, int32_t) override {}
  void OnFrameRange(Instance&, uint32_t, uint32_t, int32_t, bool) override {}
  void MoveSegments(Instance&, const Vector3&) override {}
  void SetThirdVector(Instance&, const Vector3&) override {}
  bool FindSavedPlay(const Instance& owner, SplineSavedPlay& saved) override {
    // False means no usable record was found, and saved then keeps the caller's values.
    return ReadSavedSplinePlay(owner.uniqueId, saved);
  }
  // The line is passed as an argument, not as the format, so a percent sign in it is printed as it
  // is.
  void DebugText(const char* line) override { DebugPrintf("%s", line); }
};

}  // namespace

// The static object outlives the call, as the slot goes on using it. InitInstanceSystem runs this
// before the component arrays are built.
void InstallGameSplineComponentParts() {
  static GameSplineComponentParts parts;
  SplineComponentPartsSlot().Install(parts);
}

}  // namespace zyn
