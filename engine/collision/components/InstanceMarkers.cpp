/*
 * Resolves markers and segments of an instance to matrices and finds its other primitives. The
 * public lookups by id or key share FindMarker, which gets the segment matrices, walks the
 * variants in SearchOrder and lets FindInVariant try the numbered world markers, marker primitives
 * and run-time records of each. A marker bound to a segment is placed by combining its local
 * matrix with that segment's. The lookups by group or kind and the counting methods read the
 * current variant alone. Nothing is cached, so a result holds for the matrices and tables present
 * at the call.
 */
#include "engine/collision/components/InstanceMarkers.h"

#include <cmath>
#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Simd.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// Byte offsets into a marker record: three position floats fill bytes 8 to 19, and the three
// angles follow at 20.
constexpr uint32_t kMarkerPositionOffset = 8;
constexpr uint32_t kMarkerRotationOffset = 20;
/// A box's full extents open its record; a capsule keeps its radius and length as 16-bit values.
constexpr uint32_t kBoxSizeOffset = 0;
constexpr uint32_t kCapsuleRadiusOffset = 38;
constexpr uint32_t kCapsuleLengthOffset = 40;
/// |cos| above which an axis runs along a direction.
constexpr float kAlongCosine = 0.707f;

enum Classification : int32_t { kUnclassified = 0, kFirstClass = 1, kSecondClass = 2 };

