#include "engine/script/natives/BuiltNatives.h"

#include <cstring>

#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/ActionGraphNatives.h"
#include "engine/script/natives/AnchorValues.h"
#include "engine/script/natives/AnimationValues.h"
#include "engine/script/natives/EventListenerValues.h"
#include "engine/script/natives/HealthValues.h"
#include "engine/script/natives/InputValues.h"
#include "engine/script/natives/OnlineNatives.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/ScenarioUnitNatives.h"
#include "engine/script/natives/WorldHandleValues.h"

namespace zyn {

namespace {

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
    {"NsScenario", &ScenarioNatives},
    {"NsUnit", &UnitNatives},
    {"NtStickyBool", &StickyBoolNatives},
    {"NtStickyInt", &StickyIntNatives},
    {"NtStickyFloat", &StickyFloatNatives},
};

}  // namespace

std::span<const BuiltNative> BuiltNativesOf(const NativeTypeRow& row) {
  for (const BuiltType& type : kBuiltTypes)
    if (strcmp(type.className, row.className) == 0) return type.natives();
  return {};
}

NativeThunk FindBuiltNative(const NativeTypeRow& row, uint32_t position) {
  for (const BuiltNative& native : BuiltNativesOf(row))
    if (native.position == position) return native.thunk;
  return nullptr;
}

}  // namespace zyn
