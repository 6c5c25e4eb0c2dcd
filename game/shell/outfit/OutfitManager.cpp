/*
 * Replaces a character's visible model by the model of another object that the spawner loads and
 * births. SetOutfit finds the variant in the table, marks the record pending and asks the spawner;
 * the answer comes back through the record's onLoaded callback to CompleteLoad, which sets the
 * owner's override model and broadcasts the result. Preloads take the same path with a record that
 * has no owner. Each record holds its spawner ticket for as long as it uses the outfit, and
 * ReleaseSpawned gives it back. LoadData must have supplied a table, and the instance must be
 * registered, before SetOutfit accepts anything.
 */
#include "game/shell/outfit/OutfitManager.h"

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphServices.h"  // OutfitReport
#include "game/physics/multibody/MultibodySystem.h"
#include "game/shell/data/DataReloads.h"
#include "game/shell/data/ProgressionIndex.h"
#include "game/ui/spawn/ObjectSpawner.h"

namespace zyn {

namespace {
constexpr const char* kDefaultOutfitData = "globaloutfits";
constexpr const char* kOutfitEvent = "evOutfitManager";
OutfitManager* g_outfitManager = nullptr;  // main thread only

// A content change: the outfit and progression data go, the outfit data comes back from the
// new choice (the progression data's reload follows it).
void ReloadOutfitData() {
  OutfitManager& outfits = GetOutfitManager();
  // LoadData returns early while data is held, so the unload has to come first.
  outfits.UnloadContentData();
  outfits.LoadData();
}

uint32_t ObjectIdOf(const Instance& instance) {
  return instance.objectData != nullptr ? instance.objectData->objectId : 0;
}

// The streaming unit the outfit is requested for, so that it goes with its wearer's; 0 without a
// stream component.
int32_t UnitOf(Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}

// Only the first model of an outfit object is ever lent; null means there is nothing to lend.
RenderModelInstance* FirstModel(const Instance* instance) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(instance);
  return drawable != nullptr && drawable->modelCount > 0 ? drawable->models[0] : nullptr;
}

// The applied flag and its opposite are both sent, so exactly one of the two is 1. The request id
// lets a listener match the event to the SetOutfit or Preload call that returned it.
void Report(Instance* instance, bool applied, const OutfitManager::InstanceAndOutfit& record) {
  const OutfitReport report = {instance,        applied ? uint8_t{1} : uint8_t{0}, applied ? uint8_t{0} : uint8_t{1},
                               record.alternate, record.index,                      record.variant,
                               static_cast<uint32_t>(record.requestId)};
  if (EventManager* events = GetEventManager())
    events->BroadcastByName(kOutfitEvent, nullptr, static_cast<int32_t>(sizeof report), &report, 0);
}

// The owner shows her own model again.
void RestoreOwnModel(Instance& owner, bool unmark) {
  InstanceDrawable* drawable = InstanceDrawable::Of(&owner);
  if (drawable == nullptr) return;
  drawable->overrideModel = nullptr;
  drawable->MarkAnimationDirty();
  if (unmark)
    drawable->ShowAndUnmark();
  else
    drawable->Show();
}

}  // namespace

void OutfitManager::Create() {
  if (g_outfitManager != nullptr) return;
  g_outfitManager = new OutfitManager;  // lives as long as the process
  SetOutfitDataLoader(&ReloadOutfitData);
}

OutfitManager& GetOutfitManager() {
  OutfitManager::Create();
  return *g_outfitManager;
}

ObjectSpawner& OutfitManager::Spawner() const { return spawner_ != nullptr ? *spawner_ : GetObjectSpawner(); }

// Null puts the game's own spawner back. Records keep only ticket numbers, which are withdrawn or
// released at the spawner in force at that moment, so swap spawners while no record holds a
// ticket.
ObjectSpawner* OutfitManager::ReplaceSpawner(ObjectSpawner* spawner) {
  ObjectSpawner* previous = spawner_;
  spawner_ = spawner;
  return previous;
}

