/*
 * Keeps one anchor instance for effects through a file-local record: a handle plus the object data
 * and effect set noted at its birth. Each public function resolves the handle again before acting,
 * so an instance removed elsewhere counts as no anchor. GetEffectAnchor is the one that creates
 * it; the others move, remove or read it.
 */
#include "engine/fx/process/EffectAnchor.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamMembership.h"

namespace zyn {

namespace {

struct AnchorRecord {
  InstanceHandle handle = {0, 0};
  const ObjectData* object = nullptr;
  const EffectSetRecord* effectSet = nullptr;
};

AnchorRecord g_anchor;

void Forget() { g_anchor = AnchorRecord{}; }

/// The anchor object's data while it is resident.
const ObjectData* ResidentAnchorObject() {
  const uint32_t id = FindObjectIDByName(kEffectAnchorObjectName);
  if (id == 0 || GetLoadedObjectData(id) == nullptr) return nullptr;
  ObjectRecord* record = FindObjectRecord(id);
  return record != nullptr ? &record->facts : nullptr;
}

}  // namespace

Instance* GetEffectAnchor(const EffectAnchorPlace* place) {
  if (Instance* live = GetInstance(g_anchor.handle)) return live;
  // Without a place the object lookup is skipped, so a null place makes this a plain query.
  const ObjectData* object = place != nullptr ? ResidentAnchorObject() : nullptr;
  Forget();
  if (object == nullptr) return nullptr;
  const Euler still = {0.0f, 0.0f, 0.0f, kEulerOrderDefault};
  Instance* born = BirthObjectInstanceAt(place->unitId, place->position, still, nullptr, object, 0, false, false, nullptr);
  // The record is filled only after a successful birth; a failed one leaves it empty and the next
  // call tries again.
  if (born == nullptr) return nullptr;
  g_anchor.handle = born->handle;
  g_anchor.object = object;
  g_anchor.effectSet = object->defaultEffectSet;
  return born;
}

void DestroyEffectAnchor() {
  if (Instance* live = GetInstance(g_anchor.handle)) RemoveInstance(*live, RemovalKind::kGone, true);
  Forget();
}

void MoveEffectAnchor(const Instance* follow) {
  Instance* anchor = GetInstance(g_anchor.handle);
  if (anchor == nullptr) {
    Forget();
    return;
  }
  if (follow == nullptr) return;
  // The unit changes only when the followed instance has a stream component; the position is
  // copied either way.
  if (const StreamComponent* from = GetStreamComponent(follow)) SetInstanceStreamUnit(*anchor, from->currentUnitId);
  anchor->position = follow->position;
}

const EffectSetRecord* GetEffectAnchorEffectSet() {
  return GetInstance(g_anchor.handle) != nullptr ? g_anchor.effectSet : nullptr;
}

}  // namespace zyn
