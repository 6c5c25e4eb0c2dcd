#include "engine/world/streaming/StreamCrossing.h"

#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/StreamCrossingParts.h"

namespace zyn {

namespace {

bool IsPlayer(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

// The portal test height of the instance's object (0 without one).
float PortalHeightOf(const Instance& instance) {
  if (instance.objectData == nullptr) return 0.0f;
  const ObjectSectionData* data = GetLoadedObjectData(instance.objectData->objectId);
  return data != nullptr && data->description != nullptr ? data->description->portalHeight : 0.0f;
}

// The 256-byte link record of the unit that the portal selects; null when it names none.
UnitLink* LinkOfPortal(int32_t unitId, const UnitPortal& portal) {
  const UnitData* data = GetStreamUnitData(unitId);
  if (data == nullptr || data->header == nullptr) return nullptr;
  const UnitHeader& header = *data->header;
  if (portal.linkIndex < 0 || portal.linkIndex >= header.linkCount || header.links == nullptr) return nullptr;
  return &header.links.Get()[portal.linkIndex];
}

// True when the rules keep the instance in its unit.
bool StaysInUnit(Instance& instance, StreamCrossingParts& parts) {
  Instance* parent = HierarchyParentOf(&instance);
  if (IsPlayer(instance)) return parts.IsPlayerInSpecialState(instance) || parts.IsPlayerHeld(instance);
  if (parent != nullptr && IsPlayer(*parent) && parts.IsPlayerInSpecialState(*parent)) return true;
  return parent != nullptr;
}

// Saves the instance and what hangs on it into the unit's checkpoint data and queues them
// for removal, children before their parents.
void SaveAndRemoveChain(Instance& instance, int32_t unitId, StreamCrossingParts& parts) {
  for (Instance* child = HierarchyFirstChildOf(&instance); child != nullptr; child = HierarchyNextSiblingOf(child)) {
    SaveAndRemoveChain(*child, unitId, parts);
  }
  parts.SaveToCheckpoint(instance, unitId);
  QueueInstanceRemoval(instance);
}

// The slot of the unit a player crosses into, loading it when the portal forces it; null
// when the portal does not force a load or the unit did not arrive within the wait.
StreamUnit* AwaitPlayerUnit(UnitLink& link, const UnitPortal& portal, StreamCrossingParts& parts) {
  StreamUnit* slot = parts.FindUnitInUse(link.unitName);
  if (slot == nullptr) {
    if ((parts.PortalFlags(portal) & StreamCrossingParts::kPortalLoadMask) == StreamCrossingParts::kPortalNoForcedLoad) {
      return nullptr;
    }
    slot = parts.RequestUnit(link.unitName, link);
    if (slot == nullptr) return nullptr;
  }
  for (uint32_t step = 0; slot->GetState() != StreamUnit::kLoaded; ++step) {
    if (step == kCrossingWaitSteps || slot->GetState() != StreamUnit::kLoading) return nullptr;
    parts.PumpUnitLoad();
  }
  return slot;
}

}  // namespace

void UpdateStreamComponents() {
  StreamCrossingParts& parts = StreamCrossingPartsSlot().Get();
  const int32_t mainUnit = GetStreamingFocusPoints().currentUnitId;
  const Instance* player = parts.FirstLocalPlayer();
  const StreamComponent* playerStream = player != nullptr ? GetStreamComponent(player) : nullptr;
  const int32_t playerUnit = playerStream != nullptr ? playerStream->currentUnitId : -1;
  ComponentTable<StreamComponent>& table = StreamComponentTable();
  for (uint16_t slot = table.FirstUsedSlot(); slot != kNoLink;) {
    const uint16_t next = table.NextUsedSlot(slot);
    Instance* owner = GetInstancePool().ItemAt(slot);
    StreamComponent* stream = table.ComponentAt(slot);
    if (owner != nullptr && GetStreamComponent(owner) == stream) {
      if ((stream->streamFlags & StreamComponent::kFollowsMainUnit) != 0) {
        if (stream->currentUnitId != mainUnit && stream->currentUnitId != playerUnit && mainUnit >= 0) {
          SetInstanceStreamUnit(*owner, static_cast<uint16_t>(mainUnit));
        }
      } else if ((stream->streamFlags & StreamComponent::kFixedUnit) == 0) {
        UpdatePortalCrossing(*owner);
      }
    }
    slot = next;
  }
}

void UpdatePortalCrossing(Instance& instance) {
  Vector3 from = instance.previousPosition;
  Vector3 to = instance.position;
  if (from.x == to.x && from.y == to.y && from.z == to.z) return;
  if (HierarchyParentOf(&instance) != nullptr && !IsPlayer(instance)) return;
  const float height = PortalHeightOf(instance);
  from.z += height;
  to.z += height;
  StreamCrossingParts& parts = StreamCrossingPartsSlot().Get();
  PortalHit hits[StreamCrossingParts::kMaxPortalHits];
  uint32_t count = parts.FindPortalsOnSegment(from, to, hits);
  if (count > StreamCrossingParts::kMaxPortalHits) count = StreamCrossingParts::kMaxPortalHits;
  // Only the portals of the unit the motion starts in, while the instance is still in it: a
  // doorway two units share is hit in both, and the hit of the unit just entered must not
  // lead straight back.
  const StreamComponent* stream = GetStreamComponent(&instance);
  if (stream == nullptr) return;
  const int32_t startUnit = stream->currentUnitId;
  for (uint32_t i = 0; i < count; ++i) {
    if (hits[i].unit == nullptr || hits[i].portal == nullptr) continue;
    if (hits[i].unit->unitId != startUnit || stream->currentUnitId != startUnit) continue;
    if (parts.PortalTarget(*hits[i].portal) != -1) CrossPortal(instance, *hits[i].portal);
    GetGameNotifier().OnPortalCrossed(instance, *hits[i].unit, hits[i].portal, parts.PortalCell(*hits[i].portal));
  }
}

int32_t CrossPortal(Instance& instance, const UnitPortal& portal) {
  constexpr int32_t kCrossed = 1;
  StreamComponent* stream = GetStreamComponent(&instance);
  if (stream == nullptr) return kCrossed;
  const int32_t from = stream->currentUnitId;
  UnitLink* link = LinkOfPortal(from, portal);
  if (link == nullptr) return kCrossed;
  int32_t to = link->unitId;
  if (from == to) return kCrossed;
  StreamCrossingParts& parts = StreamCrossingPartsSlot().Get();
  if (StaysInUnit(instance, parts)) return kCrossed;
  if (FindStreamUnit(to) == nullptr) {
    if (!IsPlayer(instance)) {
      SaveAndRemoveChain(instance, from, parts);
      return kCrossed;
    }
    StreamUnit* slot = AwaitPlayerUnit(*link, portal, parts);
    if (slot == nullptr) return kCrossed;  // the player keeps its unit
    to = slot->unitId;
  }
  SetInstanceStreamUnit(instance, static_cast<uint16_t>(to));
  if (IsPlayer(instance)) parts.TellNetworkPlayer(instance, to);
  GetGameNotifier().OnInstanceUnitChanged(instance, to, from);
  return kCrossed;
}

void CrossPortalOnTeleport(Instance& instance, const UnitData& unit, const UnitPortal& portal) {
  StreamCrossingParts& parts = StreamCrossingPartsSlot().Get();
  if (parts.PortalTarget(portal) != -1) CrossPortal(instance, portal);
  GetGameNotifier().OnPortalCrossed(instance, unit, &portal, parts.PortalCell(portal));
}

}  // namespace zyn
