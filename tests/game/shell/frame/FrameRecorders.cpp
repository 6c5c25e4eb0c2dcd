/*
 * Installs the recorders for the life of one `FrameRecorders` and takes them out again. The
 * constructor fills the layer slots, rebuilds the component arrays with one used slot each and
 * empties the call list last, so that nothing recorded during set-up reaches a test. After that a
 * pass over an array arrives at `Components::UpdateComponent`, which makes its entry from the
 * array's label and the pass. The destructor clears the arrays and nulls the slots while the
 * recorders are still alive.
 */
#include "tests/game/shell/frame/FrameRecorders.h"

#include "engine/world/StreamingFocus.h"
#include "game/player/PlayerLayer.h"

namespace frametest {

namespace {

// The arrays the in-game frame walks.
const char* const kFrameArrayLabels[] = {
    "HealthComponentArray",           "PortableComponentArray",       "InteractComponentArray",
    "PhysicsJointComponentArray",     "NpcComponentArray",            "AiControllerComponentArray",
    "SquadComponentArray",            "SpatialAwarenessComponentArray", "WeaponComponentArray",
    "ProjectileComponentArray",       "ImpaleComponentArray",         "ProxyComponentArray",
    "RagdollComponentArray",          "BendieComponentArray",         "FlammableComponentArray",
    "SensibleComponentArray",         "InventoryMemberComponentArray", "InventoryComponentArray",
    "HardAccessoryComponentArray",    "CapabilitiesComponentArray",   "FlagComponentArray",
    "ConsumableComponentArray",       "NetSyncComponentArray",        "DestructibleComponentArray",
    "RigidbodyComponentArray",        "ClothComponentArray",          "SurvivalInstinctComponentArray",
    "AsymmetricSurvivalInstinctComponentArray", "AdrenalineModeComponentArray", "SeeThroughComponentArray",
    "DynamicMarkupComponentArray",    "AnimatedComponentArray"};

// The suffix brings its own leading space, so the plain update leaves the bare component name. A
// value outside the enumerators gets " ?", which shows up in the list instead of passing for an
// update.
const char* PassName(zyn::ComponentPass pass) {
  switch (pass) {
    case zyn::ComponentPass::kUpdate: return "";
    case zyn::ComponentPass::kSecond: return " second";
    case zyn::ComponentPass::kThird: return " third";
    case zyn::ComponentPass::kPreStep: return " pre";
    case zyn::ComponentPass::kPostStep: return " post";
    case zyn::ComponentPass::kLate: return " late";
  }
  return " ?";
}

}  // namespace

void World::StreamAroundFocusPoints(const zyn::StreamingFocusList& focus) {
  lastFocusCount = focus.Count();
  Record("stream focus " + std::to_string(focus.Count()));
}

void Components::UpdateComponent(zyn::ComponentArray& array, uint16_t, zyn::ComponentPass pass, float, void*) {
  std::string name = array.label;
  // Cuts the label down to the component, so `RagdollComponentArray` in the late pass is recorded
  // as `Ragdoll late`. The label must contain `ComponentArray`: without it `find` gives `npos` and
  // `erase` throws `std::out_of_range`.
  name.erase(name.find("ComponentArray"));
  Record(name + PassName(pass));
}

FrameRecorders::FrameRecorders() {
  zyn::SetWorldLayer(&world);
  zyn::SetSoundLayer(&sound);
  zyn::SetPhysicsWorld(&physics);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetAnimationSystem(&animation);
  zyn::SetEffectsLayer(&effects);
  zyn::SetCinematicLayer(&cinematics);
  zyn::SetRenderGlue(&glue);
  zyn::VisionMode::Set(&vision);
  zyn::SetNpcLayer(&npcs);
  zyn::SetAIMiddleware(&middleware);
  zyn::SetGameplayLayer(&gameplay);
  zyn::SetPlayerInfoList(&playerInfo);
  zyn::SetMissionObjectiveManager(&objectives);
  zyn::NoticeableActionManager::Set(&noticeableActions);
  // Arrays left by earlier code would otherwise stay beside the new ones and be walked too.
  zyn::ClearComponentArrays();
  for (const char* label : kFrameArrayLabels) {
    zyn::ComponentArray& array = zyn::CreateComponentArray(label);
    array.updater = &components;
    // One used slot makes each pass over an array a single entry in the list; an array without any
    // would have no component to update.
    zyn::UseComponentSlot(array, 1);
  }
  zyn::GetPlayerLayer().Clear();
  looptest::Calls().clear();
}

FrameRecorders::~FrameRecorders() {
  // The arrays hold a pointer to the member `components`, so they go before the members are
  // destroyed. The services held by `ScopedService` members are not reset here, as those members
  // do it themselves.
  zyn::ClearComponentArrays();
  zyn::GetPlayerLayer().Clear();
  zyn::SetWorldLayer(nullptr);
  zyn::SetSoundLayer(nullptr);
  zyn::SetPhysicsWorld(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetEffectsLayer(nullptr);
  zyn::SetCinematicLayer(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::VisionMode::Set(nullptr);
  zyn::SetNpcLayer(nullptr);
  zyn::SetAIMiddleware(nullptr);
  zyn::SetGameplayLayer(nullptr);
  zyn::SetPlayerInfoList(nullptr);
  zyn::SetMissionObjectiveManager(nullptr);
  zyn::NoticeableActionManager::Set(nullptr);
}

}  // namespace frametest
