/*
 * Turns rows of the native type table into live descriptors and joins them to script types.
 * NewTableNativeType picks the descriptor class for a row; Bind later attaches a script type,
 * records its event handlers and gives its native methods their thunks; CreateObject and the
 * Construct, Destroy and Assign family then serve the objects and values of that type. The base
 * value operations treat a value as plain bytes, and value types that need more override them.
 */
#include "engine/script/natives/TableNativeType.h"

#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/events/CoreEvents.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/IdentifierNativeType.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/LivePositions.h"
#include "engine/script/natives/NtClock.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/instances/AnimationValues.h"
#include "engine/script/natives/events/EventListenerValues.h"
#include "engine/script/natives/events/PortValues.h"
#include "engine/script/natives/instances/HealthValues.h"
#include "engine/script/natives/instances/InputValues.h"
#include "engine/script/natives/online/LeaderboardNatives.h"
#include "engine/script/natives/online/OnlineNatives.h"
#include "engine/script/natives/online/OnlineObjects.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/StickyValues.h"
#include "engine/script/natives/world/TerrainGroupValues.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/script/natives/NtMessageChannel.h"
#include "engine/script/natives/SmallValueTypes.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/events/NsDispatcherBase.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "engine/script/natives/world/NsUnit.h"
#include "engine/script/natives/world/TriggerBases.h"
#include "engine/script/natives/UnimplementedNatives.h"
#include "engine/script/natives/world/UnitEvents.h"

namespace zyn {

TableNativeType::TableNativeType(uint32_t row)
    : NativeScriptType(NativeTypeRows()[row].packagePath, NativeTypeRows()[row].typeName,
                       NativeTypeRows()[row].valueType, NativeTypeRows()[row].attach, NativeTypeRows()[row].size,
                       NativeTypeRows()[row].alignment),
      row_(row) {}

bool TableNativeType::IsOwnType(const TypeRecord& record) const {
  const char* path = record.packagePath.Get();
  const char* name = record.typeName.Get();
  return path != nullptr && name != nullptr && strcmp(path, PackagePath()) == 0 && strcmp(name, TypeName()) == 0;
}

const NativeTypeRow& TableNativeType::Row() const { return NativeTypeRows()[row_]; }

bool TableNativeType::Bind(ScriptType* type) {
  // Derived classes share their base's descriptor: they link to it, the natives stay the base's.
  if (type->Record() == nullptr || !IsOwnType(type->View())) {
    type->SetNativeType(this);
    return IsBound();
  }
  NativeScriptType::Bind(type);
  const TypeRecord& record = type->View();
  // Type and trigger events get the class name and choose for themselves; the other recorders
  // expect the record of one particular class, hence the name tests. UnregisterNativeScriptTypes
  // drops these records again.
  if (strcmp(Row().className, "NsCoreBase") == 0) RecordCoreEventHandlers(record);
  RecordTypeEvents(Row().className, record);
  RecordTriggerEvents(Row().className, record);
  if (strcmp(Row().className, "NsGameBase") == 0) RecordGameEventHandlers(record);
  if (strcmp(Row().className, "NsInstance") == 0) RecordInstanceMethods(record);
  if (strcmp(Row().className, "NsDispatcherBase") == 0) RecordDispatcherMethods(record);
  if (strcmp(Row().className, "NsUnit") == 0) RecordUnitEventHandlers(record);
  if (strcmp(Row().className, "NsUberObjectBase") == 0) RecordUberObjectMethods(record);
  uint16_t positions[kMaxNativesPerType];
  const uint32_t count = NativePositions(Row(), positions);
  // A row's natives are numbered in sequence from here, so a native's number is first + i even
  // when earlier ones are skipped: with first 40, the native at i = 3 is 43 whether or not i = 2
  // was bound.
  const uint32_t first = FirstNativeIndex(row_);
  uint32_t missing = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t position = positions[i];
    // A record that does not declare the native leaves it out rather than replace script code.
    if (position >= record.methods.Count() || !record.methods[position].IsNative()) {
      ++missing;
      continue;
    }
    const MethodRecord& method = record.methods[position];
    // A method without a signature counts as an ordinary function; a signature of another kind
    // than kFunction makes it latent, which needs a different thunk type.
    const bool latent = method.signature.Get() != nullptr && method.signature->kind != SignatureRecord::kFunction;
    const NativeThunk built = latent ? nullptr : FindBuiltNative(Row(), position);
    const LatentThunk builtLatent = latent ? FindBuiltLatentNative(Row(), position) : nullptr;
    // The order sets the priority: a function written for this very native wins, then the shared
    // first-word comparison for rows of that group, and last the unimplemented thunk carrying the
    // native's number, so a native that passed the checks above does not stay unbound.
    if (built != nullptr) BindNative(position, built);
    else if (builtLatent != nullptr) BindNative(position, builtLatent);
    else if (Row().group == NativeGroup::kFirstWordEquals && !latent) BindNative(position, &FirstWordEqualsNative);
    else if (latent) BindNative(position, UnimplementedLatentThunk(first + i));
    else BindNative(position, UnimplementedNativeThunk(first + i));
  }
  if (missing != 0) Log("Native type %s/%s: %u of its %u natives are not native methods of the script type", PackagePath(),
                        TypeName(), missing, count);
  return IsBound();
}

