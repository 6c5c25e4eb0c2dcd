#pragma once
// Segment casts into the host's world, the middleware having no collision world of its
// own: at once through the collider the host installs, or deferred, as records the host
// collects in batches once a frame, casts and answers in the order it got them.
//
//   bfx::ProbeRecord* probe = bfx::RequestProbe(space, start, end, extra, filter, tag);
//   ... host: n = bfx::GetPendingProbes(entries, 16); cast them; bfx::SubmitProbeResults(entries, n);
//   if (probe->done) { use(probe->hit, probe->resultPoint); bfx::ReleaseProbe(probe); }

#include <cstdint>

#include "bfx/runtime/containers/BlockPool.h"
#include "bfx/runtime/containers/PooledList.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;

/// The host's segment cast.
class Collider {
 public:
  virtual ~Collider() = default;
  /// Casts the world segment from `start` to `*end`; on a hit writes the hit point into `*end`.
  virtual bool CastRay(uint32_t context, const Vec3& start, Vec3* end) = 0;
};

/// One deferred probe, in its space's coordinates.
struct ProbeRecord {
  ResourceHandle space;
  Vec3 start;
  Vec3 end;
  Vec3 extra;            // the requester's; not sent to the host
  uint32_t firstWord;    // passed to the host unchanged (the requester's filter and tag)
  uint32_t secondWord;
  bool done;
  bool hit;
  Vec3 resultPoint;      // starts at the end
  int32_t id;
  PooledList<ProbeRecord*>::Node* node;  // the pending list's sentinel when not pending
};

/// A probe as the host sees it, in world coordinates.
struct ProbeBatchEntry {
  uint32_t firstWord;
  uint32_t secondWord;
  Vec3 start;
  Vec3 end;
  bool hit;
  Vec3 resultPoint;
  int32_t id;
};

class ProbeService : public MemoryObject {
 public:
  ProbeService();
  ~ProbeService();
  ProbeService(const ProbeService&) = delete;
  ProbeService& operator=(const ProbeService&) = delete;

  Collider* collider = nullptr;
  bool deferred = false;
  BlockPool records;
  PooledList<ProbeRecord*> pending;  // oldest first
  int32_t nextId = 0;
};

void SetCollider(Collider* collider);
void SetProbesDeferred(bool deferred);
bool ProbesDeferred();
/// Casts the space segment through the collider at once; on a hit `*end` becomes the hit
/// point. No collider: no hit.
bool CastProbeNow(Space& space, uint32_t context, const Vec3& start, Vec3* end);
/// Queues a deferred probe with the next id.
ProbeRecord* RequestProbe(Space& space, const Vec3& start, const Vec3& end, const Vec3& extra, uint32_t firstWord,
                          uint32_t secondWord);
/// Ends a probe, pending (it is then never answered) or done; null is ignored.
void ReleaseProbe(ProbeRecord* record);
/// Fills up to `max` entries from the oldest pending probes (which stay pending); the count.
int32_t GetPendingProbes(ProbeBatchEntry* entries, int32_t max);
/// Answers the pending probes in order: an entry whose id is not the oldest pending one's
/// is dropped.
void SubmitProbeResults(const ProbeBatchEntry* entries, int32_t count);

}  // namespace bfx
