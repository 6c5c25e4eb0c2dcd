/*
 * Brings a unit whose data has arrived into the running world. RelocateStreamUnit first checks the
 * data, then rewrites positions, heights and intro flags in place, builds the runtime index and
 * announces the unit to the scene, part activation, saved-state replay, navigation, scripts and
 * effects. The helpers edit the unit data directly, so a second run on the same data would apply
 * the offsets again. A slot with a parent skips the default cell data, intro marking, neighbour
 * links and collision items.
 */
#include "engine/world/units/UnitRelocation.h"

#include <cstdio>

#include "engine/core/FatalError.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/units/UnitSavedRecordReplay.h"
#include "engine/world/units/UnitScriptObjects.h"
#include "engine/world/units/UnitScene.h"
#include "engine/world/WorldLayer.h"

namespace zyn {

namespace {

constexpr uint8_t kIntroBornOrBarred = 0x40;   // +124 bit 6
constexpr uint8_t kCellRelativeToStart = 0x04; // cell user data: +16 relative to the player start
constexpr uint32_t kSettingsHeightUp = 0x1;
constexpr size_t kReasonSize = 160;

// Works on the first three floats at the pointer: (110, 40, 8) less an offset of (100, 50, 0)
// becomes (10, -10, 8).
void Subtract(float* position, const StoredVector& offset) {
  position[0] -= offset.x;
  position[1] -= offset.y;
  position[2] -= offset.z;
}

void MoveByOriginOffset(UnitData& data) {
  UnitContents* contents = data.contents;
  if (contents == nullptr || contents->intros == nullptr) return;
  const StoredVector offset = data.originOffset;
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord& intro = *contents->intros.Get()[i];
    Subtract(intro.position, offset);
    Subtract(intro.secondPosition, offset);
  }
  for (uint32_t i = 0; i < contents->inlineIntroCount; ++i) {
    // Inline intros lie back to back with their own stride, so each is reached at i *
    // kInlineIntroRecordSize and not by indexing an IntroRecord array.
    auto& intro = *reinterpret_cast<IntroRecord*>(contents->inlineIntros.Get() + i * kInlineIntroRecordSize);
    Subtract(intro.position, offset);
    Subtract(intro.secondPosition, offset);
  }
  for (uint32_t i = 0; i < contents->soundEmitterCount; ++i) {
    Subtract(contents->soundEmitters.Get()[i]->position, offset);
  }
  for (uint32_t i = 0; i < contents->windVolumeCount; ++i) {
    UnitWindVolume& volume = contents->windVolumes.Get()[i];
    float* points = volume.points.Get();
    for (uint32_t p = 0; p < volume.pointCount; ++p) Subtract(points + p * UnitWindVolume::kPointFloats, offset);
  }
}

void SetHeight(UnitData& data) {
  // Zero stands for no height and gets the default, whose exact value MoveUnitData tests for
  // later. Another height is raised by the origin's z where there is an origin: 12 with an origin
  // z of 300 becomes 312.
  if (data.height == 0.0f) {
    const bool up = data.settings != nullptr && (data.settings->flags & kSettingsHeightUp) != 0;
    data.height = up ? kUnitDefaultHeight : -kUnitDefaultHeight;
  } else if (data.header->origin != nullptr) {
    data.height += data.header->origin->z;
  }
}

void MarkIntros(UnitData& data, uint16_t playerObjectId) {
  UnitContents* contents = data.contents;
  if (contents == nullptr) return;
  UnitHeader& header = *data.header;
  const UnitVariableRecord* variables = data.settings != nullptr ? data.settings->variables.Get() : nullptr;
  const VariableList* barred = variables != nullptr ? variables->currentList.Get() : nullptr;
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord& intro = *contents->intros.Get()[i];
    // Must come before the barred test at the end of the loop: both use the same bit, so setting
    // it first would make a barred object look as if it had arrived already born.
    if (intro.birthFlags & kIntroBornOrBarred) intro.introFlags |= kIntroCarriedBorn;
    if (playerObjectId != 0 && intro.objectId == playerObjectId) {
      for (uint32_t c = 0; c < header.cellCount; ++c) {
        UnitCell& cell = *header.cells.Get()[c];
        // Cells given the default user data are passed over here, as its flags 0xC0 lack bit 0x04.
        if (cell.userData == nullptr || (cell.userData->flags & kCellRelativeToStart) == 0) continue;
        // The intro position has already been moved by the origin offset at this point; a cell at
        // x 30 with the start at x 25 gets 5.
        cell.relativePosition = {cell.position.x - intro.position[0], cell.position.y - intro.position[1],
                                 cell.position.z - intro.position[2], cell.position.w};
      }
    }
    // The variable list names the objects the unit does not birth by itself.
    if (ListsObject(barred, intro.objectId)) intro.birthFlags |= kIntroBornOrBarred;
  }
}

