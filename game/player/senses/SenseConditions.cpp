// How candidates join a sense and which band holds them: the conditions of the band
// definitions, the ordering of a band, and the reclassification of an instance's nodes.

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/SensibleQueries.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseMeasures.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/senses/SenseWorld.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/views/PlayerLookFrame.h"
#include "game/player/views/PlayerViewRender.h"

namespace zyn {

namespace sense_conditions {

constexpr float kRadiansToDegrees = 57.29578f;

// Condition kinds by what they measure or test.
enum Kind : int16_t {
  kDistance = 1,
  kHorizontalDistanceSquared = 2,
  kHeightDifference = 3,
  kAngle = 4,
  kHorizontalAngle = 5,
  kElevation = 6,
  kCameraAngle = 7,
  kCameraScoreSort = 8,
  kSensorScoreSort = 9,
  kCombatTarget = 13,
  kCameraAgrees = 14,
  kPriority = 16,
  kInCameraRay = 17,
  kScreenSort = 18,
  kCameraAngleAdjusted = 22,
  kAcceptsOwner = 24,
  kHostile = 25,
  kPrioritySort = 26,
  kCoverAlignment = 28,
  kDistanceAdjusted = 29,
  kAllianceTest0 = 30,
  kAllianceTest2 = 32,
};

// The tests whose outcome the direction word may negate (1: as it is).
bool IsNegatableTest(int16_t kind) {
  // Kinds 19, 20, 21, 23 and 30 to 32 pass. CheckCondition asks this twice: once to send the kind
  // to the yes/no tests, and again to decide whether the direction word may turn the outcome
  // round.
  return kind == 19 || kind == 20 || kind == 21 || kind == 23 || (kind >= kAllianceTest0 && kind <= kAllianceTest2);
}
// The tests taken as they are, whatever the direction.
bool IsPlainTest(int16_t kind) {
  return kind == 11 || kind == 12 || kind == kCombatTarget || kind == kCameraAgrees || kind == 15 ||
         kind == kInCameraRay || kind == kAcceptsOwner || kind == kHostile || kind == 27 || kind == 33;
}

// The condition's limit; kinds 22 and 29 add their adjustment for an easy or hard game.
float AdjustedLimit(const SenseCondition& condition) {
  // The other kinds return their limit untouched, because their values may hold a direction
  // instead of adjustments. For kind 29 with limit 20 and values[0] of 5, an easy game gives 25
  // and any difficulty but easy or hard leaves 20.
  if (condition.kind != kCameraAngleAdjusted && condition.kind != kDistanceAdjusted) return condition.limit;
  switch (DamageServicesSlot().Get().Difficulty()) {
    case DamageServices::kEasy:
      return condition.limit + condition.values[0];
    case DamageServices::kHard:
      return condition.limit + condition.values[1];
    default:
      return condition.limit;
  }
}

// An instance that is no player counts as alliance 0, and the hostility and alliance tests then
// run with that number.
int32_t AllianceOf(const Instance* instance) {
  const Player* player = Player::Of(instance);
  return player != nullptr ? player->alliance : 0;
}

// The camera's position and view axis; false without a camera.
bool CameraOf(Instance* owner, Vector3* position, Vector3* axis) {
  PlayerCameraView view;
  // On false neither output has been written, so a caller must test the result before it reads
  // position or axis.
  if (owner == nullptr || !GetPlayerCameraService().GetView(*owner, &view)) return false;
  *position = view.world.GetTranslation();
  position->w = 0.0f;
  *axis = {view.world.m[2][0], view.world.m[2][1], view.world.m[2][2], 0.0f};
  return true;
}

// The margin of the view's test of a candidate's aim point on screen.
constexpr float kScreenMargin = 10.0f;
// The object data's aim-point selector is not read yet: every selector gives the focus point.
constexpr int32_t kAimPointSelector = 0;

// The screen measures of two aim points: the one on the view's centre is preferred while the
// view shows it (measure 0 against 1), the other way round while it does not; else each
// point's squared offset from the centre. Without a view both offsets are zero and unseen.
void ScreenMeasures(Instance* owner, const Vector3& a, const Vector3& b, float* ma, float* mb) {
  // Offsets of (3, 4) and (6, 8) give the measures 25 and 100. Both results are written on every
  // path, so the caller can compare them without a check of its own.
  const Player* player = Player::Of(owner);
  bool seenA = false;
  bool seenB = false;
  Vector3 offsetA = {};
  Vector3 offsetB = {};
  if (player != nullptr) {
    PlayerViewRender& render = GetPlayerViewRender();
    offsetA = render.ProjectToViewOffset(&seenA, a, player->viewIndex, kScreenMargin);
    offsetB = render.ProjectToViewOffset(&seenB, b, player->viewIndex, kScreenMargin);
  }
  // Only x and y are screen offsets; with z cleared, depth cannot keep a centred point from
  // counting as near zero.
  offsetA.z = 0.0f;
  offsetB.z = 0.0f;
  // Point a is looked at first, so when both points lie on the centre the view's sight of a alone
  // decides. Without a player this gives a 1 and b 0.
  if (offsetA.IsNearZero()) {
    *ma = seenA ? 0.0f : 1.0f;
    *mb = seenA ? 1.0f : 0.0f;
  } else if (offsetB.IsNearZero()) {
    *ma = seenB ? 1.0f : 0.0f;
    *mb = seenB ? 0.0f : 1.0f;
  } else {
    *ma = offsetA.LengthSquaredXY();
    *mb = offsetB.LengthSquaredXY();
  }
}

// The sense range of a candidate: its sensible component's (own set value, else its data's)
// for the whole candidate, the default for a target point or without a component.
float SensibleRange(Instance* candidate, int32_t key) {
  const SensibleComponent* sensible = FindSensibleComponent(candidate);
  return sensible != nullptr ? SenseRange(*sensible, key) : kDefaultSenseRange;
}

}  // namespace sense_conditions

// The handle is resolved again and must give this same instance; otherwise null goes on to the
// lookup, so an entry never takes the range of an instance it does not name.
float GetSensibleRange(Instance* candidate, const SenseTargetEntry& entry) {
  return sense_conditions::SensibleRange(GetInstance(entry.handle) == candidate ? candidate : nullptr, entry.key);
}

// This is the value a kPriority condition compares with its limit. The ordering by kPrioritySort
// does not use it: CompareByPriority asks the target component reads instead.
float GetSensiblePriority(Instance* candidate, const SenseTargetEntry& entry) {
  const SensibleComponent* sensible = GetInstance(entry.handle) == candidate ? FindSensibleComponent(candidate) : nullptr;
  // The weapon aim record's held target would raise the priority by the object data's factor;
  // that record is not kept yet, so the factor is 1.
  return sensible != nullptr ? SenseSecondValue(*sensible, entry.key) : kDefaultSenseSecondValue;
}

namespace sense_conditions {
// The sensor frame raised by the record's eye height: the eye frame.
SenseFrame RaisedToEyes(SenseFrame frame, Instance* owner) {
  // Only the height of the point changes. The axes stay as they were, which lets FrameOf derive
  // the eye frame from the sensor frame without a second world matrix.
  if (owner != nullptr) frame.point.z += PlayerRecordView(owner).F32(PlayerRecordField::kSenseEyeHeight);
  return frame;
}
}  // namespace sense_conditions

// Without an owner the result is still usable: identity axes at the origin, with no eye height
// added.
SenseFrame ComputeSenseFrame(Instance* owner, bool eyeFrame) {
  SenseFrame frame;
  frame.axes.SetIdentity();
  frame.point = {};
  if (owner == nullptr) return frame;
  owner->GetWorldMatrix(frame.axes);
  frame.point = owner->position;
  frame.point.w = 0.0f;
  return eyeFrame ? sense_conditions::RaisedToEyes(frame, owner) : frame;
}

// The key parameter is ignored, so all entries of one instance share one point whatever their key.
Vector3 SenseFocusPoint(Instance& candidate, int32_t) {
  Vector3 point;
  candidate.GetFocusPosition(point);
  // Built afresh rather than w cleared in place: a narrow store into the wide one just made
  // stalls the wide reads of the point that follow.
  return {point.x, point.y, point.z, 0.0f};
}

// Two families of kinds part here. Tests give a yes or no and return early; measured kinds produce
// a number that the last line holds against the limit. The frame must be the one the band asks
// for, which CheckBandAt sees to.
bool SenseTargetList::CheckCondition(const SenseCondition& condition, Instance* owner, Instance& candidate,
                                     const SenseFrame& frame, const Vector3& point, const SenseTargetEntry& entry) {
  namespace sc = sense_conditions;
  const int16_t kind = condition.kind;
  if (sc::IsNegatableTest(kind) || sc::IsPlainTest(kind)) {
    bool outcome = false;
    switch (kind) {
      case sc::kCameraAgrees: {
        Vector3 camera, axis;
        outcome = owner != nullptr && sc::CameraOf(owner, &camera, &axis) &&
                  CameraAgrees(owner->position, camera, point, condition.limit);
        break;
      }
      case sc::kInCameraRay: {
        Vector3 camera, axis;
        // The sphere around the point has the candidate's own sense range as its radius; the
        // condition's limit plays no part in this kind.
        outcome = sc::CameraOf(owner, &camera, &axis) &&
                  RayMeetsSphere(camera, axis, point, GetSensibleRange(&candidate, entry));
        break;
      }
      case sc::kAcceptsOwner:
        outcome = owner != nullptr && GetTargetComponentReads().AcceptsOwner(candidate, *owner);
        break;
      case sc::kHostile:
        outcome = GetSenseWorld().AreAlliancesHostile(sc::AllianceOf(&candidate), sc::AllianceOf(owner));
        break;
      default:
        // The kind's distance from 30 is the test number, so kinds 30, 31 and 32 ask for tests 0,
        // 1 and 2.
        if (kind >= sc::kAllianceTest0 && kind <= sc::kAllianceTest2) {
          outcome = GetTargetComponentReads().TestAlliance(candidate, sc::AllianceOf(owner),
                                                           static_cast<uint32_t>(kind - sc::kAllianceTest0));
        } else {
          // The remaining test kinds need an owner; without one the outcome stays false.
          outcome = owner != nullptr && GetSenseWorld().TestCondition(kind, condition.limit, *owner, candidate, point);
        }
        break;
    }
    // Plain tests ignore the direction. For a negatable test, any direction but 1 turns the
    // outcome round, so a false that comes from a null owner then counts as met.
    return sc::IsNegatableTest(kind) && condition.direction != 1 ? !outcome : outcome;
  }
  float measure = 0.0f;
  float limit = 0.0f;
  switch (kind) {
    case sc::kCameraAngle:
    case sc::kCameraAngleAdjusted: {
      // A negative limit switches the condition off, even without a camera. The stored limit is
      // examined here, before any difficulty adjustment.
      if (condition.limit < 0.0f) return true;
      Vector3 camera, axis;
      if (!sc::CameraOf(owner, &camera, &axis)) return false;
      Vector3 to = {point.x - camera.x, point.y - camera.y, point.z - camera.z, 0.0f};
      // A point at the camera itself has no direction and so no angle; the condition is not met,
      // whichever way it compares.
      if (!to.IsNormalizable()) return false;
      to.NormalizeOrZero();
      // The angle is in degrees, as the limit is: a dot product of 0.5 between unit vectors gives
      // 60, which fails "at most 45" and meets "at least 45".
      measure = SafeAcos(Dot3(axis, to)) * sc::kRadiansToDegrees;
      limit = sc::AdjustedLimit(condition);
      break;
    }
    case sc::kPriority:
      measure = GetSensiblePriority(&candidate, entry);
      limit = condition.limit;
      break;
    case sc::kCoverAlignment:
      // Without an owner the alignment counts as -1 and is then compared like any other measure.
      measure = owner != nullptr ? GetSenseWorld().CoverAimAlignment(*owner, point) : -1.0f;
      limit = condition.limit;
      break;
    case sc::kDistance:
    case sc::kDistanceAdjusted:
      // Both distance kinds are measured as kDistance; kind 29 differs only in the limit it is
      // held against.
      measure = MeasureFromSensor(sc::kDistance, condition, frame, point);
      limit = sc::AdjustedLimit(condition);
      break;
    case sc::kHorizontalDistanceSquared:
    case sc::kHeightDifference:
    case sc::kAngle:
    case sc::kHorizontalAngle:
    case sc::kElevation:
      measure = MeasureFromSensor(kind, condition, frame, point);
      // The horizontal measure is squared, so its limit must be squared too: a limit of 5 becomes
      // 25, and an offset of 3 by 4 sits exactly on it.
      limit = kind == sc::kHorizontalDistanceSquared ? condition.limit * condition.limit : condition.limit;
      break;
    default:
      // No measure: 0 against 0 holds in either direction.
      break;
  }
  // Equality is met in both directions. A measure that is not a number meets neither, since both
  // comparisons with it are false.
  return condition.direction == 0 ? measure >= limit : measure <= limit;
}

// Both frames are kept for the last owner and recognised by its pointer alone, so an owner that
// has moved keeps its old frames until they are renewed; PrepareBands calls FreshFrames for that.
// With a null owner they are worked out on each call. The reference points into frames_, so a
// later call for another owner changes what it shows.
const SenseFrame& SenseTargetList::FrameOf(Instance* owner, bool eyeFrame) {
  if (framesOwner_ != owner || owner == nullptr) {
    frames_[0] = ComputeSenseFrame(owner, false);
    // The same axes: the world matrix is worked out once.
    frames_[1] = sense_conditions::RaisedToEyes(frames_[0], owner);
    framesOwner_ = owner;
  }
  return frames_[eyeFrame ? 1 : 0];
}

// The handle is resolved at the time of the test, so a node whose instance is gone fits no band.
// The rest is left to CheckBandAt with a freshly read focus point.
bool SenseTargetList::CheckBand(const SenseBandDefinition& band, Instance* owner, const SenseTargetNode& node) {
  Instance* candidate = GetInstance(node.entry.handle);
  if (candidate == nullptr) return false;
  return CheckBandAt(band, owner, *candidate, SenseFocusPoint(*candidate, node.entry.key), node.entry);
}

// A candidate must meet every condition, and the loop stops at the first that fails. A band
// without conditions takes any candidate. The point comes from the caller, so one reading of it
// can serve several bands.
bool SenseTargetList::CheckBandAt(const SenseBandDefinition& band, Instance* owner, Instance& candidate,
                                  const Vector3& point, const SenseTargetEntry& entry) {
  const SenseFrame& frame = FrameOf(owner, band.eyeFrame);
  bool met = true;
  for (uint32_t i = 0; i < band.conditionCount && met; ++i)
    met = CheckCondition(band.conditions[i], owner, candidate, frame, point, entry);
  return met;
}

// Turns each active band into a form that is quicker to test: all distance conditions merge into
// one range, each angle condition gets its world direction and slack, and the others are kept as
// pointers. The frames must be ready first, because the angle directions are worked out from their
// axes.
void SenseTargetList::PrepareBands(Instance* owner) {
  namespace sc = sense_conditions;
  FreshFrames();
  FrameOf(owner, false);  // works out both frames
  preparedCount_ = ActiveBandCount();
  // Bit masks over the two frames, bit 0 for the sensor frame and bit 1 for the eye frame,
  // gathered from all bands at the end of each turn of the loop.
  distanceFrames_ = 0;
  offsetFrames_ = 0;
  for (uint32_t i = 0; i < preparedCount_; ++i) {
    PreparedBand& prepared = prepared_[i];
    // The condition arrays are filled up to their counts: only the scalars start afresh.
    prepared.minDistance = -INFINITY;
    // The range starts open on both sides, and distance conditions only ever narrow it: at least
    // 2, at most 10 and at most 8 leave 2 to 8.
    prepared.maxDistance = INFINITY;
    prepared.usesDistance = false;
    prepared.frame = 0;
    prepared.angleCount = 0;
    prepared.otherCount = 0;
    const SenseBandDefinition* band = bands[i].definition;
    // A band without a definition is prepared as one that nothing can meet, not as an empty band,
    // which would take everything.
    bool never = band == nullptr;
    if (!never) {
      prepared.frame = band->eyeFrame ? 1 : 0;
      const SenseFrame& frame = frames_[prepared.frame];
      for (uint32_t c = 0; c < band->conditionCount && c < kMaxSenseConditions && !never; ++c) {
        const SenseCondition& condition = band->conditions[c];
        if (condition.kind == sc::kDistance || condition.kind == sc::kDistanceAdjusted) {
          prepared.usesDistance = true;
          const float limit = sc::AdjustedLimit(condition);
          // No comparison with a NaN limit can hold, so the whole band is ruled out. Left to
          // std::max or std::min, the NaN would be dropped and the condition lost.
          if (std::isnan(limit)) never = true;
          else if (condition.direction == 0) prepared.minDistance = std::max(prepared.minDistance, limit);
          else prepared.maxDistance = std::min(prepared.maxDistance, limit);
        } else if (condition.kind == sc::kAngle) {
          // The direction is kept twice: turned into the world for testing, and as stored, so that
          // NoteBandGeometry can recognise the same condition after the axes have turned.
          PreparedAngle& angle = prepared.angles[prepared.angleCount++];
          angle.direction = SenseWorldDirection(condition, frame.axes);
          std::copy(condition.values, condition.values + 3, angle.ownDirection);
          angle.guard = GuardAngleLimit(condition.limit);
          angle.limit = condition.limit;
          const float worldLength = SenseLength(angle.direction);
          AngleSlackParts(worldLength, &angle.slackRounding, &angle.slackScale);
          const float* d = condition.values;
          // Relates the length of the stored direction to its length in the world: 1 against 2
          // gives 0.5. A zero direction is taken apart because it would divide zero by zero.
          const float ownLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
          // No direction of its own: the cosine is 0 however the axes turn.
          angle.turnRatio = ownLength == 0.0f ? 0.0f : ownLength / worldLength;
          angle.comparison = condition.direction;
        } else {
          // Kinds 2, 3, 5 and 6 land here as well, although they are measured from the frame. The
          // pointer leads into the band definition, which must therefore outlive the prepared band
          // and stay in place.
          prepared.others[prepared.otherCount++] = &condition;
        }
      }
    }
    if (never) {
      // Met by no candidate: a range no distance (not even a NaN one) falls in.
      prepared.usesDistance = true;
      prepared.minDistance = INFINITY;
      prepared.maxDistance = -INFINITY;
    }
    // Also true for a band with no conditions, whose open range is not in use. When a NaN limit
    // ended the loop after an angle was stored, this is false, but the impossible range still
    // refuses every candidate.
    prepared.distanceOnly = prepared.angleCount == 0 && prepared.otherCount == 0;
    if (prepared.usesDistance) distanceFrames_ |= 1u << prepared.frame;
    // Angles need the offset from the frame's point as well as distances do, so this mask covers
    // at least the frames in distanceFrames_. An eye-frame band with angles alone sets bit 1 here
    // and leaves the other mask as it was.
    if (prepared.usesDistance || prepared.angleCount > 0) offsetFrames_ |= 1u << prepared.frame;
  }
}

namespace sense_list {
// Frobenius norm of a frame's axes.
double AxesNorm(const Matrix& axes) {
  // Squares the nine elements in double and takes the root of their sum; identity axes give the
  // root of 3, about 1.732.
  double sum = 0.0;
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) sum += static_cast<double>(axes.m[i][j]) * axes.m[i][j];
  return std::sqrt(sum);
}
// Frobenius norm of the change from the axes kept in geometry words to `axes`.
double AxesChange(const uint32_t* keptWords, const Matrix& axes) {
  double sum = 0.0;
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) {
      // The kept words are the bit patterns of floats, row by row, as NoteBandGeometry stores
      // them. Two elements that change by 0.3 and 0.4 give a change of 0.5.
      const double change = static_cast<double>(axes.m[i][j]) - std::bit_cast<float>(keptWords[i * 3 + j]);
      sum += change * change;
    }
  return std::sqrt(sum);
}
}  // namespace sense_list

