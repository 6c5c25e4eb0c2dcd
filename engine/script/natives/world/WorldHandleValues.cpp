#include "engine/script/natives/world/WorldHandleValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/units/UnitNavigationElements.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/world/WorldHandleServices.h"

namespace zyn {

namespace {

using Kind = WorldHandleNativeType::Kind;

// In cell and portal records the 32-bit word at this byte is the table index; in markup records it
// is the markup id.
constexpr uint32_t kInitialIndexOffset = 4;
constexpr uint32_t kModelMarkerBytes = 12;
constexpr int16_t kNoCinematicEvent = -1;

class LeastScriptWorldHandles final : public ScriptWorldHandles {
 public:
  const uint8_t* UnitCell(int32_t, uint32_t) override { return nullptr; }
  const uint8_t* UnitPortal(int32_t, uint32_t) override { return nullptr; }
  void SetSceneCellEnabled(uint16_t, bool) override {}
  bool IsSceneCellEnabled(uint16_t) override { return false; }
  void SetPortalOpen(const uint8_t*, bool) override {}
  bool IsPortalOpen(const uint8_t*) override { return false; }
  void* FindMarkup(uint32_t, uint32_t) override { return nullptr; }
  void SetMarkupEnabled(void*, bool) override {}
  bool IsMarkupActive(void*) override { return false; }
  Instance* MarkupInstance(void*) override { return nullptr; }
  // True fits the rule for running without a network session, so scripts are not refused here.
  bool MayChangeMarkups() override { return true; }
  void LoadObject(uint32_t) override {}
  void SyncFiles() override {}
  void ReleaseObject(uint32_t) override {}
  int32_t ObjectResidentState(uint32_t) override { return -1; }
  const char* ObjectName(uint32_t) override { return nullptr; }
  ScriptObject* BirthObjectAttached(uint32_t, ScriptObject*) override { return nullptr; }
  ScriptObject* BirthObjectInUnit(uint32_t, ScriptObject*) override { return nullptr; }
  const uint8_t* UnitPlannerVolume(int32_t, uint32_t) override { return nullptr; }
  // Jump helpers are answered from the unit navigation elements even in these default services,
  // provided the unit is found.
  const uint8_t* UnitJumpHelper(int32_t unitId, uint32_t index) override {
    const StreamUnit* unit = FindStreamUnit(unitId);
    return unit != nullptr ? GetUnitNavigationElements().JumpHelperRecord(*unit, index) : nullptr;
  }
  void SetJumpHelperLinks(const uint8_t* helper, bool enabled) override {
    GetUnitNavigationElements().SetJumpHelperRecordEnabled(helper, enabled);
  }
  void ApplyReverb(const uint8_t*) override {}
  void SetFadeChannelTarget(int32_t, float, int32_t) override {}
};

struct HandleRow {
  const char* className;
  Kind kind;
};
// Rows are matched by exact class name, so a class missing here is not treated as a world handle.
constexpr HandleRow kHandleRows[] = {
    {"NtCell", Kind::kCell},           {"NtPortal", Kind::kPortal},
    {"NtMarkup", Kind::kMarkup},       {"NtMarker", Kind::kMarker},
    {"NtModelMarker", Kind::kModelMarker}, {"NtObjectRef", Kind::kObject},
    {"NtScenarioRef", Kind::kScenario}, {"NtPlannerVolume", Kind::kPlannerVolume},
    {"NtJumpHelper", Kind::kJumpHelper}, {"NtReverb", Kind::kReverb},
    {"NtTexture", Kind::kTexture},     {"NtCinematicEvent", Kind::kCinematicEvent},
};

uint32_t AddressWord(const void* place) { return Ptr32<const void>(place).Word(); }
const uint8_t* AtWord(uint32_t word) { return Ptr32<const uint8_t>::FromWord(word).Get(); }

// The caller must rule out null first. Copying the bytes avoids any demand on the record's
// alignment.
uint16_t First16(const void* initial) {
  uint16_t half;
  memcpy(&half, initial, sizeof half);
  return half;
}

// The unit of the object that holds a value: a unit's own, or its instance's current one.
int32_t HolderUnit(ScriptObject* holder) {
  // A holder that is itself a unit wins; otherwise its instance's intro id leads to the unit the
  // instance is in now. Null holders and failed lookups give 0.
  int32_t unit = 0;
  if (holder == nullptr) return 0;
  ScriptOwnerKinds& kinds = GetScriptOwnerKinds();
  if (kinds.UnitId(*holder, &unit)) return unit;
  int32_t introId = 0;
  if (kinds.InstanceIntroId(*holder, &introId) && GetScriptReferenceWorld().InstanceCurrentUnit(introId, &unit))
    return unit;
  return 0;
}

}  // namespace

ServiceSlot<ScriptWorldHandles>& ScriptWorldHandlesSlot() {
  // The default must be built before the slot, which is constructed from it.
  static LeastScriptWorldHandles least;
  static ServiceSlot<ScriptWorldHandles> slot(least);
  return slot;
}

ScriptWorldHandles& GetScriptWorldHandles() { return ScriptWorldHandlesSlot().Get(); }

// The old contents are overwritten without releasing anything, so a live value must go through
// Destroy first. The clearing matters later: Attach takes a zero resolved word as not yet looked
// up, and a zero requested word means no load to give back.
void WorldHandleNativeType::Construct(uint8_t* value, const void* initial) {
  if (value == nullptr) return;
  memset(value, 0, ValueSize());
  switch (kind_) {
    case Kind::kMarkup:
      // Only the address is kept, so the initialiser record must outlive the value. The listing
      // made here is undone by Destroy.
      StoreWord(value, AddressWord(initial));
      ListMarkupValue(value);
      return;
    case Kind::kCell:
    case Kind::kPortal:
    case Kind::kPlannerVolume:
    case Kind::kJumpHelper:
    case Kind::kReverb:
      StoreWord(value, AddressWord(initial));
      return;
    case Kind::kMarker:
    case Kind::kScenario:
    case Kind::kTexture:
      // The word itself is copied, so the record is not needed afterwards.
      if (initial != nullptr) StoreWord(value, LoadWord(static_cast<const uint8_t*>(initial)));
      return;
    case Kind::kModelMarker:
      if (initial != nullptr) memcpy(value, initial, kModelMarkerBytes);
      return;
    case Kind::kObject:
      // The 16-bit id is widened to fill objectId; requested stays 0 from the clearing, so
      // construction alone asks for no load.
      if (initial != nullptr) StoreWord(value, First16(initial));
      return;
    case Kind::kCinematicEvent: {
      // Without a record the id is -1, because the cleared 0 could not be told from a record that
      // holds 0.
      const int16_t id = initial != nullptr ? static_cast<int16_t>(First16(initial)) : kNoCinematicEvent;
      memcpy(value, &id, sizeof id);
      return;
    }
  }
}

void WorldHandleNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  if (kind_ == Kind::kMarkup) UnlistMarkupValue(value);
  if (kind_ == Kind::kObject) {
    auto& object = *reinterpret_cast<ObjectHandleValue*>(value);
    // Only a value that requested the load gives it back. The clearing below also resets
    // requested, so destroying an object value twice releases once.
    if (object.requested != 0) GetScriptWorldHandles().ReleaseObject(object.objectId);
  }
  memset(value, 0, ValueSize());
}

