/*
 * Streams the models of named IMF records in and out, by distance to the focus points or by unit
 * part. A request is stored in the record; if it is still loading, the record waits in a list
 * keyed by that request, and the load callback later builds collision and drawable for each
 * waiter. Release undoes whichever stage was reached. The record's request word is the shared
 * state: it must be set before a waiter is added and cleared only after the waiter is removed.
 */
#include "engine/world/imf/ImfStreamingManager.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/imf/ImfSceneEntities.h"
#include "engine/world/imf/ImfTreeLinks.h"
#include "engine/world/units/UnitActivationManager.h"

namespace zyn {
namespace {

constexpr uint32_t kUnitDistanceActivated = 0x8;  // UnitSettings::flags
constexpr int kModelRequestPriority = 3;
constexpr size_t kModelPathCapacity = 260;
constexpr uint32_t kModelKindTreeNode = 3;

// Holds the one manager; it is null before creation and after destruction, so users look it up and
// test it.
std::unique_ptr<ImfStreamingManager>& Manager() {
  static std::unique_ptr<ImfStreamingManager> manager;
  return manager;
}

ResolveObject* RequestOf(const UnitImfRecord& record) {
  return static_cast<ResolveObject*>(record.modelRequest.Get());
}

// Unlike ImfRecordModelState, this ignores the inactive flag and the resource's state: 0 means
// that nothing is loaded.
uint32_t LoadedKind(const UnitImfRecord& record) {
  return record.loadedModel != nullptr ? *record.loadedModel.Get() : 0;
}

// The manager is looked up when the load ends, so a load that outlives it is dropped. The user
// words are not read; the waiter list tells which records are meant.
void OnImfModelLoaded(void*, uintptr_t, uintptr_t, ResolveObject* request) {
  if (ImfStreamingManager* manager = FindImfStreamingManager()) manager->OnModelLoaded(request);
}

// Only x and y count: height never keeps or drops a model.
float FlatDistanceSquared(const Vector3& point, const UnitImfRecord& record) {
  // Words 12 and 13 are the x and y of the matrix's translation row.
  const float dx = point.x - record.matrix[12];
  const float dy = point.y - record.matrix[13];
  return dx * dx + dy * dy;
}

// Null records are skipped but keep their index, since the visitor uses it for the runtime's bit
// arrays.
template <class Visit>
void ForEachImfRecord(StreamUnit& unit, Visit visit) {
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr || contents->imfs == nullptr) return;
  for (uint32_t i = 0; i < contents->imfCount; ++i)
    if (UnitImfRecord* record = contents->imfs.Get()[i].Get()) visit(i, *record);
}

// The one callback a unit's unloading needs: the streamed models of its named records go.
class RadialImfStreamingCallback final : public StreamingCallback {
 public:
  explicit RadialImfStreamingCallback(ImfStreamingManager& owner) : owner_(owner) {}
  void OnUnitLoaded(StreamUnit&) override {}
  void OnUnitUnloading(StreamUnit& unit) override {
    const UnitRuntime* runtime = unit.runtime;
    if (runtime == nullptr) return;
    ForEachImfRecord(unit, [&](uint32_t i, UnitImfRecord& record) {
      if (UnitRuntime::TestBit(runtime->imfNamed, i)) owner_.ReleaseModel(record, unit);
    });
  }
  void OnResourcesLoaded(StreamGroupEntry&) override {}
  void OnResourcesReleased(StreamGroupEntry&) override {}

 private:
  ImfStreamingManager& owner_;
};

// Cell streaming of IMF models is the cell streaming's: this callback has nothing to do yet.
class CellImfStreamingCallback final : public StreamingCallback {
 public:
  void OnUnitLoaded(StreamUnit&) override {}
  void OnUnitUnloading(StreamUnit&) override {}
  void OnResourcesLoaded(StreamGroupEntry&) override {}
  void OnResourcesReleased(StreamGroupEntry&) override {}
};

}  // namespace