// Writes the frames and prepared bands out as words, compares the band part with that of the last
// call, and tells whether it is the same. It reads what PrepareBands left, so it must come after
// it. A move of the frame points alone neither adds to the turn nor begins a generation.
bool SenseTargetList::NoteBandGeometry() {
  constexpr uint32_t kFrameWords = kSenseGeometryFrameWords / 2;
  // Each frame is written as three words of position, then nine of axes, so the axes begin at word
  // 3.
  constexpr uint32_t kAxesStart = 3;
  uint32_t words[kSenseGeometryWords];
  uint32_t n = 0;
  // Bits are compared, not values: the same NaN pattern matches itself, while 0.0 and -0.0 count
  // as different.
  const auto put = [&](float value) { words[n++] = std::bit_cast<uint32_t>(value); };
  for (const SenseFrame& frame : frames_) {
    put(frame.point.x);
    put(frame.point.y);
    put(frame.point.z);
    for (uint32_t i = 0; i < 3; ++i)
      for (uint32_t j = 0; j < 3; ++j) put(frame.axes.m[i][j]);
  }
  for (uint32_t i = 0; i < preparedCount_; ++i) {
    const PreparedBand& band = prepared_[i];
    if (band.otherCount != 0) {
      // A condition that reads more than the frames: nothing is kept.
      geometryLength_ = 0;
      // Generation 0 means that none is kept. The next call therefore cannot report the same shape
      // and, if its bands qualify, begins a new generation.
      geometryGeneration_ = 0;
      return false;
    }
    put(band.minDistance);
    put(band.maxDistance);
    // Packs the distance flag in bit 0, the distance-only flag in bit 1, the frame from bit 2 and
    // the angle count from bit 8. A distance-only band on the eye frame gives 7; distance with two
    // angles on the sensor frame gives 513.
    words[n++] = (band.usesDistance ? 1u : 0u) | (band.distanceOnly ? 2u : 0u) | (uint32_t{band.frame} << 2) |
                 (uint32_t{band.angleCount} << 8);
    for (uint32_t c = 0; c < band.angleCount; ++c) {
      // Only parts that stay fixed while the owner turns are written. The world direction follows
      // from the axes, and including it would make each turn look like a new shape.
      const PreparedAngle& angle = band.angles[c];
      put(angle.ownDirection[0]);
      put(angle.ownDirection[1]);
      put(angle.ownDirection[2]);
      put(angle.guard.above);
      put(angle.guard.below);
      put(angle.limit);
      words[n++] = static_cast<uint16_t>(angle.comparison);
    }
  }
  // The frames are kept for sharing and for the turn; a new generation only for a new shape.
  const uint32_t shapeStart = kSenseGeometryFrameWords;
  // The length is compared before the contents, so only words written by the last call are read
  // from geometry_.
  const bool sameShape = geometryGeneration_ != 0 && n == geometryLength_ &&
                         std::equal(words + shapeStart, words + n, geometry_ + shapeStart);
  if (sameShape) {
    const uint32_t axesWords = 9;
    double change = 0.0;
    for (uint32_t f = 0; f < 2; ++f) {
      const uint32_t* kept = geometry_ + f * kFrameWords + kAxesStart;
      if (std::equal(kept, kept + axesWords, words + f * kFrameWords + kAxesStart)) continue;
      const double frameChange = sense_list::AxesChange(kept, frames_[f].axes);
      // NaN axes: a change beyond any sum, so the generation begins afresh.
      change = frameChange >= 0.0 ? std::max(change, frameChange) : INFINITY;
      axesNormMost_ = std::max(axesNormMost_, sense_list::AxesNorm(frames_[f].axes));
    }
    if (change > 0.0) {
      ++turnCount_;
      // Each change is measured against the previous call, so the sum bounds how far the axes can
      // have strayed since the generation began. Turning there and back still adds up.
      turned_ += change;
      turnRounding_ = kSenseTurnRounding * (1.0 + axesNormMost_);
    }
  }
  // Must follow the comparison and the turn measurement, both of which read the previous words
  // from geometry_.
  std::copy(words, words + n, geometry_);
  geometryLength_ = n;
  // The negated comparison also catches a NaN sum. When the turn or its count runs out, a new
  // generation begins although the function still returns true for the unchanged shape.
  if (!sameShape || !(turned_ <= kSenseTurnMost) || turnCount_ >= kSenseTurnCountMost) BeginGeometryGeneration();
  return sameShape;
}