void LinkPortals(UnitData& data) {
  UnitContents* contents = data.contents;
  if (contents == nullptr) return;
  const UnitHeader& header = *data.header;
  for (int32_t link = 0; link < header.linkCount; ++link) {
    const UnitLink& record = header.links.Get()[link];
    for (uint32_t p = 0; p < contents->portalCount; ++p) {
      UnitPortal& portal = contents->portals.Get()[p];
      // Compares the low 16 bits of the signal: 0x00012345 matches portal id 0x2345.
      if (portal.portalId != static_cast<uint16_t>(record.ownSignal)) continue;
      portal.linkIndex = link;
      portal.linkSettingsIndex = record.linkSettingsIndex;
      // The first matching portal takes the link, and further portals with the same id stay as
      // they were.
      break;
    }
  }
}

void CopyFogSettings(StreamUnit& slot) {
  const UnitSettings* settings = slot.unitData->settings;
  if (settings != nullptr) {
    slot.fogNear = settings->fogNear;
    slot.fogFar = settings->fogFarAlt;
    slot.fogFarAlt = settings->fogFar;
    for (int c = 0; c < 3; ++c) slot.fogColour[c] = settings->fogColour[c];
  }
  slot.flags |= StreamUnit::kFlagSettingsApplied;
  slot.fogOverride = 0;
  if (slot.unitId == GetCurrentStreamUnitId()) slot.flags |= StreamUnit::kFlagCurrentAtLoad;
}

}  // namespace

// Built once on first use and shared by pointer, so a write through one cell's user data changes
// it for every cell that uses the default.
CellUserData* GetDefaultCellUserData() {
  static CellUserData record = [] {
    CellUserData made{};
    made.flags = 0xC0;  // bits 6 and 7 set, bit 5 clear
    made.flags1 = 0x01;
    made.word64 = 1;
    made.float68 = 1.0f;
    made.word72 = 0x2C7F;
    made.word76 = 1;
    made.word80 = 0;
    return made;
  }();
  return &record;
}

bool ArrivedUnitDataFits(const StreamUnit& slot, const SectionSpan* appliedLists, char* reason, size_t reasonSize) {
  const UnitData* data = slot.unitData;
  const SectionSpan section{reinterpret_cast<const uint8_t*>(data), slot.unitDataSize};
  if (!section.Holds(data, sizeof(UnitData))) {
    std::snprintf(reason, reasonSize, "root record 0");
    return false;
  }
  if (data->version != kUnitDataVersion) FatalError(kUnitVersionMessage, data->version, slot.name, kUnitDataVersion);
  return CheckUnitData(data, section, reason, reasonSize, appliedLists);
}

void CheckArrivedUnitData(const StreamUnit& slot, const SectionSpan* appliedLists) {
  char reason[kReasonSize] = "";
  if (!ArrivedUnitDataFits(slot, appliedLists, reason, sizeof reason)) FatalError(kBadUnitMessage, reason, slot.name);
}

void LinkUnitToNeighbours(StreamUnit& slot, StreamUnit* requester) {
  LinkPortals(*slot.unitData);
  if (slot.unitId == GetCurrentStreamUnitId()) return;
  StreamUnit* other = requester != nullptr ? requester : FindStreamUnit(GetCurrentStreamUnitId());
  // Skips a unit that would be hooked up to itself; when there is no requester and the current
  // unit is not found, the hook is called with null.
  if (other == nullptr || other->unitId != slot.unitId) UnitRelocationHooksSlot().Get().HookUpUnitSignals(slot, other);
}

