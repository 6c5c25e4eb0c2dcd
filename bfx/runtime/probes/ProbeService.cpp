/*
 * Holds segment probes between request and answer, converting them from space to world coordinates
 * on the way to the host and back on return. A requested record joins the tail of the pending
 * list, is copied out in batches while staying listed, and leaves the list when its answer arrives
 * or it is released. The functions share the context's single ProbeService.
 */
#include "bfx/runtime/probes/ProbeService.h"

#include <new>

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

ProbeService& Probes() { return *g_system->probes; }

Space& SpaceOf(const ProbeRecord& record) { return *static_cast<Space*>(record.space.Resolve()); }

}  // namespace

ProbeService::ProbeService() : records(sizeof(ProbeRecord), kCategorySystem) {}

// Each release unlinks the head, which ends the loop. ReleaseProbe finds the service through
// g_system, so that pointer must still lead here.
ProbeService::~ProbeService() {
  while (!pending.IsEmpty()) ReleaseProbe(pending.Head()->value);
}

void SetCollider(Collider* collider) {
  const MiddlewareLock lock;
  Probes().collider = collider;
}

void SetProbesDeferred(bool deferred) {
  const MiddlewareLock lock;
  Probes().deferred = deferred;
}

bool ProbesDeferred() { return Probes().deferred; }

// The end point goes to world and back even on a miss, so rounding can change it slightly.
bool CastProbeNow(Space& space, uint32_t context, const Vec3& start, Vec3* end) {
  const MiddlewareLock lock;
  const Vec3 worldStart = space.LocalToWorld(start);
  Vec3 worldEnd = space.LocalToWorld(*end);
  const bool hit = Probes().collider != nullptr && Probes().collider->CastRay(context, worldStart, &worldEnd);
  *end = space.WorldToLocal(worldEnd);
  return hit;
}

ProbeRecord* RequestProbe(Space& space, const Vec3& start, const Vec3& end, const Vec3& extra, uint32_t firstWord,
                          uint32_t secondWord) {
  const MiddlewareLock lock;
  ProbeService& probes = Probes();
  ProbeRecord* record = new (probes.records.Take())
      ProbeRecord{ResourceHandle::To(&space), start, end, extra, firstWord, secondWord, false, false, end,
                  probes.nextId++, nullptr};
  // Inserting before the sentinel appends, which keeps the list in id order with the oldest at the
  // head.
  record->node = probes.pending.InsertBefore(probes.pending.Sentinel(), record);
  return record;
}

void ReleaseProbe(ProbeRecord* record) {
  if (record == nullptr) return;
  const MiddlewareLock lock;
  ProbeService& probes = Probes();
  // An answered record's node is the sentinel, which must stay linked.
  if (record->node != probes.pending.Sentinel()) probes.pending.Unlink(record->node);
  record->~ProbeRecord();
  probes.records.GiveBack(record);
}

int32_t GetPendingProbes(ProbeBatchEntry* entries, int32_t max) {
  if (entries == nullptr || max <= 0) return 0;
  const MiddlewareLock lock;
  const PooledList<ProbeRecord*>& pending = Probes().pending;
  int32_t count = 0;
  // Entries start as misses ending at the segment's end, so one the host leaves untouched reads as
  // a miss.
  for (auto* node = pending.Head(); node != pending.Sentinel() && count < max; node = node->next) {
    const ProbeRecord& record = *node->value;
    const Space& space = SpaceOf(record);
    const Vec3 end = space.LocalToWorld(record.end);
    entries[count++] = {record.firstWord, record.secondWord, space.LocalToWorld(record.start), end, false, end,
                        record.id};
  }
  return count;
}

void SubmitProbeResults(const ProbeBatchEntry* entries, int32_t count) {
  const MiddlewareLock lock;
  PooledList<ProbeRecord*>& pending = Probes().pending;
  // With 4, 5 and 6 pending, answers 4 and 6 settle only 4: by then 5 is the head, so 6 is
  // dropped, and both 5 and 6 remain pending.
  for (int32_t i = 0; i < count && !pending.IsEmpty(); ++i) {
    ProbeRecord& record = *pending.Head()->value;
    if (record.id != entries[i].id) continue;
    record.done = true;
    record.hit = entries[i].hit;
    record.resultPoint = SpaceOf(record).WorldToLocal(entries[i].resultPoint);
    pending.Unlink(record.node);
    record.node = pending.Sentinel();
  }
}

}  // namespace bfx