// Gives the present geometry a number that is never 0, since 0 stands for none, and starts the
// turn bookkeeping afresh from the present axes. The frames must be up to date when it runs.
void SenseTargetList::BeginGeometryGeneration() {
  if (++geometryCounter_ == 0) {
    // The counter came round: no node may keep a band under a reused generation.
    ForEachList([](SenseTargetBand& list) {
      for (SenseTargetNode* node = list.first; node != nullptr; node = node->next) node->metGeneration = 0;
    });
    geometryCounter_ = 1;
  }
  geometryGeneration_ = geometryCounter_;
  turnCount_ = 0;
  turned_ = 0.0;
  axesNormMost_ = std::max(sense_list::AxesNorm(frames_[0].axes), sense_list::AxesNorm(frames_[1].axes));
  turnRounding_ = kSenseTurnRounding * (1.0 + axesNormMost_);
}

// A candidate outside this sense's kind is dropped without a trace. No search for an existing node
// is made, so adding the same instance and key twice gives two nodes. The new node belongs to the
// list it is appended to.
void SenseTargetList::AddCandidate(Instance* owner, Instance* candidate, uint32_t senseMask, int32_t key) {
  if (candidate == nullptr || (senseMask & kindBit) == 0) return;
  auto* node = new SenseTargetNode;
  uint8_t& stagger = SenseStaggerCounter();
  // The counter is shared through the reference, so successive nodes get successive phases below
  // kStaggerPeriod; being 8 bits wide, it passes from 255 to 0.
  node->entry.phase = static_cast<int32_t>(stagger % kStaggerPeriod);
  ++stagger;
  node->entry.handle = candidate->handle;
  node->entry.key = key;
  // Handle and key must be set by now, because the band search reads the candidate through the
  // node. An index at or past the band count means no band fits.
  const uint32_t index = FindBandIndex(owner, *node);
  if (active == nullptr || index >= ActiveBandCount()) rest.Append(node);
  else bands[index].Append(node);
  ++nodeCount;
}