ImfStreamingManager::ImfStreamingManager(Mode mode) : mode_(mode) {
  waiters_.reserve(kWaiterCapacity);
  if (mode == kRadialStreaming)
    UseRadialCallback();
  else
    UseImfCallback();
}

// The callback has to be unregistered while it still exists; the member frees it right after this
// body.
ImfStreamingManager::~ImfStreamingManager() {
  if (callback_ != nullptr) UnregisterStreamingCallback(callback_.get());
}

void ImfStreamingManager::UseRadialCallback() {
  // A callback that exists is taken off the list first, so it is not registered twice.
  if (callback_ != nullptr)
    UnregisterStreamingCallback(callback_.get());
  else
    callback_ = std::make_unique<RadialImfStreamingCallback>(*this);
  RegisterStreamingCallback(callback_.get());
}

void ImfStreamingManager::UseImfCallback() {
  if (callback_ != nullptr)
    UnregisterStreamingCallback(callback_.get());
  else
    callback_ = std::make_unique<CellImfStreamingCallback>();
  RegisterStreamingCallback(callback_.get());
}

// The record must have no request yet, since its request word is overwritten; the callers here
// test that first.
void ImfStreamingManager::RequestModel(UnitImfRecord& record, StreamUnit& unit) {
  const char* name = record.modelFileName.Get();
  if (name == nullptr) return;
  char path[kModelPathCapacity];
  const int length = std::snprintf(path, sizeof path, "%s%s", GetResolveDataRoot(), name);
  // snprintf returns the full length even when it cuts the text. 259 characters fit with the
  // terminator; 260 do not, and a cut path would name another file.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    Log("[World] IMF model path too long for \"%s\"", name);
    return;
  }
  ResolveRequest request;
  request.path = path;
  request.callback = &OnImfModelLoaded;
  request.user1 = reinterpret_cast<uintptr_t>(&record);
  request.user2 = reinterpret_cast<uintptr_t>(&unit);
  request.priority = kModelRequestPriority;
  ResolveObject* object = ResolveLoad(request);
  // Stored before AddWaiter, which uses this word as the key of the waiter list.
  record.modelRequest = object;
  // A request that is already loaded gets its drawable at once and never enters the waiter lists.
  if (!IsResolveLoaded(object)) {
    AddWaiter(record, unit);
    return;
  }
  if (ImfRecordModelState(record) == kImfModelKindDrawable) CreateImfObjectDrawable(record, unit);
}

// Records whose loads gave the same request object share one list.
void ImfStreamingManager::AddWaiter(UnitImfRecord& record, StreamUnit& unit) {
  std::vector<Waiter>& list = waiters_[RequestOf(record)];
  if (list.empty()) list.reserve(kWaiterCapacity);
  list.push_back({&record, &unit});
}

// Finds the list through the record's request word, so it must run before that word is cleared.
void ImfStreamingManager::RemoveWaiter(UnitImfRecord& record) {
  auto found = waiters_.find(RequestOf(record));
  if (found == waiters_.end()) return;
  std::vector<Waiter>& list = found->second;
  for (Waiter& waiter : list) {
    if (waiter.record != &record) continue;
    // The last waiter fills the gap: removing A from A, B, C leaves C, B. Order is not kept, and
    // the loop has to stop because the list has changed under it.
    waiter = list.back();
    list.pop_back();
    break;
  }
  if (list.empty()) RemoveWaiters(found->first);
}

void ImfStreamingManager::RemoveWaiters(ResolveObject* request) { waiters_.erase(request); }

uint32_t ImfStreamingManager::WaiterCount(ResolveObject* request) const {
  auto found = waiters_.find(request);
  return found != waiters_.end() ? static_cast<uint32_t>(found->second.size()) : 0;
}

