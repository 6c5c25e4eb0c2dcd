/*
 * Connects script class names to the C++ code behind them through two constant tables. One pairs a
 * class name with a function that returns its built natives, the other with a factory for its
 * value descriptor. Installing walks the first table and then the second, passing each row to the
 * script layer; uninstalling walks the same tables and passes an empty list or a null factory
 * under the same names. The tables are the only data here and never change, so a row added to one
 * of them is covered by both operations.
 */
#include "game/shell/scripts/natives/GameNatives.h"

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/player/script/MultiPlayerDataNatives.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/shell/scripts/sensors/CharacterSensors.h"
#include "game/shell/scripts/natives/GameBaseNatives.h"
#include "game/shell/scripts/natives/InstanceNatives.h"
#include "game/shell/scripts/sensors/InstanceSensors.h"
#include "game/shell/scripts/natives/NtCamera.h"
#include "game/shell/scripts/natives/NtCameraBoneCamera.h"
#include "game/shell/scripts/natives/NtCameraComponent.h"
#include "game/shell/scripts/natives/NtCameraShake.h"
#include "game/shell/scripts/natives/NtCameraSpline.h"
#include "game/shell/scripts/natives/NtCinematic.h"
#include "game/shell/scripts/natives/NtMicrophone.h"
#include "game/shell/scripts/natives/NtPadshock.h"
#include "game/shell/scripts/natives/NtSound.h"
#include "game/shell/scripts/natives/NtSoundGroup.h"
#include "game/shell/scripts/movies/NtMenu.h"
#include "game/shell/scripts/movies/NtMenuManager.h"
#include "game/shell/scripts/movies/NtScaleformMovie.h"
#include "game/shell/scripts/movies/NtViewport.h"
#include "game/shell/scripts/natives/ScaleformControllerNatives.h"
#include "game/shell/scripts/natives/ScaleformDirectValueNatives.h"
#include "game/shell/scripts/natives/ScaleformValueNatives.h"
#include "game/shell/scripts/natives/UiScreenNatives.h"
#include "game/shell/scripts/sensors/SenseCones.h"
#include "game/shell/scripts/natives/SplineNatives.h"
#include "game/shell/scripts/natives/UberObjectNatives.h"
#include "game/npc/goap/NsGoapActionBase.h"
#include "game/npc/goap/NsGoapGoalBase.h"
#include "game/shell/scripts/natives/AiRequestNatives.h"
#include "game/shell/scripts/natives/GoapAiNatives.h"
#include "game/player/script/PlayerBaseNatives.h"
#include "game/shell/scripts/ai/BattleConductorNatives.h"
#include "game/shell/scripts/ai/GatherPointNatives.h"
#include "game/shell/scripts/ai/PlannerObstacleNatives.h"
#include "game/shell/scripts/ai/SpawnPointNatives.h"
#include "game/shell/scripts/ai/WaypointSetNatives.h"
#include "game/shell/scripts/ai/SpawnPropNatives.h"
#include "game/shell/scripts/net/SessionManagerNatives.h"
#include "game/shell/scripts/net/SessionManagerValue.h"
#include "game/player/script/NetPlayerInfoNatives.h"
#include "game/shell/scripts/objects/EffectNatives.h"
#include "game/shell/scripts/objects/GoapGoalNatives.h"
#include "game/shell/scripts/objects/LightNatives.h"
#include "game/shell/scripts/objects/NpcObjectNatives.h"
#include "game/shell/scripts/objects/PortableObjectNatives.h"
#include "game/shell/scripts/objects/WaterVolumeNatives.h"
#include "game/shell/scripts/objects/RigidbodyNatives.h"
#include "game/shell/scripts/values/AchievementNatives.h"
#include "game/shell/scripts/values/CampsiteNatives.h"
#include "game/shell/scripts/values/GameTeamNatives.h"
#include "game/shell/scripts/values/GameValueNatives.h"
#include "game/shell/scripts/values/MissionObjectiveManagerNatives.h"
#include "game/shell/scripts/values/MissionObjectiveNatives.h"
#include "game/shell/scripts/values/RewardNatives.h"
#include "game/shell/scripts/values/UnlockableNatives.h"