// With keep, matching nodes in rest move to the band they now fit; without it, matching nodes in
// any band go back to rest. A key of -1 matches every key, and all matching nodes are handled, not
// just the first.
void SenseTargetList::Reclassify(Instance* owner, bool keep, Instance* candidate, int32_t key) {
  const uint32_t count = ActiveBandCount();
  const auto matches = [&](const SenseTargetNode& node) {
    return GetInstance(node.entry.handle) == candidate && (key == -1 || node.entry.key == key);
  };
  if (keep) {
    for (SenseTargetNode* node = rest.first; node != nullptr;) {
      // The successor is read first, because moving the node to another list rewrites its links.
      SenseTargetNode* next = node->next;
      if (matches(*node)) {
        // The mark is set even when no band fits, in which case the node stays in rest with it.
        node->entry.state |= SenseTargetEntry::kCandidate;
        const uint32_t index = FindBandIndex(owner, *node);
        if (index < count) {
          rest.Unlink(node);
          bands[index].Prepend(node);
        }
      }
      node = next;
    }
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    for (SenseTargetNode* node = bands[i].first; node != nullptr;) {
      SenseTargetNode* next = node->next;
      if (matches(*node)) {
        bands[i].Unlink(node);
        rest.Prepend(node);
        node->entry.state &= ~SenseTargetEntry::kCandidate;
        // The current target has just left its band, so it becomes the previous one and its
        // validity flags go. The instance's targeted flag is cleared here only when no validation
        // owner is set.
        if (node == current) {
          previous = current;
          current = nullptr;
          flags &= ~(kCurrentValid | kCurrentInRest);
          if (validationOwner == nullptr) SetTargetedFlag(candidate, false);
        }
      }
      node = next;
    }
  }
}

