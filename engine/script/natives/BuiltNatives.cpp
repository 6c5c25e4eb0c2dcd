/*
 * Finds the engine functions behind a script class by comparing class names, first in a table
 * filled at run time and then in a fixed one. An installed list hides the fixed list of its class
 * completely; the two are not merged. The two Find functions search whichever list won for one
 * position, and the count of unbuilt natives is made from their answers. Installing must therefore
 * come before any lookup that is meant to see the new list.
 */
#include "engine/script/natives/BuiltNatives.h"

#include <array>
#include <cstring>

#include "engine/core/FatalError.h"

#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/game/ActionGraphNatives.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/instances/AnimationValues.h"
#include "engine/script/natives/events/EventListenerValues.h"
#include "engine/script/natives/instances/HealthValues.h"
#include "engine/script/natives/instances/InputValues.h"
#include "engine/script/natives/online/LeaderboardNatives.h"
#include "engine/script/natives/online/OnlineNatives.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ScenarioUnitNatives.h"
#include "engine/script/natives/world/TerrainGroupValues.h"
#include "engine/script/natives/world/TriggerNatives.h"
#include "engine/script/natives/world/WorldHandleValues.h"

namespace zyn {

namespace {

// The list is reached through a function, so the table can be constant while each list stays
// private to the source file that defines it.
struct BuiltType {
  const char* className;
  std::span<const BuiltNative> (*natives)();
};

constexpr BuiltType kBuiltTypes[] = {
    {"NtClock", &ClockNatives},
    {"NsCoreBase", &CoreBaseNatives},
    {"NtEnumTypeSample", &EnumTypeSampleNatives},
    {"NtGlobalsRef", &GlobalsRefNatives},
    {"NtMessageChannel", &MessageChannelNatives},
    {"NtPosition", &PositionNatives},
    {"NtRotation", &RotationNatives},
    {"NtVector", &VectorNatives},
    {"NtDamagePrim", &DamagePrimNatives},
    {"NtDamageModifier", &DamageModifierNatives},
    {"NtWaypointNode", &WaypointNodeNatives},
    {"NtVocal", &VocalNatives},
    {"NtUIColorTimeline", &ColorTimelineNatives},
    {"NsGameGlobalsBase", &GameGlobalsBaseNatives},
    {"NtActionGraphNode", &ActionGraphNodeNatives},
    {"NtAnchor", &AnchorNatives},
    {"NtAnimated", &AnimatedNatives},
    {"NtAnimation", &AnimationNatives},
    {"NtActionGraphBinaryReader", &ActionGraphReaderNatives},
    {"NtActionGraphBinaryWriter", &ActionGraphWriterNatives},
    {"NtInstanceEventListener", &InstanceEventListenerNatives},
    {"NtInstanceRef", &InstanceRefNatives},
    {"NtUnitRef", &UnitRefNatives},
    {"NtCell", &CellNatives},
    {"NtPortal", &PortalNatives},
    {"NtMarkup", &MarkupNatives},
    {"NtMarker", &MarkerNatives},
    {"NtModelMarker", &ModelMarkerNatives},
    {"NtObjectRef", &ObjectRefNatives},
    {"NtScenarioRef", &ScenarioRefNatives},
    {"NtPlannerVolume", &PlannerVolumeNatives},
    {"NtJumpHelper", &JumpHelperNatives},
    {"NtReverb", &ReverbNatives},
    {"NtTexture", &TextureNatives},
    {"NtCinematicEvent", &CinematicEventNatives},
    {"NtGlobalEffect", &GlobalEffectNatives},
    {"NtHealth", &HealthNatives},
    {"NtInput", &InputNatives},
    {"NsOLBase", &OnlineBaseNatives},
    {"NtOLFriend", &OnlineFriendNatives},
    {"NtOLMsg", &OnlineMessageNatives},
    {"NtLeaderboards", &LeaderboardsNatives},
    {"NtLeaderboardEntry", &LeaderboardEntryNatives},
    {"NsScenario", &ScenarioNatives},
    {"NsUnit", &UnitNatives},
    {"NsTriggerPlaneBase", &TriggerPlaneNatives},
    {"NsTriggerVolumeBase", &TriggerVolumeNatives},
    {"NtStickyBool", &StickyBoolNatives},
    {"NtStickyInt", &StickyIntNatives},
    {"NtStickyFloat", &StickyFloatNatives},
    {"NtTerrainGroup", &TerrainGroupNatives},
    {"NtSymbol", &SymbolNatives},
    {"NtUnlockable", &UnlockableNatives},
    {"NtLocalString", &LocalStringNatives},
    {"NtAmmoType", &AmmoTypeNatives},
    {"NtEventType", &EventTypeNatives},
    {"NtAny", &AnyNatives},
    // Its one equality native is the damage modifier's: both compare three data words.
    {"NtUberObjectJointRangeProfile", &DamageModifierNatives},
};

// A null class name marks a free entry. Only the name pointer and the span are stored, so the
// caller's string and array must outlive the installation.
struct InstalledType {
  const char* className = nullptr;
  std::span<const BuiltNative> natives;
};

// Room for the game's own native lists: its object bases and value types.
constexpr size_t kInstalledTypeRoom = 96;

// Built on the first call, so an installation made during static initialisation still finds a
// ready table.
std::array<InstalledType, kInstalledTypeRoom>& InstalledTypes() {
  static std::array<InstalledType, kInstalledTypeRoom> installed;
  return installed;
}

}  // namespace

void InstallBuiltNatives(const char* className, std::span<const BuiltNative> natives) {
  InstalledType* free = nullptr;
  // The scan goes on past a free entry because removals leave holes. With A, a hole and C in the
  // table, installing C again must reach the third entry, not fill the second and leave two lists
  // for C.
  for (InstalledType& type : InstalledTypes()) {
    if (type.className != nullptr && strcmp(type.className, className) == 0) {
      type.natives = natives;
      if (natives.empty()) type.className = nullptr;
      return;
    }
    if (type.className == nullptr && free == nullptr) free = &type;
  }
  // Removing a class that was not installed does nothing, and being tested first it cannot fail on
  // a full table.
  if (natives.empty()) return;
  // Reached by a 97th class while 96 are installed; replacing a list still works then. The store
  // below relies on this call not returning.
  if (free == nullptr) FatalError("No room to install the natives of %s\n", className);
  *free = {className, natives};
}

std::span<const BuiltNative> BuiltNativesOf(const NativeTypeRow& row) {
  // Once its list is removed, a class falls through to the fixed table again.
  for (const InstalledType& type : InstalledTypes())
    if (type.className != nullptr && strcmp(type.className, row.className) == 0) return type.natives;
  for (const BuiltType& type : kBuiltTypes)
    if (strcmp(type.className, row.className) == 0) return type.natives();
  // The empty span lets callers loop without a test for unknown classes.
  return {};
}

// Null has two meanings: the position has no entry, or its entry carries only a latent thunk. A
// caller that needs to tell them apart must ask FindBuiltLatentNative too.
NativeThunk FindBuiltNative(const NativeTypeRow& row, uint32_t position) {
  for (const BuiltNative& native : BuiltNativesOf(row))
    if (native.position == position) return native.thunk;
  return nullptr;
}

LatentThunk FindBuiltLatentNative(const NativeTypeRow& row, uint32_t position) {
  for (const BuiltNative& native : BuiltNativesOf(row))
    if (native.position == position) return native.latent;
  return nullptr;
}

uint32_t CountUnbuiltNatives() {
  uint32_t unbuilt = 0;
  for (const NativeTypeRow& row : NativeTypeRows()) {
    // This group's natives are answered by shared code, so a missing entry in a class list does
    // not make them unbuilt.
    if (row.group == NativeGroup::kFirstWordEquals) continue;
    // NativePositions fills this without being told its size, so no row may have more than
    // kMaxNativesPerType natives.
    uint16_t positions[kMaxNativesPerType];
    const uint32_t count = NativePositions(row, positions);
    for (uint32_t i = 0; i < count; ++i)
      if (FindBuiltNative(row, positions[i]) == nullptr && FindBuiltLatentNative(row, positions[i]) == nullptr) ++unbuilt;
  }
  return unbuilt;
}

}  // namespace zyn
