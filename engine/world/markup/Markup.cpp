/*
 * Answers geometric questions about a markup and changes its shared state. Points are stored in
 * local or world space; the queries bring them to world space through GetFrame when the markup is
 * attached. Segment data is cached in stages and judged stale by comparing the markup's stamp with
 * the cache's. State changes are passed to the manager's mirror, in some setters only offline or
 * on the host.
 */
#include "engine/world/markup/Markup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/time/Clock.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupShapes.h"
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace zyn {
namespace {

constexpr float kHorizontalEpsilon = 1.0f / 16384.0f;

Vector3 NoPoint() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

Matrix IdentityFrame() {
  Matrix m;
  m.SetIdentity();
  return m;
}

// The frame keeping only its turn about z, with the frame's translation.
Matrix YawOnly(const Matrix& frame) {
  Euler angles;
  angles.FromMatrix(frame);
  angles.x = 0.0f;
  angles.y = 0.0f;
  Matrix yaw;
  yaw.FromEuler(angles);
  yaw.SetTranslation(frame.GetTranslation());
  return yaw;
}

}  // namespace

bool Markup::IsActive() const {
  if ((flags & kDisabled) != 0) return false;
  // Without an owner nothing can hide the markup, so the flag alone decides.
  if (owner == nullptr) return true;
  return !MarkupServicesSlot().Get().OwnerHidesMarkups(*owner, attached != 0);
}

int8_t Markup::GetTypeByte() const {
  // The unit record comes first because data built from such a record holds type 0 or a byte of
  // the record's extra block, not the record's own type.
  if (unitRecord != nullptr) return static_cast<int8_t>(unitRecord->type);
  if (data != nullptr) return static_cast<int8_t>(data->type);
  return 0;
}

bool Markup::HasType(int8_t type) const { return data != nullptr && GetTypeByte() == type; }

bool Markup::UsesYawOnlyFrame() const {
  if (unitRecord != nullptr) return (unitRecord->frameBits & UnitMarkupRecord::kYawOnlyFrame) != 0;
  return data != nullptr && (data->frameBits & MarkupData::kYawOnlyFrame) != 0;
}

Matrix Markup::GetFrame() const {
  Matrix frame;
  // A failed bone lookup falls through to the unit record, and then to the identity, so a usable
  // matrix comes back in each case.
  if (owner != nullptr && data != nullptr && MarkupServicesSlot().Get().OwnerFrame(*owner, data->boneIndex, frame)) {
    return frame;
  }
  if (unitRecord != nullptr) return UnitMarkupPlacement(*unitRecord);
  return IdentityFrame();
}

Vector3 Markup::TransformPoint(const Vector3& local) const {
  if (attached == 0) return local;
  const Matrix frame = GetFrame();
  // The zyn:: qualifier is needed: the member of the same name hides the free function.
  return zyn::TransformPoint(local, UsesYawOnlyFrame() ? YawOnly(frame) : frame);
}

Vector3 Markup::TransformDirection(const Vector3& local) const {
  if (attached == 0) return local;
  const Matrix frame = GetFrame();
  return TransformVector(local, UsesYawOnlyFrame() ? YawOnly(frame) : frame);
}

Vector3 Markup::GetWorldPoint(int32_t index) const {
  // A non-null block also means data is set, which the log call below relies on.
  const MarkupPointBlock* block = Points();
  if (block == nullptr || block->count <= 0) return NoPoint();
  // Bounded by both counts, so a segmentCount larger than the block cannot lead past its points.
  // With 4 segments and 5 points the last index is 4; asking for 6 logs and answers point 4.
  const int32_t last = std::min(segmentCount, block->count - 1);
  if (index < 0 || index > last) {
    // A caller error: report it, then answer the nearest end point so the caller still
    // reads a point of this markup.
    Log("[World] Markup point %d asked of a markup whose last point is %d (id %d, flags 0x%08X, type %d)", index, last,
        data->markupId, flags, GetTypeByte());
    index = index < 0 ? 0 : last;
  }
  Vector3 point = block->Points()[index];
  point.w = 0.0f;
  return TransformPoint(point);
}

bool Markup::GetSegment(int32_t index, Vector3* first, Vector3* second) const {
  if ((flags & kOwnerSegment) != 0) {
    Vector3 a = NoPoint(), b = NoPoint();
    if (owner != nullptr) MarkupServicesSlot().Get().OwnerSegment(*owner, a, b);
    // The higher end goes first; equal heights keep the owner's order. Without an owner both ends
    // are the zero point and the result is still true.
    const bool swap = b.z > a.z;
    *first = swap ? b : a;
    *second = swap ? a : b;
    return true;
  }
  if (segmentCount <= 0) return false;
  // With 3 segments, index 7 becomes segment 2 and gives points 2 and 3.
  const int32_t segment = std::clamp(index, 0, segmentCount - 1);
  *first = GetWorldPoint(segment);
  *second = GetWorldPoint(segment + 1);
  return true;
}

bool Markup::GetSegmentOrdered(int32_t index, float sense, Vector3* first, Vector3* second) const {
  // Only exactly 1 keeps the order. Otherwise the two outputs are passed crosswise, which for an
  // owner segment puts the lower end first.
  if (sense == 1.0f) return GetSegment(index, first, second);
  return GetSegment(index, second, first);
}

Vector3 Markup::GetPointAt(float t) const {
  // t = 2.25 lies a quarter of the way from point 2 to point 3. A t equal to segmentCount asks for
  // a point past the last one and so gets logged; ComputeAttachPoint avoids that by taking the end
  // point directly.
  const int32_t segment = static_cast<int32_t>(std::floor(t));
  const float fraction = t - static_cast<float>(segment);
  Vector3 a = GetWorldPoint(segment);
  const Vector3 b = GetWorldPoint(segment + 1);
  a.x += (b.x - a.x) * fraction;
  a.y += (b.y - a.y) * fraction;
  a.z += (b.z - a.z) * fraction;
  return a;
}

// Interpolates the stored points first and transforms once, without the logging of GetWorldPoint.
// On false, out is left untouched.
bool Markup::GetPointAtParameter(float t, Vector3* out) const {
  const MarkupPointBlock* block = Points();
  if (block == nullptr || !(t >= 0.0f)) return false;  // NaN and negative t lie outside
  const int32_t segment = static_cast<int32_t>(t);
  const float fraction = t - static_cast<float>(segment);
  const Vector3* points = block->Points();
  Vector3 result;
  // The exact end has no following point to blend with. With 3 segments t = 3 gives point 3, while
  // t = 3.1 is refused.
  if (segment == segmentCount && fraction == 0.0f && segment < block->count) {
    result = points[segment];
  } else if (segment < 0 || segment >= segmentCount || segment + 1 >= block->count) {
    return false;
  } else {
    const Vector3& a = points[segment];
    const Vector3& b = points[segment + 1];
    result = {a.x + fraction * (b.x - a.x), a.y + fraction * (b.y - a.y), a.z + fraction * (b.z - a.z), 0.0f};
  }
  result.w = 0.0f;
  *out = TransformPoint(result);
  return true;
}

namespace markup_segments {
// The segment an index names, clamped to the markup's segments; -1 without segments.
int32_t Clamped(const Markup& markup, int32_t index) {
  const MarkupPointBlock* block = markup.Points();
  if (block == nullptr || markup.segmentCount <= 0) return -1;
  // A segment needs both its ends in the block: segmentCount 4 with only 4 points gives min(4, 3)
  // - 1 = 2 as the last segment.
  const int32_t last = std::min(markup.segmentCount, block->count - 1) - 1;
  return last < 0 ? -1 : std::clamp(index, 0, last);
}
}  // namespace markup_segments

Vector3 Markup::GetSegmentDirection(int32_t index, float angle) const {
  const int32_t segment = markup_segments::Clamped(*this, index);
  if (segment < 0) return NoPoint();
  const Vector3* points = Points()->Points();
  Vector3 direction = points[segment + 1];
  direction.SubAssign(points[segment]);
  direction.w = 0.0f;
  // Two coinciding points give the zero vector rather than a division by zero.
  direction.NormalizeOrZero();
  direction = TransformDirection(direction);
  // The turn comes after the frame's rotation, so the angle is about the world's z axis, not the
  // bone's.
  return angle != 0.0f ? RotateVectorAboutZ(direction, angle) : direction;
}

Vector3 Markup::GetNormal(int32_t segment) const {
  Vector3 normal = NoPoint();
  // Without a manager the normal stays zero.
  if (MarkupManager* manager = GetMarkupManager()) manager->GetNormal(&normal, *this, segment);
  return normal;
}

Vector3 Markup::GetFrameYAt(float t) const { return GetSegmentDirection(static_cast<int32_t>(std::floor(t)), 0.0f); }

Vector3 Markup::GetFrameZAt(float t) const {
  const int32_t segment = markup_segments::Clamped(*this, static_cast<int32_t>(std::floor(t)));
  // The clamp comes first, so the manager is asked only about a segment that exists.
  return segment < 0 ? NoPoint() : GetNormal(segment);
}

float Markup::GetTiltAngle() const {
  if (attached == 0) return 0.0f;
  const Matrix frame = GetFrame();
  // Row 2 is the frame's z axis. Dividing its z part by its length gives the cosine against world
  // up whatever the frame's scale: an axis of (0, 1, 1) gives 1 / 1.414 = 0.707, or 45 degrees.
  // The lower bound keeps a zero axis from dividing by zero.
  return SafeAcos(frame.m[2][2] / std::max(Vector3{frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f}.Length(),
                                            kHorizontalEpsilon));
}

float Markup::GetSlopeAlong(const Vector3& direction) const {
  if (attached == 0) return 0.0f;
  const Matrix frame = GetFrame();
  Vector3 lean = {frame.m[2][0], frame.m[2][1], 0.0f, 0.0f};
  Vector3 along = {direction.x, direction.y, 0.0f, 0.0f};
  const auto isShort = [](const Vector3& v) {
    return std::fabs(v.x) < kHorizontalEpsilon && std::fabs(v.y) < kHorizontalEpsilon;
  };
  // An upright frame or a vertical direction has no horizontal part to normalize, so the slope is
  // 0.
  if (isShort(lean) || isShort(along)) return 0.0f;
  lean.Normalize();
  along.Normalize();
  // The dot product is the cosine between the two horizontal directions: a tilt of 0.5 gives 0.5
  // along the lean, 0.25 at 60 degrees to it and -0.5 against it.
  return GetTiltAngle() * DotXY(lean, along);
}

Vector3 Markup::GetRecordPoint(int32_t index) const {
  // Bounded by the record's own pointCount, since these points are read from the record and not
  // from the data's block.
  if (unitRecord == nullptr || index < 0 || index >= unitRecord->pointCount) return NoPoint();
  const UnitMarkupPoint& record = unitRecord->points.Get()[index];
  Vector3 point = zyn::TransformPoint({record.position[0], record.position[1], record.position[2], 0.0f}, GetFrame());
  if (unit != nullptr) point += MarkupServicesSlot().Get().UnitSceneOffset(*unit);
  point.w = 0.0f;
  return point;
}

int32_t Markup::UpdateCache(float t, int32_t level) {
  const int32_t segment = static_cast<int32_t>(t);
  // The reuse test below compares ages, not stamps, so a wrapping frame counter does no harm. At
  // frame 105 with the cache filled at 100, a markup changed at 90 gives 15 >= 5 and reuses it;
  // one changed at 102 gives 3 >= 5 and does not.
  const uint32_t frame = GetFrameNumber();
  // Reusable only for the same segment, when the markup has not changed since, and for
  // attached markups only within the frame it was filled in.
  const bool reusable = cache.segment == segment && frame - stamp >= frame - cache.stamp && volatileCache == 0 &&
                        (attached == 0 || cache.stamp == frame);
  // Starting from 0 redoes every stage asked for; a reusable cache only gets the stages it lacks.
  int32_t current = reusable ? cache.level : 0;
  if (current >= level) return current;
  cache.stamp = frame;
  if (current == 0 && level > 0) {
    cache.segment = segment;
    current = MarkupCache::kSegment;
  }
  if (current < MarkupCache::kDirection && level > 1) {
    Vector3 delta = GetWorldPoint(segment + 1);
    delta.SubAssign(GetWorldPoint(segment));
    delta.w = 0.0f;
    // The length must be taken before the vector is normalized.
    cache.length = delta.Length();
    delta.NormalizeOrZero();
    cache.direction = delta;
    current = MarkupCache::kDirection;
  }
  if (current < MarkupCache::kNormal && level > 2) {
    // The direction turned a quarter clockwise about z, seen from above: (0, 1, 0) gives (1, 0,
    // 0). A vertical segment gives zero. This is computed here and does not go through the manager
    // as GetNormal does.
    Vector3 normal = {cache.direction.y, -cache.direction.x, 0.0f, 0.0f};
    normal.NormalizeOrZero();
    cache.normal = normal;
    current = MarkupCache::kNormal;
  }
  cache.level = current;
  return current;
}

const MarkupCache& Markup::GetCache(float t, int32_t level) {
  UpdateCache(t, level);
  // The reference is to the markup's single cache, so the next call for another segment overwrites
  // what it shows.
  return cache;
}

void Markup::SetEnabled(bool on) {
  const uint32_t before = flags;
  flags = on ? flags & ~kDisabled : flags | kDisabled;
  // Setting the state it already has sends nothing to the mirror.
  if (flags != before) {
    if (MarkupManager* manager = GetMarkupManager()) manager->MirrorUpdate(*this);
  }
}

void Markup::SetUserValues(uint32_t value, uint32_t state) {
  userValue = value;
  userState = state;
  // The values above are stored on every machine; only the mirror update is held back on a network
  // client.
  if (!MarkupServicesSlot().Get().IsOfflineOrHost()) return;
  if (MarkupManager* manager = GetMarkupManager()) manager->MirrorUpdate(*this);
}

void Markup::SetEnabledMirrored(bool on) {
  // On a network client this leaves even the local flag unchanged, unlike SetEnabled.
  if (MarkupServicesSlot().Get().IsOfflineOrHost()) SetEnabled(on);
}

void Markup::SetUserValuesMirrored(uint32_t value, uint32_t state) {
  if (MarkupServicesSlot().Get().IsOfflineOrHost()) SetUserValues(value, state);
}

int32_t GetNextMarkupSegment(const Markup& markup, int32_t segment, float direction) {
  constexpr uint32_t kUnwalkedType = 0x400000u;
  // Tested before the direction, so even direction 0 answers -1 for this type.
  if ((markup.flags & kUnwalkedType) != 0) return -1;
  const bool loop = (markup.flags & Markup::kClosedLoop) != 0;
  if (direction < 0.0f) {
    if (segment > 0) return segment - 1;
    // In a closed loop of 4 segments, going back from 0 leads to 3 and forward from 3 to 0.
    return loop ? markup.segmentCount - 1 : -1;
  }
  if (direction == 0.0f) return segment;
  if (segment + 1 < markup.segmentCount) return segment + 1;
  return loop ? 0 : -1;
}

void Markup::ReleaseVolumes() {
  MarkupVolumeIndex& index = MarkupVolumeIndexSlot().Get();
  for (MarkupVolume* volume = volumes; volume != nullptr;) {
    // The link must be read before the volume is given back to the index.
    MarkupVolume* next = index.NextVolume(volume);
    index.RemoveVolume(volume);
    volume = next;
  }
  // Clearing the head makes a second call do nothing.
  volumes = nullptr;
}

}  // namespace zyn
