/*
 * Checks an object's loaded collision data, then builds and later deletes the geometries its
 * kind-13 records point to. Validation walks models, segments and records, bounds-checking each
 * array before reading it and gathering byte ranges for one overlap test at the end. Building and
 * releasing walk the same records without checks, so validation has to come first. A list of
 * object addresses, shared by all three, makes a second build do nothing and tells validation that
 * filled geometry words are expected.
 */
#include "engine/collision/ObjectCollisionModels.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/GeomDesc.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

constexpr uintptr_t kWordAlignment = 4;

class SectionBounds {
 public:
  SectionBounds(const void* section, size_t size)
      : begin_(reinterpret_cast<uintptr_t>(section)), end_(begin_ + size) {}
  /// `count` items of `itemSize` bytes at `at` lie inside, word-aligned.
  bool Holds(const void* at, size_t itemSize, size_t count) const {
    const auto start = reinterpret_cast<uintptr_t>(at);
    if (start < begin_ || start > end_ || start % kWordAlignment != 0) return false;
    // Dividing the room left avoids a product that could overflow. With 100 bytes left, three
    // 36-byte items give 100 / 3 = 33, which is under 36, so they are refused. A count of 0 passes
    // even at the very end of the section.
    return count == 0 || (end_ - start) / count >= itemSize;
  }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

/// The objects whose kind-13 records hold geometries built here (main thread only).
const ObjectCollisionModels* g_builtObjects[kMaxConvexObjects] = {};
uint32_t g_builtCount = 0;

// Objects are told apart by address, so a listed object must stay in place until it is released.
int32_t BuiltIndex(const ObjectCollisionModels& models) {
  for (uint32_t i = 0; i < g_builtCount; ++i) {
    if (g_builtObjects[i] == &models) return static_cast<int32_t>(i);
  }
  return -1;
}

/// Calls visit(record) for every kind-13 record of the object.
template <typename Visit>
void ForEachConvexRecord(const ObjectCollisionModels& models, Visit visit) {
  // Follows pointers and counts unchecked, so the models must have been validated. Segments
  // flagged kLeftOut are visited too.
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    const CollisionModelRecord& model = models.models.Get()[m];
    for (uint32_t s = 0; s < model.segmentCount; ++s) {
      const CollisionSegmentRecord& segment = model.segments.Get()[s];
      for (uint32_t k = 0; k < kSegmentPrimKindCount; ++k) {
        if (kSegmentPrimKinds[k] != kPrimConvex) continue;
        for (uint32_t i = 0; i < segment.counts[k]; ++i) visit(segment.records[k].Get() + i * kConvexRecordSize);
      }
    }
  }
}

/// The byte ranges of an object's loaded structures. Building writes into the convex records
/// and their description trees, so nothing may overlap anything else (a tree shared whole by
/// several records is built alike each time and counts once).
class LayoutRanges {
 public:
  void Add(const void* at, size_t bytes) {
    if (bytes == 0) return;
    const auto start = reinterpret_cast<uintptr_t>(at);
    ranges_.push_back({start, start + bytes});
  }
  /// The records of a validated description tree.
  void AddTree(const GeomDesc* desc) {
    if (desc == nullptr) return;
    Add(desc, sizeof(GeomDesc));
    if (desc->kind == kGeomDescSweep || desc->kind == kGeomDescWrap) {
      AddTree(desc->firstChild.Get());
      AddTree(desc->secondChild.Get());
    }
  }
  bool Disjoint() {
    // Sorting by start lets a comparison of neighbours find any overlap, and exact duplicates are
    // dropped first so a shared tree does not clash with itself. Ranges 100-140 and 140-180 pass,
    // since the end is exclusive; 100-140 and 136-150 fail.
    std::sort(ranges_.begin(), ranges_.end());
    ranges_.erase(std::unique(ranges_.begin(), ranges_.end()), ranges_.end());
    for (size_t i = 1; i < ranges_.size(); ++i) {
      if (ranges_[i].first < ranges_[i - 1].second) return false;
    }
    return true;
  }

 private:
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges_;
};

bool Fail(const char** reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return false;
}