// The band test comes first, so sight is checked only for a candidate that sits in a band, and
// only where the active definition asks for it.
bool SenseTargetList::IsCandidateAccepted(Instance* owner, SenseTargetNode& node) {
  if (FindBandIndex(owner, node) >= ActiveBandCount()) return false;
  return active == nullptr || (active->flags & kSenseNeedsSight) == 0 || CheckVisibility(owner, node);
}

// The higher priority wins, and a node whose instance is gone counts as 0. Equal priorities go to
// the one nearer the sensor point, whatever frame the band uses. If that is equal too, or an
// instance or the owner is missing, b is returned.
SenseTargetNode* SenseTargetList::CompareByPriority(Instance* owner, SenseTargetNode* a, SenseTargetNode* b) {
  Instance* ia = GetInstance(a->entry.handle);
  Instance* ib = GetInstance(b->entry.handle);
  TargetComponentReads& reads = GetTargetComponentReads();
  const float pa = ia != nullptr ? reads.Priority(*ia) : 0.0f;
  const float pb = ib != nullptr ? reads.Priority(*ib) : 0.0f;
  if (pa != pb) return pa > pb ? a : b;
  if (ia == nullptr || ib == nullptr || owner == nullptr) return b;
  const Vector3 from = FrameOf(owner, false).point;
  return DistanceSquared3(from, SenseFocusPoint(*ia, a->entry.key)) <
                 DistanceSquared3(from, SenseFocusPoint(*ib, b->entry.key))
             ? a
             : b;
}