namespace {

// The object bases that stand for an engine instance (the rest are plain game objects).
constexpr const char* kInstanceBases[] = {"NsInstance",         "NsNpcBase",           "NsPlayerBase",
                                          "NsPortableBase",     "NsUberObjectBase",    "NsWeaponBase",
                                          "NsTriggerPlaneBase", "NsTriggerVolumeBase", "NsWaterVolumeBase",
                                          "NsSquadBase",        "NsSpawnManagerBase",  "NsGeneratorBase",
                                          "NsCheckpointBase"};

bool IsInstanceBase(const char* className) {
  for (const char* base : kInstanceBases)
    if (strcmp(base, className) == 0) return true;
  return false;
}

}  // namespace

// Chooses the C++ object by class name. Classes with an object type of their own are tested before
// IsInstanceBase, because NsUberObjectBase and the two trigger bases are in that list as well and
// would otherwise become plain NsInstance objects. A class matched by nothing becomes an
// NsGameBase.
ScriptObject* TableNativeType::CreateObject(ScriptType* type) {
  ScriptObject* object = nullptr;
  if (strcmp(Row().className, "NsCoreBase") == 0) {
    object = new NsCoreBase(type);
    object->SetExpansion(new NeCoreBase(object));
    return object;
  }
  if (strcmp(Row().className, "NsActor") == 0) object = new NsActor(type);
  else if (strcmp(Row().className, "NsDispatcherBase") == 0) object = new NsDispatcherBase(type);
  else if (strcmp(Row().className, "NsUberObjectBase") == 0) object = new NsUberObjectBase(type);
  else if (strcmp(Row().className, "NsTriggerPlaneBase") == 0) object = new NsTriggerPlaneBase(type);
  else if (strcmp(Row().className, "NsTriggerVolumeBase") == 0) object = new NsTriggerVolumeBase(type);
  else if (strcmp(Row().className, "NsUnit") == 0) object = new NsUnit(type);
  else if (IsInstanceBase(Row().className)) object = new NsInstance(type);
  else object = new NsGameBase(type);
  object->SetExpansion(new NeGameBase(object));
  return object;
}

// The pointer arrives as void*, so it must have been stored as a NativeExpansion* for this cast to
// be valid.
void TableNativeType::DestroyExpansion(void* expansion) { delete static_cast<NativeExpansion*>(expansion); }

void TableNativeType::Construct(uint8_t* value, const void*) {
  if (value != nullptr) memset(value, 0, ValueSize());
}

void TableNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) memset(value, 0, ValueSize());
}

void TableNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr && destination != source) memmove(destination, source, ValueSize());
}

// The row's answeredSize is separate from the size passed to the base constructor, so the reported
// size can differ from it.
uint32_t TableNativeType::GetValueSize() const { return Row().answeredSize; }

void PositionNativeType::Construct(uint8_t* value, const void*) {
  // A position joins the live positions by its address, so it must stay in place until Destroy
  // unlinks it.
  if (value != nullptr) LinkLivePosition(value);
}

void PositionNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) UnlinkLivePosition(value);
}

void PositionNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Just the three coordinates move, 12 bytes; the rest of the destination stays as it was, so it
  // remains linked in its own right.
  if (destination != nullptr && source != nullptr && destination != source) memmove(destination, source, 3 * sizeof(float));
}

// Makes a position on the script heap, to be released with DeleteValue. With an argument,
// PushPositionRecord sets the value up from it; without one the zeroed value is linked. Returns
// null when the allocation fails.
void* PositionNativeType::NewValue(const void* argument) {
  auto* value = static_cast<uint8_t*>(ScriptAlloc(kPositionValueBytes));
  if (value == nullptr) return nullptr;
  memset(value, 0, kPositionValueBytes);
  if (argument != nullptr) {
    PushPositionRecord(value, static_cast<const uint8_t*>(argument));
  } else {
    LinkLivePosition(value);
  }
  return value;
}

void PositionNativeType::DeleteValue(void* value) {
  if (value == nullptr) return;
  // Unlinking comes before the free, or the live positions would still refer to released memory.
  UnlinkLivePosition(static_cast<uint8_t*>(value));
  ScriptFree(value);
}

void* DescriptorBlock(uint32_t row, size_t size) {
  void* block = ScriptAlloc(size);
  if (block == nullptr)
    FatalError("Out of memory registering native script type %s\n", NativeTypeRows()[row].typeName);
  return block;
}

namespace {

template <class Descriptor, class... Extra>
TableNativeType* NewDescriptor(uint32_t row, const Extra&... extra) {
  // The object is built in script heap memory, so it cannot be ended with a plain delete: its
  // destructor and ScriptFree are separate steps.
  return ::new (DescriptorBlock(row, sizeof(Descriptor))) Descriptor(row, extra...);
}

// The rows whose values need operations of their own.
struct ValueOperations {
  const char* className;
  TableNativeType* (*make)(uint32_t row);
};

constexpr ValueOperations kValueOperations[] = {
    {"NtAnchor", &NewDescriptor<AnchorNativeType>},
    {"NtAnimated", &NewDescriptor<AnimatedNativeType>},
    {"NtAnimation", &NewDescriptor<AnimationNativeType>},
    {"NtAny", &NewDescriptor<AnyNativeType>},
    {"NtClock", &NewDescriptor<ClockNativeType>},
    {"NtDamageModifier", &NewDescriptor<DamageModifierNativeType>},
    {"NtDamagePrim", &NewDescriptor<DamagePrimNativeType>},
    {"NtMessageChannel", &NewDescriptor<MessageChannelNativeType>},
    {"NtEventListener", &NewDescriptor<EventListenerNativeType>},
    {"NtInstanceEventListener", &NewDescriptor<InstanceEventListenerNativeType>},
    {"NtHealth", &NewDescriptor<HealthNativeType>},
    {"NtInput", &NewDescriptor<InputNativeType>},
    {"NtInstanceRef", &NewDescriptor<InstanceRefNativeType>},
    {"NtLeaderboards", &NewDescriptor<LeaderboardsNativeType>},
    {"NsOLBase", &NewDescriptor<OnlineBaseNativeType>},
    {"NtOLFriend", &NewDescriptor<FriendNativeType>},
    {"NtPosition", &NewDescriptor<PositionNativeType>},
    {"NtStickyBool", &NewDescriptor<StickyNativeType>},
    {"NtStickyFloat", &NewDescriptor<StickyNativeType>},
    {"NtStickyInt", &NewDescriptor<StickyNativeType>},
    {"NtTerrainGroup", &NewDescriptor<TerrainGroupNativeType>},
    {"NtUnitRef", &NewDescriptor<UnitRefNativeType>},
    {"NtVocal", &NewDescriptor<VocalNativeType>},
    {"NtWaypointNode", &NewDescriptor<WaypointNodeNativeType>},
};

}  // namespace