// No content pack supplies outfit data yet, so the choice is always the game's own object.
void OutfitManager::LoadData() {
  // Data stays null when the name is unknown or the request yields nothing, so a later call tries
  // again.
  if (data_ != nullptr) return;
  WorldLayer& world = GetWorldLayer();
  dataObjectId_ = world.FindObjectIDByName(kDefaultOutfitData);
  if (dataObjectId_ == 0) return;
  data_ = world.RequestObjectLoad(dataObjectId_);
  const ObjectRecord* record = data_ != nullptr ? IsObjectResident(dataObjectId_) : nullptr;
  if (record != nullptr && record->data != nullptr)
    table_ = OutfitTable(record->data->dataRecord, record->dataRecordSize);
}

void OutfitManager::UnloadData() {
  if (data_ != nullptr) GetWorldLayer().ReleaseResidentObject(const_cast<void*>(data_));
  data_ = nullptr;
  // The table reads the record in place, so it must not outlive the released object.
  table_ = OutfitTable();
}

// The section reader keeps no unpacked data between reads, so nothing of the old packs'
// objects outlives their release.
void OutfitManager::UnloadContentData() {
  UnloadData();
  UnloadProgressionData();
}

const OutfitVariant* OutfitManager::FindOutfit(uint32_t objectId, int32_t index, int32_t variant) const {
  return table_.Find(objectId, index, variant);
}

// An alternate request for a variant whose alternateObject is 0 counts as no outfit at all; it
// does not fall back to the normal one.
const OutfitVariant* OutfitManager::Choose(uint32_t objectId, int32_t index, int32_t variant, bool alternate) const {
  const OutfitVariant* entry = FindOutfit(objectId, index, variant);
  return entry != nullptr && alternate && entry->alternateObject == 0 ? nullptr : entry;
}

void OutfitManager::RegisterInstance(Instance& instance) {
  const auto found = records_.find(&instance);
  if (found != records_.end()) {
    // Records are keyed by address, which a new instance can reuse. An equal handle means the same
    // instance is registered again; a different one means the record is a leftover.
    if (found->second->ownerHandle == HandleOf(&instance)) return;
    // Its instance was freed at once (a world reset): nothing of it is reachable any more.
    if (found->second->pending != 0) Spawner().Withdraw(found->second->pendingTicket);
    // Released directly and not through ReleaseSpawned, because the old owner pointer now
    // addresses the new instance, whose drawable must not be touched.
    if (found->second->ticket != ObjectSpawner::kNoTicket) Spawner().Release(found->second->ticket, true);
    records_.erase(found);
  }
  auto record = std::make_unique<InstanceAndOutfit>();
  record->owner = &instance;
  record->ownerHandle = HandleOf(&instance);
  record->objectId = ObjectIdOf(instance);
  record->manager = this;
  records_.emplace(&instance, std::move(record));
}

void OutfitManager::UnregisterInstance(Instance& instance) {
  const auto found = records_.find(&instance);
  if (found == records_.end()) return;
  InstanceAndOutfit& record = *found->second;
  // The spawner would otherwise call back into the deleted record.
  if (record.pending != 0) Spawner().Withdraw(record.pendingTicket);
  record.pending = 0;
  // The instance is on its way out: its override goes, nothing is shown or marked again.
  InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (drawable != nullptr && record.spawned.IsSet()) drawable->overrideModel = nullptr;
  ReleaseSpawned(record);
  records_.erase(found);
}