// Stores one number per node so that a sort need not measure each pair again. False means the key
// cannot be reduced to that here, being scored in pairs or read from more than the frame, or that
// the band has no conditions; the nodes then hold no fresh measures.
bool SenseTargetList::MeasureNodesForSort(const SenseBandDefinition& band, Instance* owner, SenseTargetBand& nodes,
                                          SenseCandidateCache* shared) {
  namespace sc = sense_conditions;
  if (band.conditionCount == 0) return false;
  const SenseCondition& key = band.conditions[0];
  switch (key.kind) {
    case sc::kCameraAngle:
    case sc::kCameraScoreSort:
    case sc::kSensorScoreSort:
    case sc::kCombatTarget:
    case sc::kScreenSort:
    case sc::kPrioritySort:
    case sc::kCoverAlignment:
      return false;
    default:
      break;
  }
  const bool geometric = key.kind >= sc::kDistance && key.kind <= sc::kElevation;
  const SenseFrame& frame = FrameOf(owner, band.eyeFrame);
  const uint32_t frameIndex = band.eyeFrame ? 1 : 0;
  for (SenseTargetNode* node = nodes.first; node != nullptr; node = node->next) {
    SenseCandidateSample* sample = shared != nullptr ? shared->Find(node->entry.handle, node->entry.key) : nullptr;
    // With a shared cache, the cache alone decides: a node without a sample there counts as gone,
    // and its handle is not resolved.
    Instance* instance = shared != nullptr ? (sample != nullptr ? sample->instance : nullptr)
                                           : GetInstance(node->entry.handle);
    node->sortGone = instance == nullptr;
    if (instance == nullptr) continue;
    if (sample != nullptr && !sample->hasPoint) {
      sample->point = SenseFocusPoint(*instance, node->entry.key);
      sample->hasPoint = true;
    }
    if (key.kind == sc::kDistance && sample != nullptr && sample->measures[frameIndex].hasDistance) {
      // Measured by the band test this frame, with the same operations.
      node->sortMeasure = sample->measures[frameIndex].distance;
      continue;
    }
    const Vector3 point = sample != nullptr ? sample->point : SenseFocusPoint(*instance, node->entry.key);
    // Kinds outside 1 to 6 fall back to squared distance, as the default case of CompareBySort
    // does; the two must agree or the order would depend on the path taken. Distances 3 and 4
    // become 9 and 16, which sort alike.
    node->sortMeasure = geometric ? MeasureFromSensor(key.kind, key, frame, point) : DistanceSquared3(frame.point, point);
  }
  return true;
}

