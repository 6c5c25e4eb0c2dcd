/*
 * Checks a tree of shape records held in a block of memory and builds the matching tree of Geom
 * objects. The check walks from the root and stops at the first broken rule, while the build
 * recurses through sweeps and wraps and hands each parent ownership of its children. Building
 * repeats none of the checks on bounds, depth or repeated records, so a tree has to pass
 * validation first.
 */
#include "engine/collision/geometry/GeomDesc.h"

#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Euler.h"

namespace zyn {
namespace {

Vector3 Read3(const float (&values)[3]) { return {values[0], values[1], values[2], 0.0f}; }

Quaternion EulerOrientation(const float (&angles)[3]) {
  const Euler euler{angles[0], angles[1], angles[2], kEulerOrderDefault};
  Quaternion q;
  q.FromEuler(euler);
  return q;
}

struct DescWalk {
  uintptr_t begin;
  uintptr_t end;
  const GeomDesc* seen[kMaxGeomDescNodes];
  int seenCount = 0;
  const char* reason = nullptr;

  bool Fail(const char* why) {
    reason = why;
    return false;
  }

  bool Check(const GeomDesc* desc, int depth) {
    if (desc == nullptr) return Fail("a sweep or wrap lacks a child");
    if (depth > kMaxGeomDescDepth) return Fail("the tree is deeper than 32 records");
    const uintptr_t at = reinterpret_cast<uintptr_t>(desc);
    // Comes before any field is read. Testing at > end first keeps end - at from wrapping round,
    // and the whole record must fit, not just its start.
    if (at < begin || at > end || end - at < sizeof(GeomDesc)) return Fail("a record lies outside its section");
    if (at % alignof(GeomDesc) != 0) return Fail("a record is not on a 4-byte boundary");
    // Stops cycles, and also refuses a child shared by two parents.
    for (int i = 0; i < seenCount; ++i) {
      if (seen[i] == desc) return Fail("a record is reached twice");
    }
    if (seenCount == kMaxGeomDescNodes) return Fail("the tree holds more than 256 records");
    seen[seenCount++] = desc;
    if (desc->kind < kGeomDescSphere || desc->kind > kGeomDescTriangle) return Fail("a record has an unknown kind");
    if (desc->kind != kGeomDescSweep && desc->kind != kGeomDescWrap) return true;
    // The second child is skipped once the first fails, so reason keeps the first failure.
    return Check(desc->firstChild.Get(), depth + 1) && Check(desc->secondChild.Get(), depth + 1);
  }
};

std::unique_ptr<Geom> BuildComposite(GeomDesc* desc) {
  std::unique_ptr<Geom> first = desc->firstChild.Get() ? BuildGeom(desc->firstChild.Get()) : nullptr;
  std::unique_ptr<Geom> second = desc->secondChild.Get() ? BuildGeom(desc->secondChild.Get()) : nullptr;
  // One child that is absent or cannot be built drops the whole composite; the other is freed on
  // return.
  if (!first || !second) return nullptr;
  std::unique_ptr<Geom> shape;
  if (desc->kind == kGeomDescSweep) {
    shape = std::make_unique<GeomSweep>(std::move(first), std::move(second));
  } else {
    shape = std::make_unique<GeomWrap>(std::move(first), std::move(second));
  }
  shape->position = Read3(desc->position);
  shape->orientation = EulerOrientation(desc->parameters1);
  return shape;
}

}  // namespace

bool ValidateGeomDesc(const GeomDesc* root, const void* section, size_t size, const char** reason) {
  auto walk = std::make_unique<DescWalk>();
  walk->begin = reinterpret_cast<uintptr_t>(section);
  walk->end = walk->begin + size;
  const bool valid = walk->Check(root, 1);
  if (reason != nullptr) *reason = walk->reason;
  return valid;
}

std::unique_ptr<Geom> BuildGeom(GeomDesc* desc) {
  // Writes into the record itself, so the section must be writable and two threads must not build
  // the same tree at once.
  desc->parameters = desc->position;
  const Vector3 position = Read3(desc->position);
  switch (desc->kind) {
    case kGeomDescSphere:
      return std::make_unique<GeomSphere>(position, desc->parameters1[0]);
    case kGeomDescBox: {
      auto box = std::make_unique<GeomBox>(Read3(desc->parameters2));
      box->position = position;
      box->orientation = EulerOrientation(desc->parameters1);
      return box;
    }
    case kGeomDescRect: {
      auto rect = std::make_unique<GeomRect>(vec::Make(desc->parameters2[0], desc->parameters2[1], 0.0f));
      rect->position = position;
      rect->orientation = EulerOrientation(desc->parameters1);
      return rect;
    }
    case kGeomDescDisc: {
      // Only the normal is passed on, so any spin about it is lost, which a disc does not show.
      const Vector3 normal = QuaternionRotate(EulerOrientation(desc->parameters1), vec::Make(0, 0, 1));
      return std::make_unique<GeomDisc>(position, normal, desc->parameters2[0]);
    }
    case kGeomDescPoint:
      return std::make_unique<GeomPoint>(position);
    case kGeomDescSweep:
    case kGeomDescWrap:
      return BuildComposite(desc);
    case kGeomDescSegment:
      // Here parameters1 holds an offset, not angles. Position is added into the ends and the
      // shape's own position stays zero: (1, 0, 0) with offset (0, 2, 0) gives an end at (1, 2,
      // 0).
      return std::make_unique<GeomSegment>(vec::Add(position, Read3(desc->parameters1)),
                                           vec::Add(position, Read3(desc->parameters2)));
    case kGeomDescTriangle:
      return std::make_unique<GeomTriangle>(vec::Add(position, Read3(desc->parameters1)),
                                            vec::Add(position, Read3(desc->parameters2)),
                                            vec::Add(position, Read3(desc->parameters3)));
    default:
      return nullptr;
  }
}

}  // namespace zyn