int32_t OutfitManager::SetOutfit(Instance& instance, int32_t index, int32_t variant, bool alternate,
                                 uint8_t requestValue, bool reset) {
  if (!table_.IsValid()) return 0;
  const uint32_t objectId = ObjectIdOf(instance);
  const OutfitVariant* entry = FindOutfit(objectId, index, variant);
  // An index the object lacks falls back to index 0 with the same variant: asking for index 3,
  // variant 1 of an object with two indexes loads index 0, variant 1. The record still stores
  // index 3, the choice as asked.
  if (entry == nullptr) entry = FindOutfit(objectId, 0, variant);
  if (entry != nullptr && alternate && entry->alternateObject == 0) entry = nullptr;
  const auto found = records_.find(&instance);
  if (found == records_.end()) return 0;
  InstanceAndOutfit& record = *found->second;
  // A pending load refuses every change, even back to the own model, so a record has at most one
  // request in flight. A missing entry is accepted only for a negative index, which needs none.
  if (record.owner == nullptr || record.pending != 0 || (entry == nullptr && index >= 0)) return 0;
  // A fresh record holds index -1, variant -1 and no alternate, so asking for exactly that right
  // after registration returns 0.
  if (index == record.index && variant == record.variant && (alternate ? 1 : 0) == record.alternate) return 0;
  // With reset the old outfit goes now and the own model shows during the load. Without it the old
  // outfit stays visible until CompleteLoad releases it.
  if (reset) ReleaseSpawned(record);
  record.index = index;
  record.variant = variant;
  record.alternate = alternate ? 1 : 0;
  record.resetOnChange = reset ? 1 : 0;
  if (index >= 0) {
    if (reset) RestoreOwnModel(instance, false);
    record.requestValue = requestValue;
    record.requestId = NextRequestId();
    // A resident outfit completes inside the request below, so its event can reach listeners
    // before the caller has this id.
    const int32_t requestId = record.requestId;
    RequestOutfitObject(record, alternate ? entry->alternateObject : entry->outfitObject, UnitOf(instance));
    return requestId;
  }
  // Going back to the own model is finished here: nothing is requested from the spawner and no
  // event is broadcast.
  RestoreOwnModel(instance, true);
  record.pending = 0;
  ReleaseSpawned(record);
  return NextRequestId();
}

bool OutfitManager::GetOutfit(const Instance& instance, int32_t* index, int32_t* variant, bool* alternate) const {
  const auto found = records_.find(&instance);
  if (found == records_.end()) return false;
  const InstanceAndOutfit& record = *found->second;
  if (index != nullptr) *index = record.index;
  if (variant != nullptr) *variant = record.variant;
  if (alternate != nullptr) *alternate = record.alternate != 0;
  return true;
}

int32_t OutfitManager::Preload(uint32_t objectId, int32_t index, int32_t variant, bool alternate) {
  if (index < 0 || variant < 0) return 0;
  for (const auto& preload : preloads_)
    if (preload->objectId == objectId && preload->index == index && preload->variant == variant &&
        preload->alternate == (alternate ? 1 : 0))
      return 0;
  const OutfitVariant* entry = Choose(objectId, index, variant, alternate);
  if (entry == nullptr) return 0;
  auto created = std::make_unique<InstanceAndOutfit>();
  InstanceAndOutfit& record = *created;
  record.objectId = objectId;
  record.index = index;
  record.variant = variant;
  record.alternate = alternate ? 1 : 0;
  record.manager = this;
  record.requestId = NextRequestId();
  // Stored before the request, since the load may complete inside it. The record sits on the heap,
  // so its callback keeps a valid address when the vector grows.
  preloads_.push_back(std::move(created));
  const int32_t requestId = record.requestId;
  RequestOutfitObject(record, alternate ? entry->alternateObject : entry->outfitObject, ObjectSpawner::kNoUnit);
  return requestId;
}

