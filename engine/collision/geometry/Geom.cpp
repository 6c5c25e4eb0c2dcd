#include "engine/collision/geometry/Geom.h"

#include <xmmintrin.h>

#include <utility>

#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

constexpr Quaternion kIdentityQuaternion = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector3 kUnitZ = {0.0f, 0.0f, 1.0f, 0.0f};

/// r d / |d| with the estimate; a direction that cannot be normalised (zero included)
/// answers the centre instead of a non-finite point.
Vector3 SphereOffset(float radius, const Vector3& direction) {
  if (!direction.IsNormalizable()) return {};
  return vec::Scale(vec::FastNormalized(direction), radius);
}

Vector3 BoxSupport(const Vector3& h, const Vector3& d) {
  return {d.x < 0.0f ? -h.x : h.x, d.y < 0.0f ? -h.y : h.y, d.z < 0.0f ? -h.z : h.z, 0.0f};
}

Vector3 RectSupport(const Vector3& h, const Vector3& d) {
  return {d.x < 0.0f ? -h.x : h.x, d.y < 0.0f ? -h.y : h.y, 0.0f, h.w};
}

Vector3 DiscSupport(float radius, const Vector3& d) {
  if (!d.HasLengthXY()) return {};
  Vector3 flat{d.x, d.y, 0.0f, 0.0f};
  flat.NormalizeXY();
  return vec::Scale(flat, radius);
}

/// b when (b - a).d > 0, else a: ties go to the first-named candidate.
const Vector3& FartherOf(const Vector3& a, const Vector3& b, const Vector3& d) {
  return Dot3(vec::Sub(b, a), d) > 0.0f ? b : a;
}

Vector3 TriangleSupport(const GeomTriangle& t, const Vector3& d) {
  const float alongC = Dot3(vec::Sub(t.c, t.a), d);
  const float alongB = Dot3(vec::Sub(t.b, t.a), d);
  if (alongC > 0.0f && alongC > alongB) return t.c;
  if (alongB > 0.0f) return t.b;
  return t.a;
}

bool IsIdentity(const Quaternion& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f; }

__m128 Lanes(const Vector3& v) { return _mm_load_ps(&v.x); }

__m128 WrapSupportLanes(const GeomWrap& wrap, const Vector3& d);

/// A wrap's child's support in the wrap's frame, as its Support answers it: a point child (a
/// hull's usual leaf) is its position and an unturned wrap walks on here, so a hull's tree
/// costs no call per node and its points stay in registers (a Vector3 returned by value
/// goes through memory in halves).
__m128 ChildSupportLanes(const Geom& child, const Vector3& d) {
  if (child.Kind() == GeomKind::kPoint) return Lanes(child.position);
  if (child.Kind() == GeomKind::kWrap && IsIdentity(child.orientation)) {
    return _mm_add_ps(Lanes(child.position), WrapSupportLanes(static_cast<const GeomWrap&>(child), d));
  }
  return Lanes(child.Support(d));
}

/// The farther of the wrap's children's supports (offsets added) along d, in its own frame:
/// the second only when (b - a).d > 0, so ties and NaNs keep the first. Picked by a lane
/// mask, not a branch: each side wins about as often as the other, so a branch would be
/// mispredicted at every other level of the tree.
__m128 WrapSupportLanes(const GeomWrap& wrap, const Vector3& d) {
  const __m128 a = _mm_add_ps(ChildSupportLanes(*wrap.childA, d), Lanes(wrap.offsetA));
  const __m128 b = _mm_add_ps(ChildSupportLanes(*wrap.childB, d), Lanes(wrap.offsetB));
  // (x + y) + z of the products, as Dot3 sums them.
  const __m128 p = _mm_mul_ps(_mm_sub_ps(b, a), Lanes(d));
  const __m128 along = _mm_add_ss(_mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1))), _mm_movehl_ps(p, p));
  const __m128 takeB = _mm_cmpgt_ps(_mm_shuffle_ps(along, along, _MM_SHUFFLE(0, 0, 0, 0)), _mm_setzero_ps());
  return _mm_or_ps(_mm_and_ps(takeB, b), _mm_andnot_ps(takeB, a));
}

