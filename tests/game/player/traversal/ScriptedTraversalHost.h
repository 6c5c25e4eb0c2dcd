/*
 * Answers the traversal search's questions from public fields and keeps what the search passes
 * back in public vectors, so a test can set up a situation, run the search and inspect both sides.
 * SetupContext copies the scripted velocity, limits and trajectory into the context, and
 * GatherCandidates then gives that trajectory to the scripted candidates. Ray casts are worked out
 * against the boxes, while most other answers are plain field values that ignore their arguments.
 * Fields are read at the time of the call, but a context already set up keeps its copies. The
 * records grow until the test clears them.
 */
#pragma once
// A scripted traversal host: the candidates the gathering step returns, a collision world of
// axis boxes (with a water volume and moving things), her controllers' entry values, her
// sticks, target and tuning, and records of what the search handed over.
//
//   test_traversal::ScriptedTraversalHost host;
//   zyn::ScopedService<zyn::TraversalHost> use(zyn::TraversalHostSlot(), host);
//   host.gathered.push_back(candidate);

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/TraversalRecords.h"

namespace test_traversal {

/// A box of the scripted world; a ray hits it where it enters.
struct Box {
  // The minimum must not exceed the maximum on any axis: a ray parallel to an axis with swapped
  // bounds would miss, while a slanted one could still hit.
  zyn::Vector3 minimum, maximum;
  // Copied whole into the result of a hit, after which CastRay replaces the position, so a
  // position set here is lost.
  zyn::TraversalHit hit;  // the velocities and water of what it is
};

class ScriptedTraversalHost final : public zyn::TraversalHost {
 public:
  // The ray and its mask are recorded before the test, so misses are in the records too and both
  // vectors share an index. The mask does not filter the boxes. On a miss the caller's hit is left
  // untouched.
  bool CastRay(uint32_t mask, const zyn::Vector3& from, const zyn::Vector3& to, zyn::Instance*,
               zyn::TraversalHit* hit) override {
    rays.push_back({from, to});
    masks.push_back(mask);
    // 2 is also what Enter returns for a miss, so the strict comparison below skips misses. Of two
    // boxes entered at the same fraction, the earlier in the list wins.
    float best = 2.0f;
    for (const Box& box : boxes) {
      const float t = Enter(box, from, to);
      if (t < best) {
        best = t;
        *hit = box.hit;
      }
    }
    if (best > 1.0f) return false;
    // Must come after the copy of the box's hit, which would otherwise overwrite it. A ray from z
    // 100 to z -100 onto a box with its top at 0 has best 0.5 and lands at z 0.
    hit->position = {from.x + (to.x - from.x) * best, from.y + (to.y - from.y) * best,
                     from.z + (to.z - from.z) * best, 0.0f};
    return true;
  }
  // An empty vector means the markup has no dynamic data. The size is not passed on, so a test
  // must make the vector long enough for every byte the search reads, and resizing it can
  // invalidate a pointer already given out.
  const uint8_t* DynamicMarkupData(const zyn::Markup&) override { return dynamic.empty() ? nullptr : dynamic.data(); }
  /// The markup's own velocity stands for its owner's motion at every point.
  zyn::Vector3 MarkupPointVelocity(const zyn::Markup& m, const zyn::Vector3&) override { return m.velocity; }
  bool CameraView(zyn::Instance&, zyn::Matrix*, float*) override { return false; }
  float Gravity() override { return gravity; }
  bool IsNearLevel(const zyn::Markup&) override { return nearLevel; }
  bool TestLedge(zyn::Instance&, const zyn::Markup&, const zyn::Vector3&, float, bool standing) override {
    ledgeTests.push_back(standing);
    return ledgeHolds;
  }
  zyn::Vector3 FrameZAt(const zyn::Markup&, float) override { return frameZ; }
  bool HasNetworkObject(zyn::Instance&) override { return networked; }
  bool HasAuthority(zyn::Instance&) override { return authority; }
  bool NetworkActive() override { return online; }
  // With no claimed markup set, each contact that has a markup is allowed, but one whose markup is
  // null equals the null claim and is refused.
  bool ClaimAllows(zyn::Instance&, const zyn::Contact& c) override { return c.markup != claimed; }
  // The three value types live in separate maps: an entry stored in floats is not found here, even
  // under the same controller and entry.
  bool EntryInt(zyn::Instance&, int32_t controller, int32_t entry, int32_t* out) override {
    return Read(ints, controller, entry, out);
  }
  bool EntryFloat(zyn::Instance&, int32_t controller, int32_t entry, float* out) override {
    return Read(floats, controller, entry, out);
  }
  bool EntryBool(zyn::Instance&, int32_t controller, int32_t entry, bool* out) override {
    return Read(bools, controller, entry, out);
  }
  float TimeInState(zyn::Instance&) override { return timeInState; }
  uint32_t FramesSinceTimingStamp(zyn::Instance&) override { return framesSinceStamp; }
  const zyn::Markup* ActivityMarkup(zyn::Instance&) override { return activityMarkup; }
  bool GravityContactSettled(zyn::Instance&) override { return settled; }
  const zyn::PredictionRequest* FindPredictionRequest(zyn::Instance&, int32_t id) override {
    return request != nullptr && request->id == id ? request : nullptr;
  }
  const zyn::PlayerTraversalData& ObjectData(zyn::Instance&) override { return objectData; }
  const zyn::TraversalData& GetTraversalData(zyn::Instance&, const zyn::Markup*) override { return traversalData; }
  zyn::Vector3 TotalVelocity(zyn::Instance&) override { return totalVelocity; }
  zyn::Vector3 BodyVelocity(zyn::Instance&) override { return bodyVelocity; }
  void ReachHeights(zyn::Instance&, float out[3]) override {
    for (int i = 0; i < 3; ++i) out[i] = reachHeights[i];
  }
  zyn::TraversalSticks Sticks(zyn::Instance&) override { return sticks; }
  bool InCoverOrForcedCrouch(zyn::Instance&) override { return inCover; }
  bool CoverCrouch(zyn::Instance&) override { return coverCrouch; }
  // The target is copied out even when the answer is false.
  bool Target(zyn::Instance&, zyn::TraversalTarget* out) override {
    *out = target;
    return target.markup != nullptr;
  }
  bool HasPendingMarkup(zyn::Instance&) override { return pendingMarkup; }
  zyn::Vector3 StoredReferenceDirection(zyn::Instance&) override { return referenceDirection; }
  float LinkHeading(zyn::Instance&, const zyn::MarkupLink&) override { return linkHeading; }
  bool LinkedInstanceValid(const zyn::MarkupLink&) override { return linkValid; }
  void GatherCandidates(zyn::Instance&, const zyn::TraversalSearchContext& ctx,
                        zyn::SearchList<zyn::Candidate>& out) override {
    ++gatherings;
    // Taken by value, so the trajectory is set on a copy and the scripted list stays as the test
    // wrote it. A trajectory the test put on a candidate is replaced by the context's.
    for (zyn::Candidate c : gathered) {
      c.trajectory = ctx.trajectory;
      out.Push(c);
    }
  }
  bool CandidateAllowed(const zyn::TraversalSearchContext&, const zyn::Candidate&) override { return allowed; }
  // One scripted answer serves all candidates; the window's start and end are recorded so a test
  // can check what was asked.
  bool ReachTest(const zyn::TraversalSearchContext&, const zyn::Candidate&, const zyn::Vector3&, float,
                 const zyn::Vector3& start, const zyn::Vector3& end, const zyn::Vector3&) override {
    windows.push_back({start, end});
    return reach;
  }
  bool SegmentFits(const zyn::TraversalSearchContext&, const zyn::Candidate&, const zyn::Vector3&, const zyn::Vector3&,
                   const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {
    return fits;
  }
  // Passes whatever the angle is; a test checks the limit through the record instead.
  bool ContactAngleWithin(const zyn::TraversalSearchContext&, const zyn::Candidate&, float limit) override {
    angleLimits.push_back(limit);
    return true;
  }
  // Compares addresses, so the default null excludes nothing.
  bool IsExcludedForSearch(const zyn::Markup& m) override { return &m == excluded; }
  bool SpeedLimitExcluded(zyn::Instance&, const zyn::Markup&) override { return false; }
  zyn::Vector3 ComputeAttachPoint(zyn::Instance&, float, const zyn::Vector3& point, const zyn::Markup&,
                                  const zyn::Vector3&, int32_t) override {
    return point;
  }
  /// The markup's point at the position; the direction is kept.
  zyn::Vector3 ComputeLinkPoint(zyn::Instance&, const zyn::Markup& m, float position,
                                const zyn::Vector3& direction) override {
    linkDirections.push_back(direction);
    return m.GetPointAt(position);
  }
  zyn::Vector3 ComputeLinkTarget(zyn::Instance&, const zyn::Candidate& c) override { return c.point; }
  zyn::Vector3 MarkupMoveDirection(zyn::Instance&, const zyn::Markup& m, int32_t segment,
                                   const zyn::Vector3&) override {
    return m.GetSegmentDirection(segment, 0.0f);
  }
  // The height is written even when the answer is that nothing is crossed.
  bool CrossPlane(const zyn::SearchTrajectory&, const zyn::Vector3&, const zyn::Vector3&, float* height) override {
    *height = crossHeight;
    return crosses;
  }
  void BuildLedgeFrame(zyn::Instance&, zyn::Matrix* frame, const zyn::Markup&, float, const zyn::Vector3& point) override {
    frame->BuildTranslation(point);
  }
  int32_t ClassifyLedgeFrame(zyn::Instance&, const zyn::Matrix&, const zyn::Markup&, float) override {
    return ledgeFrameClass;
  }
  void SetupMotion(zyn::Instance&, const zyn::PredictionRequest&, float heading) override { headings.push_back(heading); }
  zyn::Vector3 AimHeading(zyn::Instance&, const zyn::PredictionRequest&) override { return {}; }
  zyn::Instance* ResolveKeptTarget(zyn::Instance&) override { return nullptr; }
  // Sets only the fields below; others in the context, such as the target, stay as the caller left
  // them.
  void SetupContext(zyn::TraversalSearchContext& ctx, const zyn::PredictionRequest&, zyn::Instance& player) override {
    ctx.origin = {player.position.x, player.position.y, player.position.z, 0.0f};
    ctx.velocity = velocity;
    ctx.heading = player.rotation.z;
    ctx.timeLimit = timeLimit;
    ctx.distanceLimit = distanceLimit;
    ctx.angleLimit = angleLimit;
    // Reads the origin from the context, so it has to follow that assignment or the arc would
    // start from the old origin.
    ctx.trajectory = {ctx.origin, velocity, gravity, duration};
    ctx.referenceDirection = referenceDirection;
    ctx.defaultTag = defaultTag;
  }
  // Records the contact and reports success without changing the link, so a test must look at
  // applied rather than at the link.
  bool ApplyTarget(zyn::Instance&, zyn::MarkupLink&, const zyn::Contact& c, const zyn::TraversalSearchContext&) override {
    applied.push_back(c);
    return true;
  }
  void ApplyFreeMotion(zyn::Instance&, zyn::MarkupLink&, const zyn::Vector3& hit,
                       const zyn::TraversalSearchContext&) override {
    freeMotions.push_back(hit);
  }
  void PublishPrediction(zyn::Instance&, float deltaZ, float contactTime) override {
    published.push_back({deltaZ, contactTime});
  }

  // The world.
  std::vector<Box> boxes;
  std::vector<uint8_t> dynamic;
  // Serves both Gravity() and the trajectory made in SetupContext, so the two agree unless a test
  // changes the context itself.
  float gravity = -1.7888844f;
  bool nearLevel = false;
  zyn::Vector3 frameZ = {0.0f, 0.0f, 1.0f, 0.0f};
  // The network.
  bool networked = false, authority = true, online = false;
  bool ledgeHolds = false;
  std::vector<bool> ledgeTests;  ///< the standing flag of every ledge test
  const zyn::Markup* claimed = nullptr;
  // Her controllers: {controller, entry} -> value.
  std::map<std::pair<int32_t, int32_t>, int32_t> ints;
  std::map<std::pair<int32_t, int32_t>, float> floats;
  std::map<std::pair<int32_t, int32_t>, bool> bools;
  float timeInState = 0.0f;
  uint32_t framesSinceStamp = 0;
  const zyn::Markup* activityMarkup = nullptr;
  bool settled = false;
  // The player.
  const zyn::PredictionRequest* request = nullptr;  // her one request
  zyn::PlayerTraversalData objectData = {};
  zyn::TraversalData traversalData = {};
  zyn::Vector3 totalVelocity = {}, bodyVelocity = {};
  float reachHeights[3] = {};
  zyn::TraversalSticks sticks;
  bool inCover = false, coverCrouch = false, pendingMarkup = false, linkValid = true;
  zyn::TraversalTarget target;
  zyn::Vector3 referenceDirection = {};
  float linkHeading = 0.0f;
  // The player code.
  std::vector<zyn::Candidate> gathered;
  // By default the allowed, reach and fit checks pass, so a test turns off just the one it is
  // about. Plane crossing starts as false.
  bool allowed = true, reach = true, fits = true, crosses = false;
  float crossHeight = 0.0f;
  const zyn::Markup* excluded = nullptr;
  int32_t ledgeFrameClass = 1;
  // The context the traversal code sets up.
  zyn::Vector3 velocity = {};
  float timeLimit = 100.0f, distanceLimit = 100.0f, angleLimit = 1.0f, duration = 30.0f;
  uint16_t defaultTag = 0;
  // What the search did.
  std::vector<std::pair<zyn::Vector3, zyn::Vector3>> rays;
  std::vector<uint32_t> masks;
  std::vector<std::pair<zyn::Vector3, zyn::Vector3>> windows;
  std::vector<float> angleLimits;
  std::vector<float> headings;
  std::vector<zyn::Contact> applied;
  std::vector<zyn::Vector3> freeMotions;
  // The height difference comes first in each pair, the contact time second.
  std::vector<std::pair<float, float>> published;
  std::vector<zyn::Vector3> linkDirections;
  // Counts calls, including those that returned no candidates.
  int gatherings = 0;

 private:
  // A missing key returns false and leaves the output alone, so a stored 0 or false is distinct
  // from no entry at all.
  template <class T>
  static bool Read(const std::map<std::pair<int32_t, int32_t>, T>& values, int32_t controller, int32_t entry, T* out) {
    const auto found = values.find({controller, entry});
    if (found == values.end()) return false;
    *out = found->second;
    return true;
  }
  // The fraction of the ray where it enters the box (slab test); above 1 when it misses.
  static float Enter(const Box& box, const zyn::Vector3& from, const zyn::Vector3& to) {
    const float lo[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
    const float hi[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
    const float a[3] = {from.x, from.y, from.z};
    const float d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    // The range starts as the whole ray, 0 to 1. A ray that begins inside a box therefore enters
    // at 0, and a box beyond the ray's end is a miss.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
      // A ray that does not move along this axis cannot be divided by its length there. It misses
      // if it starts outside the slab; starting exactly on a face counts as inside.
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < lo[i] || a[i] > hi[i]) return 2.0f;
        continue;
      }
      float t0 = (lo[i] - a[i]) / d[i], t1 = (hi[i] - a[i]) / d[i];
      // A ray running towards lower values meets the upper face first. From z 10 to -10 through a
      // slab from -10 to 0, t0 is 1 and t1 is 0.5, so they swap.
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) enter = t0;
      if (t1 < leave) leave = t1;
      // The slabs share no part of the ray. Equal values still pass, so a ray that just touches an
      // edge or corner is a hit.
      if (enter > leave) return 2.0f;
    }
    return enter;
  }
};

}  // namespace test_traversal