// An object value's copy names the object without requesting it; the target's own request
// is released first, since nothing would release it later.
void WorldHandleNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Self-assignment has to stop here: an object value would otherwise release its own request and
  // forget it.
  if (destination == nullptr || source == nullptr || destination == source) return;
  if (kind_ != Kind::kObject) {
    // The whole value is copied, including a resolved record or markup holder, so the copy refers
    // to the same thing without its own Attach.
    memcpy(destination, source, ValueSize());
    return;
  }
  auto& target = *reinterpret_cast<ObjectHandleValue*>(destination);
  // The release needs the old id, so it comes before objectId is overwritten.
  if (target.requested != 0) GetScriptWorldHandles().ReleaseObject(target.objectId);
  target.objectId = reinterpret_cast<const ObjectHandleValue*>(source)->objectId;
  target.requested = 0;
}

// Cells, portals, planner volumes and jump helpers resolve now or never: their unit must be
// loaded and the index inside its table.
void WorldHandleNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value == nullptr) return;
  ScriptWorldHandles& world = GetScriptWorldHandles();
  switch (kind_) {
    case Kind::kCell:
    case Kind::kPortal: {
      auto& handle = *reinterpret_cast<UnitTableHandleValue*>(value);
      const uint8_t* initial = AtWord(handle.initialiser);
      // A value that already has its record keeps it, so attaching again does not move it to
      // another one.
      if (initial == nullptr || handle.resolved != 0) return;
      // A record with 12 in its first half and 3 at byte 4 asks for entry 3 of unit 12. The half
      // is read unsigned, so the unit id is never negative here.
      const int32_t unit = First16(initial);
      const uint32_t index = LoadWord(initial + kInitialIndexOffset);
      handle.resolved = AddressWord(kind_ == Kind::kCell ? world.UnitCell(unit, index) : world.UnitPortal(unit, index));
      return;
    }
    case Kind::kMarkup:
      // Only the holder is noted, since its instance may stop being live later; the search waits
      // for ResolveMarkupValue.
      reinterpret_cast<MarkupHandleValue*>(value)->holder = AddressWord(owner);
      return;
    case Kind::kPlannerVolume:
    case Kind::kJumpHelper: {
      auto& handle = *reinterpret_cast<UnitRecordHandleValue*>(value);
      const uint8_t* initial = AtWord(handle.initialiser);
      if (initial == nullptr || handle.resolved != 0) return;
      if (kind_ == Kind::kPlannerVolume) {
        // A planner-volume record holds just an index, in its first word, so the unit comes from
        // the holder at this moment. Index 5 under a holder in unit 12 asks for volume 5 of unit
        // 12.
        handle.unitId = HolderUnit(owner);
        handle.resolved = AddressWord(world.UnitPlannerVolume(handle.unitId, LoadWord(initial)));
      } else {
        // A jump-helper record packs two 16-bit halves: the unit id at byte 0 and the index at
        // byte 2, unlike the 32-bit index of cells.
        uint16_t index;
        memcpy(&index, initial + 2, sizeof index);
        handle.unitId = First16(initial);
        handle.resolved = AddressWord(world.UnitJumpHelper(handle.unitId, index));
      }
      return;
    }
    default:
      return;
  }
}

