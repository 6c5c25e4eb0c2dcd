// The world's contact cache: each step's contact impulses remembered by shape pair and
// position, and handed to the next step's matching points as warm starts.
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

// Makes the shape's remembered contacts unfindable by ageing their stamps; no entry or point is
// freed. A contact between two shapes is entered in both rows, so the partner's row is aged too,
// or a lookup that starts from the partner would still find it.
void PhysicsWorld::ForgetCachedContacts(PhysicsShape* shape) {
  const uint32_t entries = static_cast<uint32_t>(settings_.cacheEntriesPerShape > 0 ? settings_.cacheEntriesPerShape : 0);
  if (cacheRows_ == nullptr || entries == 0) return;
  // Lookups accept only entries stamped with cacheFrame_, so one frame behind is enough to hide an
  // entry.
  const uint32_t stale = cacheFrame_ - 1;
  ContactCacheEntry* row = CacheRow(shape);
  for (uint32_t e = 0; e < entries; ++e) {
    if (PhysicsShape* partner = row[e].partner) {
      ContactCacheEntry* other = CacheRow(partner);
      for (uint32_t k = 0; k < entries; ++k) {
        if (other[k].partner == shape) other[k].stamp = stale;
      }
    }
    row[e].stamp = stale;
  }
}

// Returns the row's slot for this partner, or claims the first one not yet stamped this frame.
// Rows fill from the front, so reaching an unstamped slot means the partner has none yet. The
// claimed slot is left unstamped: the caller stamps it once the point is stored.
ContactCacheEntry* PhysicsWorld::FindCacheSlot(PhysicsShape* rowShape, PhysicsShape* partner) {
  const uint32_t entries = static_cast<uint32_t>(settings_.cacheEntriesPerShape);
  ContactCacheEntry* row = CacheRow(rowShape);
  for (uint32_t e = 0; e < entries; ++e) {
    ContactCacheEntry& entry = row[e];
    if (entry.stamp != cacheFrame_) {
      entry.partner = partner;
      entry.points = nullptr;
      return &entry;
    }
    if (entry.partner == partner) return &entry;
  }
  return nullptr;  // row full: the point starts cold next step
}

// Starts a new cache frame, which outdates every entry at once, then refills the rows from the
// current manifolds. FindCachedContacts reads this frame's entries until the next call here.
void PhysicsWorld::UpdateContactCache() {
  if (cacheRows_ == nullptr || settings_.cacheEntriesPerShape <= 0) return;
  const uint32_t entries = static_cast<uint32_t>(settings_.cacheEntriesPerShape);
  // When the counter wraps to 0 it restarts at 1 and all stamps are cleared to 0, so that entries
  // from long ago can't pass for current ones.
  if (++cacheFrame_ == 0) {
    cacheFrame_ = 1;
    const uint32_t total = static_cast<uint32_t>(settings_.shapeCapacity > 0 ? settings_.shapeCapacity : 0) * entries;
    for (uint32_t i = 0; i < total; ++i) cacheRows_[i].stamp = 0;
  }
  cachePointCount_ = 0;
  for (uint32_t c = 0; c < contactCount_; ++c) {
    const ContactManifold& manifold = contacts_[c];
    const uint32_t n = manifold.PointCount();
    if (n == 0) continue;
    Vector3 t1, t2;
    ManifoldTangents(manifold.normal, &t1, &t2);
    const bool sliding = (manifold.flags & ContactManifold::kSliding) != 0;
    const bool friction = manifold.frictionBound > 0.0f && !sliding;
    // The friction impulses lie behind the n normal ones: with 4 points, indices 0 to 3 are normal
    // and 4 and 5 belong to t1 and t2. A sliding contact keeps only its normal part.
    const float f1 = friction ? manifold.cachedImpulses[n] : 0.0f;
    const float f2 = friction ? manifold.cachedImpulses[n + 1] : 0.0f;
    for (uint32_t k = 0; k < n; ++k) {
      PhysicsShape* first = manifold.shapesA[k];
      PhysicsShape* second = manifold.shapesB[k];
      ContactCacheEntry* entryA = nullptr;
      ContactCacheEntry* entryB = nullptr;
      if (first != nullptr && second != nullptr) {
        entryA = FindCacheSlot(first, second);
        entryB = FindCacheSlot(second, first);
        // If only one row has room the point is dropped, and the slot claimed in the other row
        // stays unstamped and can be claimed again.
        if (entryA == nullptr || entryB == nullptr) continue;
      } else if (first != nullptr || second != nullptr) {
        // A contact with one shape is filed in that shape's row under a null partner.
        entryA = FindCacheSlot(first != nullptr ? first : second, nullptr);
        if (entryA == nullptr) continue;
      } else {
        continue;
      }
      CachedContactPoint& point = cachePoints_[cachePointCount_++];
      point.position = phys::Vec(manifold.points[k].x, manifold.points[k].y, manifold.points[k].z);
      point.impulse = phys::Add(phys::Scale(manifold.normal, manifold.cachedImpulses[k]),
                                phys::Add(phys::Scale(t1, f1), phys::Scale(t2, f2)));
      point.secondShape = second;
      point.used = 0;
      point.next = entryA->points;
      entryA->points = &point;
      entryA->stamp = cacheFrame_;
      if (entryB != nullptr) {
        // Both rows share one list, so whichever shape a lookup starts from sees the same points
        // and the same used marks.
        entryB->points = &point;
        entryB->stamp = cacheFrame_;
      }
    }
  }
}