// Copying the bytes avoids reading the record through a pointer of another type, and puts no
// alignment demand on the offset.
template <typename T>
T ReadAt(const uint8_t* data, uint32_t offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

void ReadFloats(const uint8_t* data, uint32_t offset, float (&out)[3]) { std::memcpy(out, data + offset, sizeof out); }

/// Variants in search order: the current first, variant 0 in its place, the rest in order.
class VariantOrder {
 public:
  // A current variant at or past the count falls back to 0, so that index 0 names an existing set
  // whenever there is one.
  VariantOrder(uint32_t current, uint32_t count) : current_(current < count ? current : 0), count_(count) {}
  uint32_t Count() const { return count_; }
  // Swaps variant 0 with the current one, so no variant is visited twice: current 2 of 4 gives 2,
  // 1, 0, 3.
  uint32_t operator[](uint32_t i) const { return i == 0 ? current_ : i == current_ ? 0 : i; }

 private:
  uint32_t current_;
  uint32_t count_;
};

VariantOrder SearchOrder(Instance& instance, const CollideComponent& collide) {
  return {GetCollideInstanceParts().CurrentCollisionModel(instance), collide.CollisionSetCount()};
}

// A null instance gives a translation of zero, so the output is written in this case too.
void Fallback(Instance* instance, Matrix* out) {
  out->BuildTranslation(instance != nullptr ? instance->position : Vector3{});
}

void Translation(Matrix* out, const float (&position)[3]) {
  out->BuildTranslation({position[0], position[1], position[2], 0});
}

/// The local matrix followed by the segment's; false for a segment out of range.
bool AtSegment(Matrix* out, const Matrix& local, const SegmentMatrices& matrices, uint32_t segment) {
  if (segment >= matrices.segmentCount) return false;
  MatrixMultiply(out, matrices.Segment(segment), local);
  return true;
}

bool MarkerPrimMatrix(const CollisionPrimRef& marker, const SegmentMatrices& matrices, Matrix* out) {
  float position[3];
  float rotation[3];
  ReadFloats(marker.data.Get(), kMarkerPositionOffset, position);
  ReadFloats(marker.data.Get(), kMarkerRotationOffset, rotation);
  Matrix local;
  LocalMarkerMatrix(&local, position, rotation);
  return AtSegment(out, local, matrices, marker.segment);
}

// A world record uses its position as it stands, ignoring its rotation and the segment matrices.
// Other negative segments are refused before the cast to unsigned.
bool MarkerRecordMatrix(const MarkerRecord& record, const SegmentMatrices& matrices, Matrix* out) {
  if (record.segment == MarkerRecord::kWorldSegment) {
    Translation(out, record.position);
    return true;
  }
  if (record.segment < 0) return false;
  Matrix local;
  LocalMarkerMatrix(&local, record.position, record.rotation);
  return AtSegment(out, local, matrices, static_cast<uint32_t>(record.segment));
}

bool IsMarker(const CollisionPrimRef& ref) { return ref.Kind() == kPrimMarker && ref.data.Get() != nullptr; }

/// The world marker of the variant named by ids 100-199.
bool NumberedWorldMarker(const CollisionSet& set, uint32_t id, Matrix* out) {
  uint32_t wanted = id - kFirstWorldMarkerId;
  for (uint32_t i = 0; i < set.markerCount; ++i) {
    if (set.markers[i].segment != MarkerRecord::kWorldSegment) continue;
    // Records bound to segments are skipped without using up the count: id 102 starts at 2 and
    // picks the third world record, whatever lies between.
    if (wanted-- == 0) {
      Translation(out, set.markers[i].position);
      return true;
    }
  }
  return false;
}

// The order sets the precedence within a variant: a numbered world marker, then marker primitives,
// then run-time records. An id from 100 to 199 with no world marker at that place is still tried
// as an ordinary id.
bool FindInVariant(const CollisionSet& set, uint32_t id, bool byKey, const SegmentMatrices& matrices, Matrix* out) {
  if (!byKey && id >= kFirstWorldMarkerId && id <= kLastWorldMarkerId && NumberedWorldMarker(set, id, out)) {
    return true;
  }
  for (uint32_t i = 0; i < set.count; ++i) {
    const CollisionPrimRef& ref = set.entries[i];
    if (!IsMarker(ref) || (byKey ? MarkerPrimKey(ref) : MarkerPrimId(ref)) != id) continue;
    // A match whose segment is out of range doesn't end the search; a later marker with the same
    // id or key may still resolve.
    if (MarkerPrimMatrix(ref, matrices, out)) return true;
  }
  // Run-time records are matched by id alone, so a search by key ends with the primitives.
  if (byKey) return false;
  for (uint32_t i = 0; i < set.markerCount; ++i) {
    if (set.markers[i].id == id && MarkerRecordMatrix(set.markers[i], matrices, out)) return true;
  }
  return false;
}

int32_t FindMarker(int32_t* status, Instance* instance, uint32_t idOrKey, bool byKey, Matrix* out, bool previous) {
  if (instance == nullptr) {
    Fallback(instance, out);
    return 0;
  }
  CollideInstanceParts& parts = GetCollideInstanceParts();
  if (instance->objectData != nullptr && (instance->objectData->flagWord & kObjectCarrierMarkers) != 0) {
    // Hands the whole lookup to the carrier; the instance's own tables are not searched, even if
    // the carrier finds nothing.
    return parts.FindCarrierMarker(*instance, idOrKey, byKey, *out, previous);
  }
  if (status != nullptr) *status = 0;
  const SegmentMatrices matrices = parts.GetSegmentMatrices(*instance, previous);
  const CollideComponent* collide = FindCollideComponent(instance);
  // The matrices are required before the search starts, so without them even world markers, which
  // don't use them, give the fallback.
  if (matrices.matrices != nullptr && collide != nullptr && collide->primTables != nullptr) {
    const VariantOrder order = SearchOrder(*instance, *collide);
    for (uint32_t i = 0; i < order.Count(); ++i) {
      // Variants are tried in full one after the other, so a run-time record in the current
      // variant wins over a primitive with the same id in another.
      if (FindInVariant(*collide->GetCollisionSet(order[i]), idOrKey, byKey, matrices, out)) {
        if (status != nullptr) *status = 1;
        return 1;
      }
    }
  }
  Fallback(instance, out);
  return 0;
}

/// The segment matrix at the index; false (segment 0's, or the fallback) when out of range.
bool SegmentMatrix(Instance* instance, uint32_t index, Matrix* out, bool previous) {
  const SegmentMatrices matrices =
      instance != nullptr ? GetCollideInstanceParts().GetSegmentMatrices(*instance, previous) : SegmentMatrices{};
  if (matrices.matrices == nullptr || matrices.segmentCount == 0) {
    Fallback(instance, out);
    return false;
  }
  const bool inRange = index < matrices.segmentCount;
  *out = matrices.Segment(inRange ? index : 0);
  return inRange;
}

const CollisionSet* CurrentSet(Instance* instance) {
  const CollideComponent* collide = FindCollideComponent(instance);
  return collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
}

}  // namespace

Vector3 MarkerPrimPosition(const CollisionPrimRef& marker) {
  float position[3];
  ReadFloats(marker.data.Get(), kMarkerPositionOffset, position);
  return {position[0], position[1], position[2], 0.0f};
}

uint16_t MarkerPrimId(const CollisionPrimRef& marker) { return ReadAt<uint16_t>(marker.data.Get(), kMarkerIdOffset); }

uint16_t MarkerPrimKey(const CollisionPrimRef& marker) {
  return ReadAt<uint16_t>(marker.data.Get(), kMarkerKeyOffset);
}

void LocalMarkerMatrix(Matrix* out, const float (&position)[3], const float (&rotation)[3]) {
  MatrixFromEulerZYX(out, Euler{rotation[0], rotation[1], rotation[2], kEulerOrderXYZr});
  out->SetTranslation({position[0], position[1], position[2], 0});
}

