/*
 * Gives scripts the natives of trigger planes and volumes, and carries trigger events back to
 * script handlers. Each native receives its object as an untyped pointer, narrows it to a plane or
 * a volume base, and leaves a wrong kind of object unchanged. The two constant tables pair native
 * numbers with these functions and are handed out as spans. Events take a second path:
 * RecordTriggerEvents looks up handler rows from a type record and stores them in one shared
 * table, RaiseTriggerEvent runs the stored row, and ForgetTriggerEvents empties the table. Until
 * rows are recorded, an event finds only kNoEventRow.
 */
#include "engine/script/natives/world/TriggerNatives.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/events/EventRows.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/world/TriggerBases.h"

namespace zyn {

namespace {

// Bits of a trigger's flags word that scripts may switch. Planes expose bits 31, 30 and 29;
// volumes expose bit 24 as well.
constexpr uint32_t kFlagBit31 = 1u << 31;
constexpr uint32_t kFlagBit30 = 1u << 30;
constexpr uint32_t kFlagBit29 = 1u << 29;
constexpr uint32_t kFlagBit24 = 1u << 24;

// The pointer must have been a ScriptObject* before it became void*, since static_cast restores it
// unchecked; the dynamic_cast then answers null for an object of another class.
NsTriggerPlaneBase* PlaneOf(void* self) { return dynamic_cast<NsTriggerPlaneBase*>(static_cast<ScriptObject*>(self)); }
NsTriggerVolumeBase* VolumeOf(void* self) { return dynamic_cast<NsTriggerVolumeBase*>(static_cast<ScriptObject*>(self)); }

// Answers the address of the flags inside the object, so a write through it changes the trigger
// itself. Null means the object is neither a plane nor a volume, and callers must test for it.
uint32_t* FlagsOf(void* self) {
  if (NsTriggerPlaneBase* plane = PlaneOf(self)) return &plane->Plane().flags;
  if (NsTriggerVolumeBase* volume = VolumeOf(self)) return &volume->Volume().flags;
  return nullptr;
}

// The bit is a template argument so that each instantiation is a plain function the native tables
// can point to. Other bits are kept: clearing bit 29 in 0xE0000000 leaves 0xC0000000.
template <uint32_t kBit>
void SetFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t* flags = FlagsOf(self);
  if (flags == nullptr) return;
  if (BoolArgument(n, a, 0)) *flags |= kBit;
  else *flags &= ~kBit;
}

template <uint32_t kBit>
void GetFlag(void* self, uint32_t, const uint32_t*, void* result) {
  const uint32_t* flags = FlagsOf(self);
  // An object without flags reads as false, so a script gets an answer for a wrong object too.
  StoreBoolResult(result, flags != nullptr && (*flags & kBit) != 0);
}

void NoEffect(void*, uint32_t, const uint32_t*, void*) {}

// An action-graph node value handed by address: its one word names the node.
ScriptGraphNode* NodeArgument(uint32_t n, const uint32_t* a) {
  // Two steps: the argument word is the address of a value, and the word stored there names the
  // node. A null address gives a null node, which the callers below still pass on to the trigger.
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  return value != nullptr ? Ptr32<ScriptGraphNode>::FromWord(LoadWord(value)).Get() : nullptr;
}

void PlaneTrack(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerPlaneBase* plane = PlaneOf(self)) plane->TrackNode(NodeArgument(n, a));
}

void PlaneUntrack(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerPlaneBase* plane = PlaneOf(self)) plane->UntrackNode(NodeArgument(n, a));
}

void VolumeTrack(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerVolumeBase* volume = VolumeOf(self)) volume->TrackNode(NodeArgument(n, a));
}

void VolumeUntrack(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerVolumeBase* volume = VolumeOf(self)) volume->UntrackNode(NodeArgument(n, a));
}

void VolumeAddInside(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerVolumeBase* volume = VolumeOf(self)) volume->AddInside(ObjectOf<ScriptObject>(WordArgument(n, a, 0)));
}

void VolumeRemoveInside(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerVolumeBase* volume = VolumeOf(self))
    volume->RemoveInside(ObjectOf<ScriptObject>(WordArgument(n, a, 0)));
}

void VolumeGetExtents(void* self, uint32_t, const uint32_t*, void* result) {
  NsTriggerVolumeBase* volume = VolumeOf(self);
  Vector3 extents = {};
  // A sphere, or no shape, answers the zero vector.
  if (volume == nullptr || !volume->BoxExtents(&extents)) extents = {};
  // Four floats are written, so the result needs room for 16 bytes; the fourth is 0 whatever the
  // volume holds.
  const float words[4] = {extents.x, extents.y, extents.z, 0.0f};
  if (result != nullptr) memcpy(result, words, sizeof words);
}