namespace {

struct InstalledDescriptor {
  const char* className = nullptr;
  NativeDescriptorFactory make = nullptr;
};

// Room for the game's own value types.
constexpr size_t kInstalledDescriptorRoom = 64;

// A static inside the function is built on first use, so installing works even from another file's
// static initialiser. Returning the array by reference lets the range loops see its length.
InstalledDescriptor (&InstalledDescriptors())[kInstalledDescriptorRoom] {
  static InstalledDescriptor installed[kInstalledDescriptorRoom];
  return installed;
}

}  // namespace

// Adds, replaces or, with a null factory, removes the descriptor class for a class name. The
// name's pointer is kept rather than its text, so it must outlive the entry. Installing affects
// descriptors made afterwards, so it has to come before RegisterNativeScriptTypes to take effect
// there.
void InstallNativeDescriptor(const char* className, NativeDescriptorFactory make) {
  InstalledDescriptor* free = nullptr;
  for (InstalledDescriptor& entry : InstalledDescriptors()) {
    if (entry.className != nullptr && strcmp(entry.className, className) == 0) {
      entry.make = make;
      if (make == nullptr) entry.className = nullptr;
      return;
    }
    // The first gap is remembered but the scan goes on, since the name may sit in a later slot:
    // with A, a gap and C, installing C must update the third slot, not fill the second.
    if (entry.className == nullptr && free == nullptr) free = &entry;
  }
  if (make == nullptr) return;
  if (free == nullptr) FatalError("No room to install the descriptor of %s\n", className);
  *free = {className, make};
}

// Picks the first match in order: an installed factory, an identifier type, a class from
// kValueOperations, a world handle, and otherwise the plain byte-value descriptor. Installed
// factories come first, so they can replace the engine's own choice for a row.
TableNativeType* NewTableNativeType(uint32_t row) {
  for (const InstalledDescriptor& entry : InstalledDescriptors())
    if (entry.className != nullptr && strcmp(entry.className, NativeTypeRows()[row].className) == 0)
      return entry.make(row);
  if (const IdentifierRules* rules = IdentifierRulesOf(NativeTypeRows()[row].className))
    return NewDescriptor<IdentifierNativeType>(row, *rules);
  for (const ValueOperations& operations : kValueOperations)
    if (strcmp(operations.className, NativeTypeRows()[row].className) == 0) return operations.make(row);
  if (WorldHandleNativeType::IsWorldHandleRow(row)) return NewDescriptor<WorldHandleNativeType>(row);
  return NewDescriptor<TableNativeType>(row);
}

// Compares two values by their first 32 bits and writes a one-byte answer. A missing self,
// argument or result slot leaves the result untouched; the count is tested before arguments[0] is
// read.
void FirstWordEqualsNative(void* self, uint32_t argumentCount, const uint32_t* arguments, void* result) {
  if (self == nullptr || result == nullptr || argumentCount == 0) return;
  const uint8_t* other = ScriptAddress(arguments[0]);
  if (other == nullptr) return;
  uint32_t mine = 0;
  uint32_t theirs = 0;
  memcpy(&mine, self, sizeof mine);
  memcpy(&theirs, other, sizeof theirs);
  *static_cast<uint8_t*>(result) = mine == theirs ? 1 : 0;
}

}  // namespace zyn
