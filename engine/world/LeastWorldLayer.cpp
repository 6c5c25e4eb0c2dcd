#include "engine/world/LeastWorldLayer.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/InstanceLateLists.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/InstanceUpdate.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/world/streaming/CellStreaming.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "engine/world/drawing/DrawableSync.h"
#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/drawing/ImmediateDraws.h"
#include "engine/world/frame/StandaloneFrame.h"
#include "engine/world/streaming/StreamCrossing.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitScene.h"
#include "engine/world/units/UnitBirthPass.h"
#include "engine/world/units/UnitOriginShift.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/streaming/UnitStreamingPass.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/frame/WorldUnitSteps.h"
#include "engine/world/frame/WorldUnitsInit.h"

namespace zyn {

bool LeastWorldLayer::PumpResourceLoading() { return zyn::PumpResourceLoading(); }

// The save store finds the same entry by the unit's id, with its size.
void LeastWorldLayer::ApplyUnitObjectRecords(StreamUnit& unit, const uint8_t*) { ApplySavedUnitLightState(unit); }

void LeastWorldLayer::BeginDisplayFrame() {
  BeginDrawableFrame();
  ClearDisplacementPairs();
  BeginStandaloneFrame();
  standaloneFrameOpen_ = true;
}

void LeastWorldLayer::EndDisplayFrame() {
  if (!standaloneFrameOpen_) {
    FlushImmediateDraws();
    DrawGameRender();  // the game render object draws its views as the frame ends
    return;
  }
  standaloneFrameOpen_ = false;
  EndStandaloneFrame();
}

void LeastWorldLayer::RenderStandaloneFrames() { zyn::RenderStandaloneFrames(); }

void LeastWorldLayer::InstancePreUpdate() {
  UpdateInstances();
  RunCompositeJointPass();
  RunLateInstanceUpdates();
  RunLateInstanceHooks();
}

void LeastWorldLayer::CommitInstanceTransforms() { UpdateRootTransforms(FirstUsedInstance()); }

void LeastWorldLayer::CommitDrawables() { SyncPendingDrawables(); }

void LeastWorldLayer::InstanceClothStep() { UpdateAllInstanceCloth(); }

void LeastWorldLayer::PostStreamStep() { UpdateStreamComponents(); }

void LeastWorldLayer::CreateUnitActivationManager() {
  setUp_.unitActivationManager = 1;
  zyn::CreateUnitActivationManager();
}

void LeastWorldLayer::CreateSceneObjects() {
  setUp_.sceneObjects = 1;
  InitWorldUnits(kImfStreamingMode);
}

void LeastWorldLayer::RegisterStreamingCallback() {
  setUp_.streamingCallback = 1;
  RegisterCellStreamingCallback();
}

void LeastWorldLayer::LoadObjListFile(bool clear) {
  if (IsUnitNameListLoaded()) return;
  if (clear) ResetStreamUnits();
  ReadObjectList();
  LoadUnitNameList();
}

namespace {
// The load priority of objects the game keeps resident.
constexpr int kResidentObjectPriority = 2;
}  // namespace

void* LeastWorldLayer::RequestObjectLoad(uint32_t objectId) {
  if (GetObjectName(objectId) == nullptr) return &residentObject_;
  if (!RequestObjectLoadDefault(objectId, kResidentObjectPriority)) {
    while (zyn::PumpResourceLoading()) {
    }
  }
  ObjectRecord* record = IsObjectResident(objectId);
  if (record == nullptr || record->state != kObjectResident) return nullptr;
  if (record->data->description != nullptr) record->data->description->flags1 |= kObjectResidentHold;
  return record;
}

void LeastWorldLayer::ReleaseResidentObject(void* record) {
  if (record != nullptr && record != &residentObject_) zyn::ReleaseResidentObject(static_cast<ObjectRecord*>(record));
}

uint32_t LeastWorldLayer::FindObjectIDByName(const char* name) const { return zyn::FindObjectIDByName(name); }

void LeastWorldLayer::ResetAndUnloadUnit(StreamUnit& unit) {
  // The slot is free again at once: the teardown that asks for it loads the level next.
  UnloadStreamUnit(unit, false);
  ReleaseUnloadedStreamUnits();
}

void LeastWorldLayer::ReleaseRequestedStreamSlots(uint32_t /*renderFrameSlot*/) {
  // Units the streaming pass unloaded stay Unloading until the frame frees their slots here.
  ReleaseUnloadedStreamUnits();
}

void LeastWorldLayer::ResetUnits() { ResetWorldUnits(); }

void LeastWorldLayer::StartUnit(StreamUnit& unit) { StartWorldUnit(unit); }

void LeastWorldLayer::ReactivateUnit(StreamUnit& unit) { ReactivateWorldUnit(unit); }

void LeastWorldLayer::ResetUnitActivation() { GetUnitActivationManager().Reset(); }

void LeastWorldLayer::ClearUnitActivationCounter() { GetUnitActivationManager().ClearSavedRecords(); }

void LeastWorldLayer::ActivateUnit(StreamUnit& unit) {
  UnitRelocationHooksSlot().Get().StartUnitStartGraph(unit);
  GetUnitActivationManager().RegisterUnit(unit, true);
}

void LeastWorldLayer::ActivateUnitIntro(StreamUnit& unit) {
  // The hooks find the checkpoint the player starts at, as at a level unit's relocation.
  UnitRelocationHooksSlot().Get().StartCheckpointGraph(unit, nullptr);
}

bool LeastWorldLayer::RunUnitLoaderTimer(uint32_t budget) {
  // More time is wanted while the pass runs out of its budget before it is through.
  return RunUnitBirthPasses(TimeBudget(budget));
}

void LeastWorldLayer::UpdateUnitActivation() { GetUnitActivationManager().ProcessFrameCommands(); }

void LeastWorldLayer::UnitActivationStreamStep() { GetUnitActivationManager().ProcessPartWaits(); }

void LeastWorldLayer::UnitLoaderStep() {
  ProcessOriginShiftRequest();
  UpdateUnitsPerFrame();
}

bool LeastWorldLayer::AreFocusPointsLoaded() { return AreStreamingFocusPointsLoaded(); }

void LeastWorldLayer::TimedUnitStep() { RunUnitBirthPasses(TimeBudget(unitLoaderTimer_)); }

void LeastWorldLayer::SetUnitLoaderTimer(uint32_t timer) {
  // The in-game frame's streaming update gives the timer: the frame's birth pass runs in it.
  unitLoaderTimer_ = timer;
  RunUnitBirthPasses(TimeBudget(timer));
}

void LeastWorldLayer::StreamAroundFocusPoints(const StreamingFocusList& /*focus*/) {
  // The game rebuilt the world's own focus list (GetStreamingFocusPoints) before calling.
  UpdateStreamingFocus();
  UpdateUnitStreaming();
}

}  // namespace zyn
