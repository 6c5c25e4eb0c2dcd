#include "engine/collision/ObjectCollisionModels.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/Geom.h"
#include "engine/collision/GeomDesc.h"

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
    return count == 0 || (end_ - start) / count >= itemSize;
  }

 private:
  uintptr_t begin_;
  uintptr_t end_;
};

bool Fail(const char** reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return false;
}

bool ValidSegment(const CollisionSegmentRecord& segment, const SectionBounds& bounds, const void* section, size_t size,
                  uint32_t& total, const char** reason) {
  for (uint32_t k = 0; k < kSegmentPrimKindCount; ++k) {
    const uint32_t count = segment.counts[k];
    if (count == 0) continue;
    const uint8_t* records = segment.records[k].Get();
    const uint32_t recordSize = SegmentPrimRecordSize(kSegmentPrimKinds[k]);
    if (records == nullptr || !bounds.Holds(records, recordSize, count)) {
      return Fail(reason, "primitive records outside the section");
    }
    total += count;
    if (total > kMaxComponentPrims) return Fail(reason, "too many primitives");
    if (kSegmentPrimKinds[k] != kPrimConvex) continue;
    for (uint32_t i = 0; i < count; ++i) {
      const GeomDesc* root = ConvexRecordDesc(records + i * recordSize);
      if (root == nullptr) return Fail(reason, "convex primitive without a description");
      if (!ValidateGeomDesc(root, section, size, reason)) return false;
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
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    const CollisionModelRecord& model = modelRecords[m];
    if (model.segmentCount > kMaxCollisionSegments) return Fail(reason, "too many segments");
    const CollisionSegmentRecord* segments = model.segments.Get();
    if (model.segmentCount != 0 &&
        (segments == nullptr || !bounds.Holds(segments, sizeof(CollisionSegmentRecord), model.segmentCount))) {
      return Fail(reason, "segments outside the section");
    }
    for (uint32_t s = 0; s < model.segmentCount; ++s) {
      if (!ValidSegment(segments[s], bounds, section, size, total, reason)) return false;
    }
  }
  return true;
}

void ReleaseConvexGeometries(const ObjectCollisionModels& models) {
  for (uint32_t m = 0; m < models.modelCount; ++m) {
    const CollisionModelRecord& model = models.models.Get()[m];
    for (uint32_t s = 0; s < model.segmentCount; ++s) {
      const CollisionSegmentRecord& segment = model.segments.Get()[s];
      for (uint32_t k = 0; k < kSegmentPrimKindCount; ++k) {
        if (kSegmentPrimKinds[k] != kPrimConvex) continue;
        for (uint32_t i = 0; i < segment.counts[k]; ++i) {
          uint8_t* record = segment.records[k].Get() + i * kConvexRecordSize;
          delete ConvexRecordGeom(record);
          SetConvexRecordGeom(record, nullptr);
        }
      }
    }
  }
}

}  // namespace zyn