bool ValidSegment(const CollisionSegmentRecord& segment, const SectionBounds& bounds, const void* section, size_t size,
                  bool built, uint32_t& total, LayoutRanges& ranges, const char** reason) {
  for (uint32_t k = 0; k < kSegmentPrimKindCount; ++k) {
    const uint32_t count = segment.counts[k];
    if (count == 0) continue;
    const uint8_t* records = segment.records[k].Get();
    const uint32_t recordSize = SegmentPrimRecordSize(kSegmentPrimKinds[k]);
    if (records == nullptr || !bounds.Holds(records, recordSize, count)) {
      return Fail(reason, "primitive records outside the section");
    }
    total += count;
    // The total runs across all models and segments of the object. Testing it after each addition
    // keeps it from wrapping, as one 16-bit count adds at most 65535 to a total of at most 4096.
    if (total > kMaxComponentPrims) return Fail(reason, "too many primitives");
    ranges.Add(records, static_cast<size_t>(recordSize) * count);
    if (kSegmentPrimKinds[k] != kPrimConvex) continue;
    for (uint32_t i = 0; i < count; ++i) {
      const GeomDesc* root = ConvexRecordDesc(records + i * recordSize);
      if (root == nullptr) return Fail(reason, "convex primitive without a description");
      // ReleaseConvexGeometries deletes whatever the word points to, so a nonzero word is accepted
      // only once the object is listed as built.
      if (!built && ConvexRecordGeom(records + i * recordSize) != nullptr) {
        return Fail(reason, "convex primitive with a geometry word");
      }
      // Must come before AddTree, which follows the child pointers without checking them.
      if (!ValidateGeomDesc(root, section, size, reason)) return false;
      ranges.AddTree(root);
    }
  }
  return true;
}

}  // namespace

uint32_t SegmentPrimRecordSize(uint8_t kind) {
  switch (kind) {
    case kPrimSphere:
      return kSphereRecordSize;
    case kPrimBox:
      return kBoxRecordSize;
    case kPrimMarker:
      return kMarkerRecordSize;
    case kPrimCapsule:
      return kCapsuleRecordSize;
    case kPrimConvex:
      return kConvexRecordSize;
    default:
      return 0;
  }
}

bool ValidateObjectCollisionModels(const ObjectCollisionModels& models, const void* section, size_t size,
                                   const char** reason) {
  const SectionBounds bounds(section, size);
  if (models.modelCount > kMaxCollisionModels) return Fail(reason, "too many models");
  const CollisionModelRecord* modelRecords = models.models.Get();
  if (models.modelCount != 0 && (modelRecords == nullptr ||
                                 !bounds.Holds(modelRecords, sizeof(CollisionModelRecord), models.modelCount))) {
    return Fail(reason, "models outside the section");
  }
  uint32_t total = 0;
  const bool built = BuiltIndex(models) >= 0;
  LayoutRanges ranges;
  // The header counts as a range too, so no record that building writes to can lie over the counts
  // and pointers being walked.
  ranges.Add(&models, sizeof models);
  ranges.Add(modelRecords, models.modelCount * sizeof(CollisionModelRecord));
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    const CollisionModelRecord& model = modelRecords[m];
    if (model.segmentCount > kMaxCollisionSegments) return Fail(reason, "too many segments");
    const CollisionSegmentRecord* segments = model.segments.Get();
    if (model.segmentCount != 0 &&
        (segments == nullptr || !bounds.Holds(segments, sizeof(CollisionSegmentRecord), model.segmentCount))) {
      return Fail(reason, "segments outside the section");
    }
    ranges.Add(segments, model.segmentCount * sizeof(CollisionSegmentRecord));
    for (uint32_t s = 0; s < model.segmentCount; ++s) {
      if (!ValidSegment(segments[s], bounds, section, size, built, total, ranges, reason)) return false;
    }
  }
  if (!ranges.Disjoint()) return Fail(reason, "collision structures overlap");
  return true;
}

bool BuildConvexGeometries(const ObjectCollisionModels& models) {
  if (BuiltIndex(models) >= 0) return true;
  if (g_builtCount == kMaxConvexObjects) {
    Log("collide: more than %u objects with convex primitives\n", kMaxConvexObjects);
    return false;
  }
  g_builtObjects[g_builtCount++] = &models;
  ForEachConvexRecord(models, [](uint8_t* record) {
    // Above the limit the unique_ptr frees the geometry and the word stays as it was, so a true
    // result means the object is listed, not that each record has a geometry.
    std::unique_ptr<Geom> geometry = BuildGeom(ConvexRecordDesc(record));
    // The record's word holds only a low address (the program's heaps are all low; a tool
    // built on the runtime's heap keeps no geometry rather than a broken word).
    if (reinterpret_cast<uintptr_t>(geometry.get()) <= kPtr32Limit) SetConvexRecordGeom(record, geometry.release());
  });
  return true;
}

void ReleaseConvexGeometries(const ObjectCollisionModels& models) {
  const int32_t index = BuiltIndex(models);
  if (index < 0) return;
  // Reads the records again to find the geometries, so it has to run while the object data is
  // still loaded and unchanged.
  ForEachConvexRecord(models, [](uint8_t* record) {
    delete ConvexRecordGeom(record);
    SetConvexRecordGeom(record, nullptr);
  });
  // The last entry fills the gap, as order does not matter to BuiltIndex: releasing index 0 of 3
  // moves entry 2 to 0 and leaves 2.
  g_builtObjects[index] = g_builtObjects[--g_builtCount];
}

}  // namespace zyn