void VolumeSetExtentsVector(void* self, uint32_t n, const uint32_t* a, void*) {
  NsTriggerVolumeBase* volume = VolumeOf(self);
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  // Without a vector to read, the present extents stay as they are instead of becoming zero.
  if (volume == nullptr || value == nullptr) return;
  float xyz[3];
  // Only the first three floats are read from the script's vector; its fourth component is ignored
  // and 0 is passed in its place.
  memcpy(xyz, value, sizeof xyz);
  volume->SetExtents({xyz[0], xyz[1], xyz[2], 0.0f});
}

void VolumeSetExtents(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NsTriggerVolumeBase* volume = VolumeOf(self))
    volume->SetExtents({FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), 0.0f});
}

// Each row ties a native number to its function. From 4 on, an even number sets a flag and the odd
// number after it reads the same flag.
constexpr BuiltNative kPlaneNatives[] = {
    {0, &NoEffect},
    {1, &NoEffect},
    {2, &PlaneTrack},
    {3, &PlaneUntrack},
    {4, &SetFlag<kFlagBit31>},
    {5, &GetFlag<kFlagBit31>},
    {6, &SetFlag<kFlagBit30>},
    {7, &GetFlag<kFlagBit30>},
    {8, &SetFlag<kFlagBit29>},
    {9, &GetFlag<kFlagBit29>},
};

// The numbers are separate from the plane's: number 2 sets bit 31 here but tracks a node there. A
// function moved to another row answers a different script call.
constexpr BuiltNative kVolumeNatives[] = {
    {0, &VolumeAddInside},
    {1, &VolumeRemoveInside},
    {2, &SetFlag<kFlagBit31>},
    {3, &GetFlag<kFlagBit31>},
    {4, &SetFlag<kFlagBit30>},
    {5, &GetFlag<kFlagBit30>},
    {6, &SetFlag<kFlagBit29>},
    {7, &GetFlag<kFlagBit29>},
    {8, &VolumeGetExtents},
    {9, &VolumeSetExtentsVector},
    {10, &VolumeSetExtents},
    {11, &VolumeTrack},
    {12, &VolumeUntrack},
    {13, &SetFlag<kFlagBit24>},
    {14, &GetFlag<kFlagBit24>},
};

// The handler rows of the events, per family.
struct TriggerEventRows {
  int32_t plane[kTriggerPlaneEventCount];
  int32_t volume[kTriggerVolumeEventCount];
};

// Built on the first call and shared by recording, forgetting and raising. The arrays start
// uninitialised, so both loops must fill them before the table is returned.
TriggerEventRows& Rows() {
  static TriggerEventRows rows = [] {
    TriggerEventRows fresh;
    for (int32_t& row : fresh.plane) row = kNoEventRow;
    for (int32_t& row : fresh.volume) row = kNoEventRow;
    return fresh;
  }();
  return rows;
}

void RecordRows(const TypeRecord& record, uint32_t first, int32_t* rows, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // Entry i belongs to method first + i, so the table is indexed from 0 while the type record is
    // asked by method number.
    rows[i] = EventRowOf(record, first + i);
  }
}

}  // namespace

std::span<const BuiltNative> TriggerPlaneNatives() { return kPlaneNatives; }
std::span<const BuiltNative> TriggerVolumeNatives() { return kVolumeNatives; }

// The class name picks the family whose rows are replaced; any other name changes nothing, so this
// can be called for classes that are no trigger bases.
void RecordTriggerEvents(const char* className, const TypeRecord& record) {
  if (strcmp(className, "NsTriggerPlaneBase") == 0)
    RecordRows(record, kTriggerPlaneFirstEvent, Rows().plane, kTriggerPlaneEventCount);
  else if (strcmp(className, "NsTriggerVolumeBase") == 0)
    RecordRows(record, kTriggerVolumeFirstEvent, Rows().volume, kTriggerVolumeEventCount);
}

void ForgetTriggerEvents() {
  for (int32_t& row : Rows().plane) row = kNoEventRow;
  for (int32_t& row : Rows().volume) row = kNoEventRow;
}

void RaiseTriggerEvent(ScriptObject* object, TriggerEventFamily family, uint32_t event, uint32_t argumentCount,
                       const uint32_t* arguments) {
  const bool plane = family == TriggerEventFamily::kPlane;
  // The event counts from 0 within its family, not from the family's first method number. The
  // limit is tested before the lookup because the two arrays have their own lengths.
  if (event >= (plane ? kTriggerPlaneEventCount : kTriggerVolumeEventCount)) return;
  RunEventRow(object, plane ? Rows().plane[event] : Rows().volume[event], argumentCount, arguments);
}

}  // namespace zyn