// Uses the record's own position and angles; no segment matrix is applied, so the instance's pose
// has no effect. The output is left unwritten on false.
bool ModelMarkerMatrix(Instance* instance, uint32_t model, uint32_t marker, Matrix* local) {
  const CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr || collide->primTables == nullptr || model >= collide->CollisionSetCount()) return false;
  const CollisionSet* set = collide->GetCollisionSet(model);
  uint32_t seen = 0;
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    const CollisionPrimRef& prim = set->entries[i];
    // The counter moves on for markers alone, as IsMarker is tested first: in box, marker, marker,
    // number 1 is the entry at index 2.
    if (!IsMarker(prim) || seen++ != marker) continue;
    float position[3];
    float rotation[3];
    ReadFloats(prim.data.Get(), kMarkerPositionOffset, position);
    ReadFloats(prim.data.Get(), kMarkerRotationOffset, rotation);
    LocalMarkerMatrix(local, position, rotation);
    return true;
  }
  return false;
}

int32_t FindInstanceMarkerMatrix(int32_t* status, Instance* instance, uint32_t id, Matrix* out, bool previous) {
  return FindMarker(status, instance, id, false, out, previous);
}

int32_t GetInstanceMarkerMatrix(Instance* instance, uint32_t id, Matrix* out, bool previous) {
  return FindMarker(nullptr, instance, id, false, out, previous);
}

int32_t FindInstanceMarkerMatrixByKey(int32_t* status, Instance* instance, uint32_t key, Matrix* out,
                                      bool previous) {
  return FindMarker(status, instance, key, true, out, previous);
}

int32_t GetInstanceMarkerMatrixByKey(Instance* instance, uint32_t key, Matrix* out, bool previous) {
  return FindMarker(nullptr, instance, key, true, out, previous);
}

int32_t ResolveMarkerMatrix(Instance* instance, const MarkerRef& ref, Matrix* out, bool previous) {
  switch (ref.kind) {
    case MarkerRef::kSegment:
      return SegmentMatrix(instance, ref.index, out, previous) ? 1 : 0;
    case MarkerRef::kKey:
      return GetInstanceMarkerMatrixByKey(instance, ref.index, out, previous);
    default: {
      // Reading the index as signed packs two meanings into 16 bits: 0xFFF4 becomes -12 and asks
      // for marker id 12, while 7 asks for segment 7. Marker id 0 can't be written this way, since
      // 0 means segment 0.
      const auto index = static_cast<int16_t>(ref.index);
      if (index < 0) return GetInstanceMarkerMatrix(instance, static_cast<uint32_t>(-index), out, previous);
      return SegmentMatrix(instance, static_cast<uint32_t>(index), out, previous) ? 1 : 0;
    }
  }
}

// Returns a pointer into the component's table block, so it is valid only until the tables are
// rebuilt or freed.
const CollisionPrimRef* FindMarkerPrimByKey(Instance* instance, uint32_t key) {
  const CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr || collide->primTables == nullptr) return nullptr;
  const VariantOrder order = SearchOrder(*instance, *collide);
  for (uint32_t v = 0; v < order.Count(); ++v) {
    const CollisionSet& set = *collide->GetCollisionSet(order[v]);
    for (uint32_t i = 0; i < set.count; ++i) {
      if (IsMarker(set.entries[i]) && MarkerPrimKey(set.entries[i]) == key) return &set.entries[i];
    }
  }
  return nullptr;
}

// Walks the variants by number, so the result doesn't depend on the current one. The position is
// copied from the record without a segment matrix and stays unwritten on false.
bool FindMarkerPositionInSets(Instance* instance, uint16_t id, Vector3* position) {
  const CollideComponent* collide = FindCollideComponent(instance);
  if (collide == nullptr || collide->primTables == nullptr) return false;
  for (uint32_t v = 0; v < collide->CollisionSetCount(); ++v) {
    const CollisionSet* set = collide->GetCollisionSet(v);
    for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
      const CollisionPrimRef& prim = set->entries[i];
      if (!IsMarker(prim) || MarkerPrimId(prim) != id) continue;
      *position = MarkerPrimPosition(prim);
      return true;
    }
  }
  return false;
}

int32_t FindMarkerId(Instance* instance, uint32_t key) {
  const CollisionPrimRef* marker = FindMarkerPrimByKey(instance, key);
  // Ids are 16-bit unsigned, so -1 can't be mistaken for one.
  return marker != nullptr ? MarkerPrimId(*marker) : -1;
}

// Disabled primitives are found too, since the enabled state isn't tested; the same holds for the
// two searches below.
const CollisionPrimRef* FindPrimByGroup(Instance* instance, int32_t group) {
  const CollisionSet* set = CurrentSet(instance);
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    const CollisionPrimRef& ref = set->entries[i];
    if (ref.Kind() != kPrimMarker && CollisionPrimRef::GetGroup(ref) == group) return &ref;
  }
  return nullptr;
}