Vector3 ToVector(__m128 lanes) {
  Vector3 v;
  _mm_store_ps(&v.x, lanes);
  return v;
}

}  // namespace

Geom::Geom(GeomKind kind) : position{}, orientation(kIdentityQuaternion), kind_(kind) {}
Geom::Geom(GeomKind kind, const Vector3& at) : position(at), orientation(kIdentityQuaternion), kind_(kind) {}
Geom::~Geom() = default;

Vector3 Geom::LocalSupport(const Vector3& d) const {
  switch (kind_) {
    case GeomKind::kPoint:
      return {};
    case GeomKind::kSphere:
      return SphereOffset(static_cast<const GeomSphere*>(this)->radius, d);
    case GeomKind::kBox:
      return BoxSupport(static_cast<const GeomBox*>(this)->halfExtents, d);
    case GeomKind::kRect:
      return RectSupport(static_cast<const GeomRect*>(this)->halfExtents, d);
    case GeomKind::kDisc:
      return DiscSupport(static_cast<const GeomDisc*>(this)->radius, d);
    case GeomKind::kSegment: {
      const auto* segment = static_cast<const GeomSegment*>(this);
      return FartherOf(segment->a, segment->b, d);
    }
    case GeomKind::kTriangle:
      return TriangleSupport(*static_cast<const GeomTriangle*>(this), d);
    case GeomKind::kSweep: {
      const auto* sweep = static_cast<const GeomSweep*>(this);
      return vec::Add(vec::Add(sweep->childA->Support(d), sweep->offsetA),
                      vec::Add(sweep->childB->Support(d), sweep->offsetB));
    }
    case GeomKind::kWrap:
      return ToVector(WrapSupportLanes(*static_cast<const GeomWrap*>(this), d));
    case GeomKind::kCone: {
      const auto* cone = static_cast<const GeomCone*>(this);
      const Vector3 rim = cone->disc.Support(d);
      const Vector3 tip = cone->apex.Support(d);
      return Dot3(vec::Sub(rim, tip), d) > 0.0f ? rim : tip;
    }
  }
  return {};
}

Vector3 Geom::LocalCenter() const {
  switch (kind_) {
    case GeomKind::kSegment: {
      const auto* segment = static_cast<const GeomSegment*>(this);
      return vec::Scale(vec::Add(segment->a, segment->b), 0.5f);
    }
    case GeomKind::kTriangle: {
      const auto* t = static_cast<const GeomTriangle*>(this);
      return vec::Scale(vec::Add(vec::Add(t->a, t->b), t->c), 1.0f / 3.0f);
    }
    case GeomKind::kSweep:
      return static_cast<const GeomSweep*>(this)->localCentre;
    case GeomKind::kWrap:
      return static_cast<const GeomWrap*>(this)->localCentre;
    default:
      return {};
  }
}

Vector3 Geom::Support(const Vector3& d) const {
  if (kind_ == GeomKind::kPoint) return position;
  // Spheres ignore their orientation; children of composites mostly have none.
  if (kind_ == GeomKind::kSphere || IsIdentity(orientation)) return vec::Add(position, LocalSupport(d));
  Quaternion conjugate;
  QuaternionConjugate(&conjugate, orientation);
  const Vector3 local = LocalSupport(QuaternionRotate(conjugate, d));
  return vec::Add(position, QuaternionRotate(orientation, local));
}

Vector3 Geom::Center() const {
  const Vector3 local = LocalCenter();
  if (local.IsZero()) return position;
  if (IsIdentity(orientation)) return vec::Add(position, local);
  return vec::Add(position, QuaternionRotate(orientation, local));
}