// The search runs on every call, so the answer follows the holder's present state and should be
// fetched again rather than stored.
void* ResolveMarkupValue(const uint8_t* value) {
  if (value == nullptr) return nullptr;
  const auto& handle = *reinterpret_cast<const MarkupHandleValue*>(value);
  const uint8_t* initial = AtWord(handle.initialiser);
  if (initial == nullptr) return nullptr;
  const uint32_t markupId = LoadWord(initial + kInitialIndexOffset);
  ScriptWorldHandles& world = GetScriptWorldHandles();
  // A nonzero first half marks a global markup, which needs no holder and so can be found even
  // before Attach.
  if (First16(initial) != 0) return world.FindMarkup(markupId, 0);
  // A holder that is not an instance's script object, or whose instance is not live: none.
  auto* holder = Ptr32<ScriptObject>::FromWord(handle.holder).Get();
  int32_t introId = 0;
  // Intro id 0 must be refused, because FindMarkup takes owner 0 as global and would search the
  // wrong set.
  if (holder == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*holder, &introId) || introId == 0 ||
      !GetScriptReferenceWorld().IsInstanceLive(introId))
    return nullptr;
  return world.FindMarkup(markupId, static_cast<uint32_t>(introId));
}

namespace {

// The row must be a valid index into the native type rows; it is not checked here. The result
// points into the constant table, or is null for other classes.
const HandleRow* HandleRowOf(uint32_t row) {
  for (const HandleRow& handle : kHandleRows)
    if (strcmp(handle.className, NativeTypeRows()[row].className) == 0) return &handle;
  return nullptr;
}

}  // namespace

// A row outside the table falls back to the texture kind, which is a plain copied word with
// nothing to attach or release. Ask IsWorldHandleRow first to tell the two cases apart.
WorldHandleNativeType::WorldHandleNativeType(uint32_t row)
    : TableNativeType(row), kind_(HandleRowOf(row) != nullptr ? HandleRowOf(row)->kind : Kind::kTexture) {}

bool WorldHandleNativeType::IsWorldHandleRow(uint32_t row) { return HandleRowOf(row) != nullptr; }

}  // namespace zyn