void RelocateStreamUnit(StreamUnit& slot, StreamUnit* requester, bool isLevelUnit) {
  UnitData* data = slot.unitData;
  // The data is untrusted and its version decides how it reads: the version is checked as
  // soon as the root record is known to fit, and everything else before anything is used or
  // rewritten.
  const RunnableHolder* runnable = isLevelUnit ? GetRunnableHolder() : nullptr;
  const SectionSpan runnableSection = runnable != nullptr ? Runnable::GetSection(*runnable) : SectionSpan{};
  CheckArrivedUnitData(slot, runnableSection.begin != nullptr ? &runnableSection : nullptr);
  char reason[kReasonSize] = "";

  UnitRelocationHooks& hooks = UnitRelocationHooksSlot().Get();
  if (isLevelUnit) hooks.PreRelocate(*data);
  if (slot.parent == nullptr) {
    const UnitHeader& header = *data->header;
    for (uint32_t i = 0; i < header.cellCount; ++i) {
      UnitCell& cell = *header.cells.Get()[i];
      if (cell.userData == nullptr) cell.userData = GetDefaultCellUserData();
    }
  }
  MoveByOriginOffset(*data);
  // Assigned whole, which drops earlier state bits; from here on AwaitsBirthPass accepts the unit.
  slot.state = StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded;

  const UnitContents* contents = data->contents;
  UnitRecordLists lists;
  if (contents != nullptr) {
    lists = {contents->intros.Get(), contents->introCount, contents->imfs.Get(), contents->imfCount,
             reinterpret_cast<const uint8_t*>(data), slot.unitDataSize};
  } else {
    // A unit without contents still gets a runtime, made with the section bounds alone.
    lists.section = reinterpret_cast<const uint8_t*>(data);
    lists.sectionSize = slot.unitDataSize;
  }
  std::unique_ptr<UnitRuntime> runtime = UnitRuntime::Create(lists, false, reason, sizeof reason);
  if (!runtime) FatalError(kBadUnitMessage, reason, slot.name);
  // The slot takes over the raw pointer, so the runtime is no longer freed by leaving this
  // function.
  slot.runtime = runtime.release();

  IGameNotifier& notifier = GetGameNotifier();
  notifier.OnUnitPrepared(slot);
  SetHeight(*data);
  if (slot.parent == nullptr) MarkIntros(*data, hooks.GetPlayerObjectId());
  hooks.SetUpScene(slot);
  RegisterUnitScene(slot);
  if (slot.parent == nullptr) LinkUnitToNeighbours(slot, requester);
  hooks.AnnounceToSceneStreaming(slot);
  hooks.RegisterObjectives(slot);
  hooks.StartUnitStartGraph(slot);
  if (isLevelUnit) hooks.StartCheckpointGraph(slot, nullptr);
  GetUnitActivationManager().RegisterUnit(slot, false);
  hooks.QueueImfJobsForArrivingUnit(slot, isLevelUnit);
  CopyFogSettings(slot);
  // A one-shot switch: suppressSavedState is read here and reset near the end, so the next unit to
  // arrive replays its records unless it is set again.
  if (!GetUnitStreamingState().suppressSavedState) ReplayUnitSavedRecords(slot);
  hooks.OnNavigationUnitArrived(slot);
  if (slot.parent == nullptr) hooks.AddCollisionItems(slot);
  // Set ahead of OnUnitLoaded, so its listeners already see the unit as registered.
  slot.flags |= StreamUnit::kFlagRegistered;
  MarkUnitSceneLoaded(slot);
  notifier.OnUnitLoaded(slot);
  CreateUnitScriptObject(slot);
  hooks.OnEffectsUnitArrived(slot);
  hooks.ClearLightGroups(slot);
  hooks.RegisterActionGraph(slot);
  GetUnitStreamingState().suppressSavedState = false;
  hooks.OnEffectEmittersUnitArrived(slot);
}

}  // namespace zyn