void Geom::GetBounds(Vector3* minimum, Vector3* maximum) const {
  *minimum = {Support(vec::Make(-1, 0, 0)).x, Support(vec::Make(0, -1, 0)).y, Support(vec::Make(0, 0, -1)).z, 0.0f};
  *maximum = {Support(vec::Make(1, 0, 0)).x, Support(vec::Make(0, 1, 0)).y, Support(vec::Make(0, 0, 1)).z, 0.0f};
}

void Geom::CacheRotation(GeomRotationCache* cache) const {
  cache->toWorld.FromQuaternion(orientation);
  Quaternion conjugate;
  QuaternionConjugate(&conjugate, orientation);
  cache->toLocal.FromQuaternion(conjugate);
}

GeomDisc::GeomDisc(const Vector3& centre, const Vector3& normal, float radius)
    : Geom(GeomKind::kDisc, centre), radius(radius) {
  orientation.FromTwoVectors(kUnitZ, normal);
}

GeomSweep::GeomSweep(std::unique_ptr<Geom> a, std::unique_ptr<Geom> b)
    : Geom(GeomKind::kSweep), offsetA{}, offsetB{}, childA(std::move(a)), childB(std::move(b)) {
  localCentre = vec::Add(childA->Center(), childB->Center());
}

GeomWrap::GeomWrap(std::unique_ptr<Geom> a, std::unique_ptr<Geom> b)
    : Geom(GeomKind::kWrap), offsetA{}, offsetB{}, childA(std::move(a)), childB(std::move(b)) {
  localCentre = vec::Scale(vec::Add(childA->Center(), childB->Center()), 0.5f);
}

GeomCone::GeomCone(const Vector3& baseCentre, const Vector3& apexPoint, float radius)
    : Geom(GeomKind::kCone), disc(baseCentre, vec::Sub(apexPoint, baseCentre), radius), apex(apexPoint) {}

PlacedGeom::PlacedGeom(const Geom& geom) : geom_(&geom), position_(geom.position) { geom.CacheRotation(&rotation_); }

PlacedGeom::PlacedGeom(const Geom& geom, const Matrix& placement) : geom_(&geom) {
  position_ = TransformPoint(geom.position, placement);
  Matrix own;
  own.FromQuaternion(geom.orientation);
  MatrixMultiply3x3(&rotation_.toWorld, placement, own);
  MatrixTranspose(&rotation_.toLocal, rotation_.toWorld);
}

void PlacedGeom::SetSweep(const Vector3& from, const Vector3& to) {
  sweepFrom_ = from;
  sweepTo_ = to;
  swept_ = true;
}

Vector3 PlacedGeom::BaseSupport(const Vector3& d) const {
  switch (geom_->Kind()) {
    case GeomKind::kPoint:
      return position_;
    case GeomKind::kSphere:
      return vec::Add(position_, geom_->LocalSupport(d));
    default: {
      const Vector3 local = geom_->LocalSupport(TransformVector(d, rotation_.toLocal));
      return vec::Add(position_, TransformVector(local, rotation_.toWorld));
    }
  }
}

Vector3 PlacedGeom::AddSweepOffset(const Vector3& point, const Vector3& d) const {
  return vec::Add(point, FartherOf(sweepFrom_, sweepTo_, d));
}

Vector3 PlacedGeom::Center() const {
  Vector3 centre = vec::Add(position_, TransformVector(geom_->LocalCenter(), rotation_.toWorld));
  if (swept_) centre = vec::Add(centre, vec::Scale(vec::Add(sweepFrom_, sweepTo_), 0.5f));
  return centre;
}

void PlacedGeom::GetBounds(Vector3* minimum, Vector3* maximum) const {
  *minimum = {Support(vec::Make(-1, 0, 0)).x, Support(vec::Make(0, -1, 0)).y, Support(vec::Make(0, 0, -1)).z, 0.0f};
  *maximum = {Support(vec::Make(1, 0, 0)).x, Support(vec::Make(0, 1, 0)).y, Support(vec::Make(0, 0, 1)).z, 0.0f};
}

}  // namespace zyn