bool OutfitManager::CancelPreload(uint32_t objectId, int32_t index, int32_t variant, bool alternate) {
  for (size_t i = 0; i < preloads_.size(); ++i) {
    InstanceAndOutfit& record = *preloads_[i];
    if (record.objectId != objectId || record.index != index || record.variant != variant ||
        record.alternate != (alternate ? 1 : 0) || Choose(objectId, index, variant, alternate) == nullptr)
      continue;
    // A load still under way is withdrawn before the record is erased, as its callback points into
    // the record.
    if (record.pending != 0) Spawner().Withdraw(record.pendingTicket);
    record.pending = 0;
    ReleaseSpawned(record);
    preloads_.erase(preloads_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void OutfitManager::InstanceAndOutfit::OnLoaded(Instance* born, int spawnTicket) {
  manager->CompleteLoad(*this, born, static_cast<uint32_t>(spawnTicket));
}

void OutfitManager::RequestOutfitObject(InstanceAndOutfit& record, uint32_t outfitObject, int32_t unitId) {
  // Set before the request, because a resident outfit runs CompleteLoad inside it and clears the
  // flag again. The ticket is then already stored as the served one and must not be noted as
  // pending as well.
  record.pending = 1;
  // A resident outfit is served inside the request.
  const uint32_t ticket = Spawner().Request(outfitObject, unitId, &record.onLoaded);
  if (ticket == ObjectSpawner::kNoTicket)
    CompleteLoad(record, nullptr, ObjectSpawner::kNoTicket);
  else if (record.pending != 0)
    record.pendingTicket = ticket;
}

void OutfitManager::CompleteLoad(InstanceAndOutfit& record, Instance* spawned, uint32_t ticket) {
  // Must run before the new handle and ticket overwrite the old ones, or the previous outfit would
  // never be released.
  if (record.resetOnChange == 0) ReleaseSpawned(record);
  // The matching preload has done its work once this record's own request is answered. Preload
  // records keep requestValue 0, so their completion does not cancel themselves.
  if (record.requestValue != 0) CancelPreload(record.objectId, record.index, record.variant, record.alternate != 0);
  record.spawned = HandleOf(spawned);
  record.ticket = ticket;
  record.pendingTicket = ObjectSpawner::kNoTicket;
  record.pending = 0;
  RenderModelInstance* model = FirstModel(spawned);
  InstanceDrawable* drawable = record.owner != nullptr ? InstanceDrawable::Of(record.owner) : nullptr;
  // A preload has no owner and so takes the other branch: its completion is reported as not
  // applied, under its own request id, even when the object was born.
  if (model != nullptr && drawable != nullptr && MeshComponent::Of(record.owner) != nullptr) {
    drawable->overrideModel = model;
    // The outfit object lends its model and is not drawn where it was born.
    InstanceDrawable::Of(spawned)->Hide();
    drawable->MarkAnimationDirty();
    drawable->MarkVisibilityDirty();
    drawable->needsReset = 1;
    Report(record.owner, true, record);
  } else {
    Report(nullptr, false, record);
  }
  // A born outfit only lends its model: it takes no part in the simulation.
  if (spawned != nullptr) GetMultibodyClient().RemoveInstance(*spawned);
}

// Clears the owner's override only if it is this outfit's model, so an override set by something
// else survives. The ticket and handle are reset at the end, which makes a second call harmless,
// as when SetOutfit releases twice on a reset to the own model.
void OutfitManager::ReleaseSpawned(InstanceAndOutfit& record) {
  Instance* spawned = GetInstance(record.spawned);
  if (spawned != nullptr && record.owner != nullptr) {
    InstanceDrawable* drawable = InstanceDrawable::Of(record.owner);
    if (drawable != nullptr && drawable->overrideModel != nullptr && drawable->overrideModel == FirstModel(spawned))
      drawable->overrideModel = nullptr;
  }
  if (record.ticket != ObjectSpawner::kNoTicket) Spawner().Release(record.ticket, true);
  record.ticket = ObjectSpawner::kNoTicket;
  record.spawned = {0, 0};
}

void OutfitManager::SetPlayerOutfit(uint32_t objectId, uint32_t outfit) {
  // Only noted for the getters; no model is swapped here.
  playerObject_ = objectId;
  playerOutfit_ = outfit;
}

void OutfitManager::DropPlayerOutfit(uint32_t objectId) {
  if (objectId == playerObject_) playerObject_ = 0;
  playerOutfit_ = 0;
}

}  // namespace zyn