// Gives each new point the impulse of the nearest unused cached point, or zero if none is near
// enough. The row and partner come from points[0] alone, so all the points passed in must belong
// to the same shape pair.
void PhysicsWorld::FindCachedContacts(ContactPoint* points, uint32_t count) {
  auto coldStart = [&] {
    for (uint32_t k = 0; k < count; ++k) points[k].warmStart = phys::Vec(0, 0, 0);
  };
  if (count == 0) return;
  if (cacheRows_ == nullptr || settings_.cacheEntriesPerShape <= 0) {
    coldStart();
    return;
  }
  const uint32_t entries = static_cast<uint32_t>(settings_.cacheEntriesPerShape);
  PhysicsShape* first = points[0].shape1;
  PhysicsShape* second = points[0].shape2;
  PhysicsShape* rowShape = first != nullptr ? first : second;
  PhysicsShape* partner = first != nullptr ? second : nullptr;
  ContactCacheEntry* found = nullptr;
  if (rowShape != nullptr) {
    ContactCacheEntry* row = CacheRow(rowShape);
    for (uint32_t e = 0; e < entries && found == nullptr; ++e) {
      if (row[e].stamp == cacheFrame_ && row[e].partner == partner) found = &row[e];
    }
  }
  if (found == nullptr) {
    coldStart();
    return;
  }
  // Distances are compared squared, and a match must be strictly nearer: with a match distance of
  // 0.1 the limit is 0.01, so a point 0.05 away (0.0025) matches and one 0.2 away (0.04) does not.
  const float limit = cacheMatchDistance * cacheMatchDistance;
  for (uint32_t k = 0; k < count; ++k) {
    CachedContactPoint* best = nullptr;
    float bestDistance = limit;
    for (CachedContactPoint* cached = found->points; cached != nullptr; cached = cached->next) {
      if (cached->used != 0) continue;
      const Vector3 d = phys::Sub(cached->position, points[k].position);
      const float distance = d.LengthSquared();
      if (distance < bestDistance) {
        bestDistance = distance;
        best = cached;
      }
    }
    if (best == nullptr) {
      points[k].warmStart = phys::Vec(0, 0, 0);
      continue;
    }
    // The impulse was stored for the manifold's order of shapes. If the pair now comes as (B, A)
    // instead of (A, B), secondShape is B while shape2 is A, so the impulse is negated.
    points[k].warmStart = best->secondShape == points[k].shape2 ? best->impulse : phys::Neg(best->impulse);
    // A cached impulse is handed out once; otherwise two nearby points would both start with it.
    best->used = 1;
  }
}

}  // namespace zyn