namespace zyn {

namespace {

// One row of the natives table: a class and where its list comes from. A row holds no natives
// itself, so the table can be a compile-time constant even when a list is put together at run
// time.
struct NativeList {
  // The key under which the list is installed and later emptied. It is plain text that the
  // compiler cannot check, so a misspelt name still builds but addresses another class.
  const char* className;
  // A function rather than a finished span, because some lists do not exist until they are asked
  // for: GoapAiNatives joins its own 21 entries with three other parts in a local static on its
  // first call. The span it returns views that static array, so it outlives the call.
  std::span<const BuiltNative> (*natives)();
};

// One row of the descriptor table. It is kept apart from the natives rows because the two sets of
// classes differ: a class may have natives, a descriptor or both.
struct Descriptor {
  // Where a class has both, this must be spelt exactly as in the natives table, since the name is
  // all that links the two rows.
  const char* className;
  // Only the function's address is stored; building the table creates no descriptor.
  NativeDescriptorFactory make;
};

// Each class name stands here once, but a list may serve several classes: NtPlayerSensor and
// NtNPCSensor share CharacterSensorNatives, and NtInvSlot and NtMenuSlot share SlotNatives. A
// change to such a shared list therefore reaches both classes. Classes such as NsGameBase,
// NsInstance and NtViewport appear only in this table and get no descriptor from here.
constexpr NativeList kNativeLists[] = {
    {"NsGameBase", &GameBaseNatives},
    {"NsInstance", &InstanceNatives},
    {"NsUberObjectBase", &UberObjectNatives},
    {"NsPlayerBase", &PlayerBaseNatives},
    // NPC population: squads, spawn managers, generators, checkpoints and placed weapons.
    {"NsSquadBase", &SquadNatives},
    {"NsSpawnManagerBase", &SpawnManagerNatives},
    {"NsGeneratorBase", &GeneratorNatives},
    {"NsCheckpointBase", &CheckpointNatives},
    {"NsWeaponBase", &WeaponNatives},
    // The goal-driven AI's script side.
    {"NsGoapAiBase", &GoapAiNatives},
    {"NtAiRequestHandle", &AiRequestHandleNatives},
    {"NtAiRequestTarget", &AiRequestTargetNatives},
    {"NtPadshock", &PadshockNatives},
    {"NtSound", &SoundNatives},
    {"NtMicrophone", &MicrophoneNatives},
    {"NtSoundGroup", &SoundGroupNatives},
    {"NtPlayerSensor", &CharacterSensorNatives},
    {"NtNPCSensor", &CharacterSensorNatives},
    {"NtSightSensor", &SightSensorNatives},
    {"NtRangeSensor", &RangeSensorNatives},
    {"NtSpline", &SplineNatives},
    // Camera components and cinematics.
    {"NtCameraComponent", &CameraComponentNatives},
    {"NtCameraComponentData", &CameraComponentDataNatives},
    {"NtCinematic", &CinematicNatives},
    // Cameras: controllers, splines, shakes and the camera-bone camera.
    {"NtCamera", &CameraNatives},
    {"NtCameraSpline", &CameraSplineNatives},
    {"NtCameraShake", &CameraShakeNatives},
    {"NtCameraBoneCamera", &CameraBoneCameraNatives},
    // The player's progression values.
    {"NtPlayerTrait", &PlayerTraitNatives},
    {"NtPlayerTraitCategory", &PlayerTraitCategoryNatives},
    {"NtCraftRecipe", &CraftRecipeNatives},
    {"NtPlayerCollectible", &PlayerCollectibleNatives},
    // The player list as scripts see it.
    {"NtMultiPlayerData", &MultiPlayerDataNatives},
    // The Flash UI's values, movie controllers and the script UI layer.
    {"NtScaleformValue", &ScaleformValueNatives},
    {"NsScaleformMovieController", &ScaleformControllerNatives},
    {"NtScaleformDirectValue", &ScaleformDirectValueNatives},
    {"NsUIScreen", &UiScreenNatives},
    {"NtUIBitmap", &UiBitmapNatives},
    {"NtUIDebugText", &UiDebugTextNatives},
    {"NtUIMenuState", &UiMenuStateNatives},
    // Menus and Flash movies scripts open.
    {"NtMenu", &MenuNatives},
    {"NtMenuManager", &MenuManagerNatives},
    {"NtScaleformMovie", &ScaleformMovieNatives},
    {"NtViewport", &ViewportNatives},
    // Physics bodies, effects and lights of script objects.
    {"NtRigidbody", &RigidbodyNatives},
    {"NtEffect", &EffectNatives},
    {"NtLight", &LightNatives},
    {"NsGoapActionBase", &GoapActionBaseNatives},
    {"NsGoapGoalBase", &GoapGoalNatives},
    {"NsNpcBase", &NpcObjectNatives},
    {"NsPortableBase", &PortableObjectNatives},
    {"NsWaterVolumeBase", &WaterVolumeNatives},
    // Game values, slots and the co-lighting list.
    {"NtGameValue", &GameValueNatives},
    {"NtInvSlot", &SlotNatives},
    {"NtMenuSlot", &SlotNatives},
    {"NtGameRender", &GameRenderNatives},
    // Campsites and regions.
    {"NtCampsite", &CampsiteNatives},
    {"NtRegionID", &RegionIdNatives},
    {"NtMissionObjectiveManager", &MissionObjectiveManagerNatives},
    {"NtMissionObjective", &MissionObjectiveNatives},
    // Multiplayer: game teams.
    {"NtGameTeam", &GameTeamNatives},
    {"NtNetSessionManager", &SessionManagerNatives},
    {"NtNetPlayerInfo", &NetPlayerInfoNatives},
    // The battle conductor.
    {"NtBattleConductor", &BattleConductorNatives},
    {"NtSpawnProp", &SpawnPropNatives},
    {"NtGatherPoint", &GatherPointNatives},
    {"NtSpawnPoint", &SpawnPointNatives},
    {"NtWaypointSet", &WaypointSetNatives},
    {"NtPlannerObstacle", &PlannerObstacleNatives},
    // Achievements, rewards and the unlockable bonus items.
    {"NtReward", &RewardNatives},
    {"NtAchievement", &AchievementNatives},
    {"NtRewardSystem", &RewardSystemNatives},
    {"NtUnlockableCinematic", &UnlockableCinematicNatives},
    {"NtUnlockableCostume", &UnlockableCostumeNatives},
    {"NtUnlockableMovie", &UnlockableMovieNatives},
    {"NtUnlockableMusic", &UnlockableMusicNatives},
    {"NtUnlockablesSystem", &UnlockablesSystemNatives},
};

// Six classes have a row only here: NtSenseCones and the five whose names begin with NtUberObject.
// Descriptor types are shared on different lines from the native lists: NtSightSensor and
// NtRangeSensor both use InstanceSensorNativeType although their natives differ, and the joint
// limit, motor and range profile all use UberJointRecordNativeType. Before changing a descriptor
// type for one class, look for its other rows.
constexpr Descriptor kDescriptors[] = {
    {"NtPadshock", &NewHeapDescriptor<PadshockNativeType>},
    {"NtPlayerSensor", &NewHeapDescriptor<CharacterSensorNativeType>},
    {"NtNPCSensor", &NewHeapDescriptor<CharacterSensorNativeType>},
    {"NtSightSensor", &NewHeapDescriptor<InstanceSensorNativeType>},
    {"NtRangeSensor", &NewHeapDescriptor<InstanceSensorNativeType>},
    {"NtSenseCones", &NewHeapDescriptor<SenseConesNativeType>},
    {"NtSound", &NewHeapDescriptor<SoundNativeType>},
    {"NtMicrophone", &NewHeapDescriptor<MicrophoneNativeType>},
    {"NtSpline", &NewHeapDescriptor<SplineNativeType>},
    {"NtUberObjectSectionID", &NewHeapDescriptor<UberSectionIdNativeType>},
    {"NtUberObjectJoint", &NewHeapDescriptor<UberJointNativeType>},
    {"NtUberObjectJointLimit", &NewHeapDescriptor<UberJointRecordNativeType>},
    {"NtUberObjectJointMotor", &NewHeapDescriptor<UberJointRecordNativeType>},
    {"NtUberObjectJointRangeProfile", &NewHeapDescriptor<UberJointRecordNativeType>},
    // Cinematics.
    {"NtCinematic", &NewHeapDescriptor<CinematicNativeType>},
    // Cameras: controllers, splines, shakes and the camera-bone camera.
    {"NtCamera", &NewHeapDescriptor<CameraNativeType>},
    {"NtCameraSpline", &NewHeapDescriptor<CameraSplineNativeType>},
    {"NtCameraShake", &NewHeapDescriptor<CameraShakeNativeType>},
    {"NtCameraBoneCamera", &NewHeapDescriptor<CameraBoneCameraNativeType>},
    // The player's progression values.
    {"NtPlayerTrait", &NewHeapDescriptor<PlayerTraitNativeType>},
    {"NtPlayerTraitCategory", &NewHeapDescriptor<PlayerTraitCategoryNativeType>},
    {"NtCraftRecipe", &NewHeapDescriptor<CraftRecipeNativeType>},
    {"NtPlayerCollectible", &NewHeapDescriptor<PlayerCollectibleNativeType>},
    // The multiplayer values.
    {"NtNetPlayerInfo", &NewHeapDescriptor<NetPlayerInfoNativeType>},
    {"NtNetSessionManager", &NewHeapDescriptor<SessionManagerNativeType>},
    // The Flash UI's values, movie controllers and the script UI layer.
    {"NtScaleformValue", &NewHeapDescriptor<ScaleformValueNativeType>},
    {"NsScaleformMovieController", &NewHeapDescriptor<ScaleformControllerNativeType>},
    {"NtScaleformDirectValue", &NewHeapDescriptor<ScaleformDirectValueNativeType>},
    {"NsUIScreen", &NewHeapDescriptor<UiScreenNativeType>},
    {"NtMenu", &NewHeapDescriptor<MenuNativeType>},
    {"NtScaleformMovie", &NewHeapDescriptor<ScaleformMovieNativeType>},
    // The planner's script actions.
    {"NsGoapActionBase", &NewHeapDescriptor<NsGoapActionBase_ScriptType>},
    {"NsGoapGoalBase", &NewHeapDescriptor<NsGoapGoalBase_ScriptType>},
    // Scripts' requests to the goal-driven AI.
    {"NtAiRequestHandle", &NewHeapDescriptor<AiRequestHandleNativeType>},
    {"NtAiRequestTarget", &NewHeapDescriptor<AiRequestTargetNativeType>},
    // Effects and lights of script objects.
    {"NtEffect", &NewHeapDescriptor<EffectNativeType>},
    {"NtLight", &NewHeapDescriptor<LightNativeType>},
    {"NtCampsite", &NewHeapDescriptor<CampsiteNativeType>},
    {"NtBattleConductor", &NewHeapDescriptor<BattleConductorNativeType>},
    {"NtGatherPoint", &NewHeapDescriptor<GatherPointNativeType>},
    {"NtSpawnPoint", &NewHeapDescriptor<SpawnPointNativeType>},
    {"NtWaypointSet", &NewHeapDescriptor<WaypointSetNativeType>},
    {"NtPlannerObstacle", &NewHeapDescriptor<PlannerObstacleNativeType>},
    {"NtReward", &NewHeapDescriptor<RewardNativeType>},
    {"NtAchievement", &NewHeapDescriptor<AchievementNativeType>},
};

}  // namespace

// Goes through the tables in full, with no condition and no result to check. A class with both
// kinds of row is handled in two separate calls; NtPadshock, for example, gets its natives in the
// first loop and its descriptor in the second.
void InstallGameNatives() {
  // Each list function is called here, once per row, so a list that is assembled on demand is
  // built at this point. A function shared by two rows, such as SlotNatives, is called twice, and
  // its list is installed under each name.
  for (const NativeList& list : kNativeLists) InstallBuiltNatives(list.className, list.natives());
  // The factory is passed on, not called, so this loop itself makes no descriptor.
  for (const Descriptor& descriptor : kDescriptors) InstallNativeDescriptor(descriptor.className, descriptor.make);
}

// Relies on the same two tables as the installation, so it names exactly the classes installed
// there and needs no record of what was done. Removing a row from a table also removes it from
// this clean-up.
void UninstallGameNatives() {
  // The braces make an empty span, which stands in for the class's list. The list functions are
  // not called here, so taking the natives out never causes a list to be built.
  for (const NativeList& list : kNativeLists) InstallBuiltNatives(list.className, {});
  // A null factory takes the place of the one installed under this name. The six classes without a
  // natives row are reached only by this loop, so both loops are needed to cover every installed
  // name.
  for (const Descriptor& descriptor : kDescriptors) InstallNativeDescriptor(descriptor.className, nullptr);
}

}  // namespace zyn