void ImfStreamingManager::OnModelLoaded(ResolveObject* request) {
  auto found = waiters_.find(request);
  if (found == waiters_.end()) return;
  // The list is moved out and its entry erased before any waiter is served, so work done in the
  // loop can add or remove waiters without disturbing it.
  const std::vector<Waiter> list = std::move(found->second);
  waiters_.erase(found);
  for (const Waiter& waiter : list) {
    UnitRuntime* runtime = waiter.unit->runtime;
    // The bit keeps a record that already has collision from being built again.
    if (runtime != nullptr && !UnitRuntime::TestBit(runtime->imfHasCollision, waiter.record->bitIndex))
      BuildImfCollision(*waiter.record, *waiter.unit, *runtime);
    if (ImfRecordModelState(*waiter.record) == kImfModelKindDrawable)
      CreateImfObjectDrawable(*waiter.record, *waiter.unit);
  }
}

// Does nothing without a request, so it may be called for a record that was never streamed in.
void ImfStreamingManager::ReleaseModel(UnitImfRecord& record, StreamUnit& unit) {
  ResolveObject* request = RequestOf(record);
  if (request == nullptr) return;
  if (IsResolveLoaded(request)) {
    if (LoadedKind(record) == kImfModelKindDrawable) {
      UnitRuntime* runtime = unit.runtime;
      if (runtime != nullptr && UnitRuntime::TestBit(runtime->imfHasCollision, record.bitIndex))
        ReleaseImfCollision(record, *runtime);
      ReleaseImfObjectDrawable(record, unit);
    }
  } else {
    // Still loading, so there is only the waiter to remove. Left in place, it would let the load
    // callback build a model for a record that had given it up.
    RemoveWaiter(record);
  }
  // The release works on a local copy of the pointer, so the record's word is cleared separately;
  // null is what allows a new request.
  ResolveRelease(&request);
  record.modelRequest = nullptr;
}

// Does two jobs after setting the part's tree link value: records with a condition on this part
// are queued for a model load, then the records that belong to the part are switched on or off.
void ImfStreamingManager::StreamUnitPart(StreamUnit& unit, int32_t part, bool activate) {
  SetTreeLinkValue(unit, static_cast<uint32_t>(part), activate ? 1u : 0u);
  UnitRuntime* runtime = unit.runtime;
  if (runtime == nullptr) return;
  ForEachImfRecord(unit, [&](uint32_t i, UnitImfRecord& record) {
    if (!UnitRuntime::TestBit(runtime->imfFlagged, i) || (record.flags & UnitImfRecord::kInactive) != 0) return;
    const uint32_t kind = LoadedKind(record);
    if (kind != kImfModelKindDrawable && kind != kModelKindTreeNode) return;
    const ImfCondition* conditions = record.conditions.Get();
    for (uint32_t c = 0; conditions != nullptr && c < record.word136; ++c) {
      // One matching condition is enough; stopping here queues the record once even if several
      // conditions name the part.
      if (conditions[c].condition != part) continue;
      GetUnitActivationManager().QueueImfModelLoad(record, unit);
      break;
    }
  });
  // Slots are one above parts, so part -1 uses slot 0 and part 3 slot 4. A part below -1 wraps to
  // a huge unsigned value and fails the range test.
  const uint32_t slot = static_cast<uint32_t>(part + 1);
  if (slot >= UnitRuntime::kPartSlots) return;
  const UnitRuntime::PartRange range = runtime->imfRange[slot];
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr || contents->imfs == nullptr) return;
  for (uint32_t i = range.first; i < range.first + range.count && i < contents->imfCount; ++i) {
    UnitImfRecord* record = contents->imfs.Get()[i].Get();
    // The range may include records of other parts, so each one's own slot is checked too.
    if (record == nullptr || i >= runtime->imfPart.Count() || runtime->imfPart[i] != slot) continue;
    if (!activate && UnitRuntime::TestBit(runtime->imfHasCollision, i)) ReleaseImfCollision(*record, *runtime);
    // Named records load or release their model with the part. The others of kind 2 keep their
    // drawable and only have its entity enabled or disabled.
    if (UnitRuntime::TestBit(runtime->imfNamed, i)) {
      if (activate && record->modelRequest == nullptr) RequestModel(*record, unit);
      if (!activate && record->modelRequest != nullptr) ReleaseModel(*record, unit);
    } else if (UnitRuntime::TestBit(runtime->imfKind2, i)) {
      if (IMFObjectDrawable* drawable = GetImfObjectDrawable(*record)) ImfSceneEntitiesSlot().Get().SetEnabled(drawable->Entity(), activate);
    }
  }
}