// The band's first condition doubles as its sort key. A node whose instance is gone loses to one
// that is present, and a is returned when nothing separates the two, so the argument order matters
// for ties.
SenseTargetNode* SenseTargetList::CompareBySort(const SenseBandDefinition& band, Instance* owner, SenseTargetNode* a,
                                                SenseTargetNode* b) {
  namespace sc = sense_conditions;
  if (band.conditionCount == 0) return a;
  const SenseCondition& key = band.conditions[0];
  Instance* ia = GetInstance(a->entry.handle);
  Instance* ib = GetInstance(b->entry.handle);
  if (ia == nullptr) return ib == nullptr ? a : b;
  if (ib == nullptr) return a;
  if (key.kind == sc::kPrioritySort) return CompareByPriority(owner, a, b);
  if (key.kind == sc::kCombatTarget && owner != nullptr) {
    SenseWorld& world = GetSenseWorld();
    // A combat target wins outright, whatever the direction, and a is asked first. Only when
    // neither is one do the screen measures decide.
    if (world.TestCondition(sc::kCombatTarget, 0.0f, *owner, *ia, {})) return a;
    if (world.TestCondition(sc::kCombatTarget, 0.0f, *owner, *ib, {})) return b;
  }
  const SenseFrame& frame = FrameOf(owner, band.eyeFrame);
  const Vector3 pa = SenseFocusPoint(*ia, a->entry.key);
  const Vector3 pb = SenseFocusPoint(*ib, b->entry.key);
  float ma = 0.0f;
  float mb = 0.0f;
  Vector3 camera, axis;
  switch (key.kind) {
    case sc::kDistance:
    case sc::kHorizontalDistanceSquared:
    case sc::kHeightDifference:
    case sc::kAngle:
    case sc::kHorizontalAngle:
    case sc::kElevation:
      ma = MeasureFromSensor(key.kind, key, frame, pa);
      mb = MeasureFromSensor(key.kind, key, frame, pb);
      break;
    case sc::kCameraAngle:
    case sc::kCameraScoreSort:
      // Measured from the camera; without one every candidate measures alike.
      if (sc::CameraOf(owner, &camera, &axis)) {
        // In the score kinds, direction and limit serve as weights rather than as a comparison;
        // the direction is still read again at the end to choose the order.
        const TargetAngleWeights weights =
            key.kind == sc::kCameraAngle ? TargetAngleWeights{} : TargetAngleWeights{key.direction, key.limit};
        ScoreTargetAngles(&ma, &mb, weights, axis, camera, pa, pb);
      }
      break;
    case sc::kSensorScoreSort: {
      // Forward is the second row of the axes reversed: identity axes look along (0, -1, 0).
      const Vector3 forward = {-frame.axes.m[1][0], -frame.axes.m[1][1], -frame.axes.m[1][2], 0.0f};
      ScoreTargetAngles(&ma, &mb, TargetAngleWeights{key.direction, key.limit}, forward, frame.point, pa, pb);
      break;
    }
    case sc::kCombatTarget:
    case sc::kScreenSort: {
      Vector3 aimA = pa;
      Vector3 aimB = pb;
      GetTargetRecordAimPoint(sc::kAimPointSelector, &aimA, &a->entry);
      GetTargetRecordAimPoint(sc::kAimPointSelector, &aimB, &b->entry);
      sc::ScreenMeasures(owner, aimA, aimB, &ma, &mb);
      break;
    }
    case sc::kCoverAlignment:
      if (owner != nullptr) {
        ma = GetSenseWorld().CoverAimAlignment(*owner, pa);
        mb = GetSenseWorld().CoverAimAlignment(*owner, pb);
      }
      break;
    default:
      ma = DistanceSquared3(frame.point, pa);
      mb = DistanceSquared3(frame.point, pb);
      break;
  }
  if (ma == mb) return a;
  // Direction 0 prefers the smaller measure, any other the larger: measures 4 and 9 give a for 0
  // and b for 1. The same word that means "at least" in CheckCondition thus means smallest first
  // here.
  return (key.direction == 0) == (ma < mb) ? a : b;
}

}  // namespace zyn
