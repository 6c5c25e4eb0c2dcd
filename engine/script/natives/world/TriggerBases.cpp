/*
 * Ties script objects for trigger planes and volumes to the records that the world's trigger pass
 * works on. Init fills a record from the placement's trigger data and registers its address; Reset
 * and the destructor take it out again, since the record is a member and dies with the object.
 * Tracked graph nodes are grouped by instance type, and each change copies the new group array
 * into the record. A volume also owns a list of links to the instances inside it, which its Mark
 * follows for the collector.
 */
#include "engine/script/natives/world/TriggerBases.h"

#include <cmath>

#include "engine/core/Ptr32.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/natives/world/TriggerData.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerRegistry.h"

namespace zyn {

namespace {

constexpr const char* kTrackedTypePort = "TrackedInstanceType";

// A node without that input gives 0, the value that Track and Untrack take as nothing to track.
uint32_t TrackedTypeOf(ScriptGraphNode& node) {
  const int32_t port = FindGraphInput(node, kTrackedTypePort);
  return port >= 0 ? node.InputValue(port).words[0] : 0;
}

float Length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

uint32_t HandleOfObject(ScriptObject* object) { return Ptr32<ScriptObject>(object).Word(); }

}  // namespace

// Tracked nodes.

TriggerTrackedNodes::~TriggerTrackedNodes() {
  // Registration is counted per node, not per type: three nodes under one type made three register
  // calls, so three are undone here.
  for (const std::unique_ptr<Entry>& entry : entries_)
    for (size_t i = 0; i < entry->nodes.size(); ++i) UnregisterTriggerGroup(entry->typeId);
}

TriggerTrackedNodes::Entry* TriggerTrackedNodes::Find(uint32_t typeId) const {
  for (const std::unique_ptr<Entry>& entry : entries_)
    if (entry->typeId == typeId) return entry.get();
  return nullptr;
}

// Refreshes one entry's listener pairs, then the whole group array, since the entry may be new.
// The array can move in memory, so an owner must fetch Groups() again afterwards.
void TriggerTrackedNodes::Rebuild(Entry& entry) {
  entry.listeners.key = entry.typeId;
  entry.listeners.pairs.clear();
  for (ScriptGraphNode* node : entry.nodes) entry.listeners.pairs.push_back({node, entry.typeId});
  groups_.clear();
  for (const std::unique_ptr<Entry>& each : entries_) groups_.push_back({each->typeId, &each->listeners});
}

void TriggerTrackedNodes::Track(ScriptGraphNode* node) {
  if (node == nullptr) return;
  const uint32_t typeId = TrackedTypeOf(*node);
  if (typeId == 0) return;
  Entry* entry = Find(typeId);
  if (entry == nullptr) {
    entries_.push_back(std::make_unique<Entry>());
    entry = entries_.back().get();
    entry->typeId = typeId;
  }
  // Duplicates are not filtered: a node tracked twice is listed twice and needs two untracks.
  entry->nodes.push_back(node);
  Rebuild(*entry);
  RegisterTriggerGroup(typeId);
}

void TriggerTrackedNodes::Untrack(ScriptGraphNode* node) {
  if (node == nullptr) return;
  // The type is read from the port again rather than remembered, so the port must still name the
  // type it had when the node was tracked.
  const uint32_t typeId = TrackedTypeOf(*node);
  Entry* entry = typeId != 0 ? Find(typeId) : nullptr;
  // A type this trigger never tracked raised no use of ours to lower.
  if (entry == nullptr) return;
  UnregisterTriggerGroup(typeId);
  for (size_t i = 0; i < entry->nodes.size(); ++i) {
    if (entry->nodes[i] != node) continue;
    // The last node fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    entry->nodes[i] = entry->nodes.back();
    entry->nodes.pop_back();
    break;
  }
  if (!entry->nodes.empty()) {
    Rebuild(*entry);
    return;
  }
  // The type's last node is gone. The entry is freed, and the group array must be rebuilt with it,
  // because it still holds a pointer to that entry's listeners.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].get() != entry) continue;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  groups_.clear();
  for (const std::unique_ptr<Entry>& each : entries_) groups_.push_back({each->typeId, &each->listeners});
}

// The pointer leads into the entry, so it is good only until the type's last node is untracked.
const std::vector<ScriptGraphNode*>* TriggerTrackedNodes::NodesOf(uint32_t typeId) const {
  const Entry* entry = Find(typeId);
  return entry != nullptr ? &entry->nodes : nullptr;
}

// Planes.

NsTriggerPlaneBase::NsTriggerPlaneBase(ScriptType* type) : NsInstance(type) {
  plane_.flags = TriggerPlane::kEnabled | TriggerPlane::kTestsPlayers;
}

// Covers an object destroyed without a Reset; the world must not keep a pointer to a record whose
// memory is going away.
NsTriggerPlaneBase::~NsTriggerPlaneBase() {
  UnregisterTriggerPlane(&plane_);
  ReleaseVolumeLinks(&plane_.links);
}

void NsTriggerPlaneBase::Init() {
  plane_.owner = GetInstance();
  plane_.handle = HandleOfObject(this);
  RegisterTriggerPlane(&plane_);
  if (plane_.owner != nullptr) {
    if (const TriggerShapeData* data = ScriptTriggerDataSlot().Get().Find(*plane_.owner)) {
      width_ = data->extents.x;
      height_ = data->extents.z;
    }
  }
  // Distance from the centre to a corner: half sizes 3 and 4 give 5. Without trigger data the
  // sizes keep their current values, 0 on a new object.
  radius_ = std::sqrt(width_ * width_ + height_ * height_);
  plane_.halfWidth = width_;
  plane_.halfHeight = height_;
  plane_.extraRadius = radius_;
  NsInstance::Init();
}

void NsTriggerPlaneBase::Reset() {
  UnregisterTriggerPlane(&plane_);
  NsInstance::Reset();
}

void NsTriggerPlaneBase::TrackNode(ScriptGraphNode* node) {
  tracked_.Track(node);
  // Copied after every change, even when the node was ignored, because the vector behind the
  // pointer may have been reallocated.
  plane_.groups = tracked_.Groups();
  plane_.groupCount = tracked_.GroupCount();
}

void NsTriggerPlaneBase::UntrackNode(ScriptGraphNode* node) {
  tracked_.Untrack(node);
  plane_.groups = tracked_.Groups();
  plane_.groupCount = tracked_.GroupCount();
}

// Volumes.

NsTriggerVolumeBase::NsTriggerVolumeBase(ScriptType* type) : NsInstance(type) {
  volume_.flags = TriggerVolume::kTestsActivators;
}

NsTriggerVolumeBase::~NsTriggerVolumeBase() {
  UnregisterTriggerVolume(&volume_);
  ReleaseVolumeLinks(&volume_.links);
}

void NsTriggerVolumeBase::Init() {
  Instance* instance = GetInstance();
  volume_.owner = instance;
  volume_.handle = HandleOfObject(this);
  TriggerShapeData* data = instance != nullptr ? ScriptTriggerDataSlot().Get().Find(*instance) : nullptr;
  if (data != nullptr) {
    volume_.shape = data->shape;
    if (data->shape == TriggerShapeData::kBox) {
      volume_.halfExtents = data->extents;
      // Half the box's diagonal, the smallest sphere around it: half-extents 1, 2, 2 give 3.
      volume_.radius = Length3(data->extents.x, data->extents.y, data->extents.z);
    } else {
      volume_.radius = data->radius;
    }
    volume_.name = data->linkedName;
    triggerWord_ = data->triggerWord;
    const StreamComponent* stream = GetStreamComponent(instance);
    unit_ = stream != nullptr ? stream->currentUnitId : 0;
  } else {
    // No data still means a registered volume, only with fewer flags; its shape, radius and name
    // are not touched.
    volume_.flags &= kKeptWithoutData;
  }
  RegisterTriggerVolume(&volume_);
  NsInstance::Init();
}

void NsTriggerVolumeBase::Reset() {
  ReleaseVolumeLinks(&volume_.links);
  UnregisterTriggerVolume(&volume_);
  NsInstance::Reset();
}

// Links hold instances, which the collector does not see as references from this object, so their
// script objects are marked by hand.
void NsTriggerVolumeBase::Mark() {
  NsInstance::Mark();
  for (TriggerLink* link = volume_.links.first; link != nullptr; link = link->nextInVolume)
    GCMark(ScriptObjectOfInstance(link->tracked));
}

// Writes this volume's own name, not that of the object that could not be added; an unnamed
// instance gives an empty string.
void NsTriggerVolumeBase::NoteOnLogLine() {
  const Instance* instance = GetInstance();
  const char* name = instance != nullptr ? instance->GetObjectName() : nullptr;
  AppendLogLine(name != nullptr ? name : "", false);
}

bool NsTriggerVolumeBase::AddInside(ScriptObject* object) {
  auto* inside = dynamic_cast<NsInstance*>(object);
  Instance* instance = inside != nullptr ? inside->GetInstance() : nullptr;
  if (instance == nullptr) {
    NoteOnLogLine();
    return false;
  }
  if (!AddTriggerLink(&volume_.links, *instance)) {
    NoteOnLogLine();
    return false;
  }
  // If this volume was already marked in the current collection, its Mark won't run over the new
  // link, and the object could be collected while inside. Marking it now closes that gap.
  GCMarkIfMarking(object);
  return true;
}

void NsTriggerVolumeBase::RemoveInside(ScriptObject* object) {
  auto* inside = dynamic_cast<NsInstance*>(object);
  if (const Instance* instance = inside != nullptr ? inside->GetInstance() : nullptr)
    RemoveTriggerLink(&volume_.links, *instance);
}

// Counts by walking the list, so the cost grows with the number of instances inside.
uint32_t NsTriggerVolumeBase::InsideCount() const {
  uint32_t count = 0;
  for (const TriggerLink* link = volume_.links.first; link != nullptr; link = link->nextInVolume) ++count;
  return count;
}

void NsTriggerVolumeBase::SetExtents(const Vector3& extents) {
  volume_.halfExtents = extents;
  Instance* instance = GetInstance();
  TriggerShapeData* data = instance != nullptr ? ScriptTriggerDataSlot().Get().Find(*instance) : nullptr;
  if (data == nullptr || data->shape != TriggerShapeData::kBox) return;
  // Written back to the placement data so that a later Init reads the new size instead of
  // restoring the old one.
  data->extents = extents;
  volume_.radius = Length3(extents.x, extents.y, extents.z);
}

// Leaves `out` unwritten when it returns false, so the result must be checked before the vector is
// used.
bool NsTriggerVolumeBase::BoxExtents(Vector3* out) const {
  if (volume_.shape != TriggerVolume::kBox) return false;
  *out = volume_.halfExtents;
  return true;
}

void NsTriggerVolumeBase::TrackNode(ScriptGraphNode* node) {
  tracked_.Track(node);
  volume_.groups = tracked_.Groups();
  volume_.groupCount = tracked_.GroupCount();
}

void NsTriggerVolumeBase::UntrackNode(ScriptGraphNode* node) {
  tracked_.Untrack(node);
  volume_.groups = tracked_.Groups();
  volume_.groupCount = tracked_.GroupCount();
}

NsTriggerPlaneBase* TriggerPlaneObject(const TriggerPlane& plane) { return ObjectOf<NsTriggerPlaneBase>(plane.handle); }

NsTriggerVolumeBase* TriggerVolumeObject(uint32_t volumeHandle) { return ObjectOf<NsTriggerVolumeBase>(volumeHandle); }

// The first call creates both statics. The fallback comes first because the slot is built around
// it, and it knows no placements, so triggers start without data until a source is installed.
ServiceSlot<ScriptTriggerData>& ScriptTriggerDataSlot() {
  static LeastScriptTriggerData least;
  static ServiceSlot<ScriptTriggerData> slot(least);
  return slot;
}

}  // namespace zyn