void CreateImfStreamingManager(ImfStreamingManager::Mode mode) {
  // The old manager goes first, so its callback is unregistered before the new one registers; the
  // assignment alone would build the new one while the old still lived.
  Manager().reset();
  Manager() = std::make_unique<ImfStreamingManager>(mode);
}

void DestroyImfStreamingManager() { Manager().reset(); }

ImfStreamingManager* FindImfStreamingManager() { return Manager().get(); }

bool IsDistanceActivatedUnit(const StreamUnit& unit) {
  const UnitSettings* settings = unit.unitData != nullptr ? unit.unitData->settings.Get() : nullptr;
  return settings != nullptr && (settings->flags & kUnitDistanceActivated) != 0;
}

// Requests models for named records that have neither a request nor a model, as soon as one focus
// point is near enough. Without focus points nothing is requested.
void StreamInNearImfModels(StreamUnit& unit) {
  ImfStreamingManager* manager = FindImfStreamingManager();
  const UnitRuntime* runtime = unit.runtime;
  if (manager == nullptr || runtime == nullptr) return;
  const StreamingFocusList& focus = GetStreamingFocusPoints();
  ForEachImfRecord(unit, [&](uint32_t i, UnitImfRecord& record) {
    if (!UnitRuntime::TestBit(runtime->imfNamed, i) || record.modelRequest != nullptr || record.loadedModel != nullptr)
      return;
    // Squared to match the squared distance. With a radius of 50 the limit is 2500: an offset of
    // (30, 30) gives 1800 and loads, while exactly 50 away does not.
    const float radius = record.streamingRadius * record.streamingRadius;
    for (uint32_t p = 0; p < focus.Count(); ++p) {
      if (FlatDistanceSquared(focus.Point(p).position, record) >= radius) continue;
      manager->RequestModel(record, unit);
      return;
    }
  });
}

// Releases only models that have arrived; a request still loading is left to finish. With no focus
// points, every such model goes.
void StreamOutFarImfModels(StreamUnit& unit) {
  ImfStreamingManager* manager = FindImfStreamingManager();
  const UnitRuntime* runtime = unit.runtime;
  if (manager == nullptr || runtime == nullptr) return;
  const StreamingFocusList& focus = GetStreamingFocusPoints();
  ForEachImfRecord(unit, [&](uint32_t i, UnitImfRecord& record) {
    if (!UnitRuntime::TestBit(runtime->imfNamed, i) || record.modelRequest == nullptr || record.loadedModel == nullptr)
      return;
    // The margin makes the release distance larger than the load distance, so a focus point moving
    // about on the edge does not load and release the same model over and over.
    const float keep = (record.streamingRadius + kImfReleaseMargin) * (record.streamingRadius + kImfReleaseMargin);
    for (uint32_t p = 0; p < focus.Count(); ++p)
      if (FlatDistanceSquared(focus.Point(p).position, record) < keep) return;
    manager->ReleaseModel(record, unit);
  });
}

void StreamOutFarImfModelsOfAllUnits() {
  StreamUnit* units = GetStreamUnits();
  // Only loaded units with the distance flag are visited; the models of other units are not
  // dropped by distance here.
  for (int i = 0; i < kStreamUnitSlots; ++i)
    if (units[i].GetState() == StreamUnit::kLoaded && IsDistanceActivatedUnit(units[i]))
      StreamOutFarImfModels(units[i]);
}

}  // namespace zyn