const CollisionPrimRef* FindPrimByGroupAndSubGroup(Instance* instance, int32_t group, int32_t subGroup) {
  const CollisionSet* set = CurrentSet(instance);
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    const CollisionPrimRef& ref = set->entries[i];
    if (ref.Kind() != kPrimMarker && CollisionPrimRef::GetGroup(ref) == group &&
        CollisionPrimRef::GetSubGroup(ref) == subGroup)
      return &ref;
  }
  return nullptr;
}

// Markers are not left out here, so asking for the marker kind can return one.
const CollisionPrimRef* FindPrimByKindAndSubGroup(Instance* instance, int32_t kind, int32_t subGroup) {
  const CollisionSet* set = CurrentSet(instance);
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    const CollisionPrimRef& ref = set->entries[i];
    if (ref.Kind() == kind && CollisionPrimRef::GetSubGroup(ref) == subGroup) return &ref;
  }
  return nullptr;
}

// Compares the primitive's longer dimension with the direction. The segment check comes before the
// kind is looked at, so even a sphere gives 0 when its segment has no matrix.
int32_t ClassifyPrimAlongDirection(Instance* instance, const CollisionPrimRef* ref, const Vector3& direction) {
  if (instance == nullptr || ref == nullptr || ref->data.Get() == nullptr) return kUnclassified;
  const SegmentMatrices matrices = GetCollideInstanceParts().GetSegmentMatrices(*instance, false);
  if (matrices.matrices == nullptr || ref->segment >= matrices.segmentCount) return kUnclassified;
  const float* row = matrices.Segment(ref->segment).m[2];
  const float lengthSquared = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
  const float inverse = _mm_cvtss_f32(simd::FastRsqrtSplat(lengthSquared));
  // The segment axis is scaled to unit length but the direction isn't, so the caller must pass a
  // unit vector for the threshold to mean an angle.
  const float c = (row[0] * direction.x + row[1] * direction.y + row[2] * direction.z) * inverse;
  const bool along = c > kAlongCosine || c < -kAlongCosine;
  float vertical = 0;
  float horizontal = 0;
  switch (ref->Kind()) {
    case kPrimSphere:
      return kFirstClass;
    case kPrimBox: {
      float size[3];
      ReadFloats(ref->data.Get(), kBoxSizeOffset, size);
      vertical = size[2];
      // The width is the diagonal of the base: a 3 by 4 by 5 box has width 5 and height 5 and
      // counts as tall, since equality is enough.
      horizontal = std::sqrt(size[0] * size[0] + size[1] * size[1]);
      break;
    }
    case kPrimCapsule:
      vertical = ReadAt<uint16_t>(ref->data.Get(), kCapsuleLengthOffset);
      horizontal = ReadAt<uint16_t>(ref->data.Get(), kCapsuleRadiusOffset);
      break;
    default:
      return kUnclassified;
  }
  const bool tall = vertical >= horizontal;
  // Two equal answers give 2. A 1 by 1 by 2 box is tall (2 against about 1.41): with its z axis
  // along the direction it gives 2, and at right angles to it 1.
  return along == tall ? kSecondClass : kFirstClass;
}

// Returns the enabled matches and puts the total, disabled ones included, in count, which may be
// null. Without a current set both are 0. Markers count as well if their group matches.
uint32_t CollideComponent::CountPrimsInGroup(int32_t group, uint32_t* count) const {
  uint32_t matches = 0;
  uint32_t enabled = 0;
  const CollisionSet* set = GetCurrentCollisionSet();
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    if (CollisionPrimRef::GetGroup(set->entries[i]) != group) continue;
    ++matches;
    enabled += set->entries[i].IsEnabled() ? 1 : 0;
  }
  if (count != nullptr) *count = matches;
  return enabled;
}

// Counts as CountPrimsInGroup does, but an entry must match both kind and sub-group: three matches
// with one disabled return 2 and set count to 3.
uint32_t CollideComponent::CountPrimsOfKind(int32_t kind, int32_t subGroup, uint32_t* count) const {
  uint32_t matches = 0;
  uint32_t enabled = 0;
  const CollisionSet* set = GetCurrentCollisionSet();
  for (uint32_t i = 0; set != nullptr && i < set->count; ++i) {
    const CollisionPrimRef& ref = set->entries[i];
    if (ref.Kind() != kind || CollisionPrimRef::GetSubGroup(ref) != subGroup) continue;
    ++matches;
    enabled += ref.IsEnabled() ? 1 : 0;
  }
  if (count != nullptr) *count = matches;
  return enabled;
}

}  // namespace zyn
