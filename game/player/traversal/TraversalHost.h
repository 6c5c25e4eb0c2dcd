#pragma once
// What the traversal target search asks of the rest of the game: the collision world's rays,
// the network's authority, the player's controllers, her movement input, target and tuning,
// the player code's gathering and candidate tests, the ledge-frame operations and the
// traversal code's motion set-up and target hand-over. The player's host answers from her
// record what the player keeps (her controllers' entries and time in state, her target and
// attachment, her pending markup, velocities, stick and crouch cover, her network object,
// her prediction requests); the markup frame is the markup's own; rays go to the game's
// collision world and the gathering and candidate tests are the player code's
// (PlayerSearchSteps.h); the steps whose code is not built yet answer in the way that takes no
// target. Tests put in their own scripted host.
//
//   zyn::TraversalHost& host = zyn::GetTraversalHost();
//   if (host.CastRay(0x2418C7, from, to, character, &hit)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/traversal/search/PlayerSearchSteps.h"
#include "game/player/traversal/search/SearchRecords.h"

namespace zyn {

class Instance;
struct Markup;
struct MarkupLink;
struct PlayerTraversalData;
struct TraversalData;

/// What a ray met.
struct TraversalHit {
  Vector3 position = {};
  Vector3 linearVelocity = {};   ///< of the thing hit (its body, or its bone motion per frame)
  Vector3 angularVelocity = {};
  bool water = false;            ///< a water volume
  float waterLevel = 0.0f;       ///< its surface height at the hit
};

/// The player's movement input as the search reads it.
struct TraversalSticks {
  float stickHeading = 0.0f;  ///< [0, 2 pi)
  float rawHeading = 0.0f;
  float alternateHeading = 0.0f;
  float magnitude = 0.0f;     ///< 0: the stick is at rest
};

/// The player's current target: its markup and her attachment to it.
struct TraversalTarget {
  Markup* markup = nullptr;
  float position = 0.0f;
  Vector3 attachPoint = {};
  Vector3 attachNormal = {};
};

class TraversalHost {
 public:
  virtual ~TraversalHost() = default;

  // The world.
  /// Casts one ray with the collision mask, ignoring `ignore`; true with `hit` filled on a hit.
  virtual bool CastRay(uint32_t mask, const Vector3& from, const Vector3& to, Instance* ignore,
                       TraversalHit* hit) = 0;
  /// The markup's dynamic data bytes (at least 84), or null without any.
  virtual const uint8_t* DynamicMarkupData(const Markup& markup) = 0;
  /// The velocity of the markup point: the owner's body, else its bone motion per frame step.
  virtual Vector3 MarkupPointVelocity(const Markup& markup, const Vector3& point) = 0;
  /// Her camera's view matrix and field-of-view value; false without a camera.
  virtual bool CameraView(Instance& player, Matrix* view, float* fieldOfView) = 0;
  /// The game's gravity (units per frame squared).
  virtual float Gravity() = 0;
  /// A markup of the near-level kinds whose first segment lies within the tuning angle of level.
  virtual bool IsNearLevel(const Markup& markup) = 0;
  /// The z axis of the markup's frame at a parameter.
  virtual Vector3 FrameZAt(const Markup& markup, float parameter) = 0;
  /// The ledge test of a markup at a point and position along it (`standing`: the ledge of
  /// a standing attach); true when the ledge holds her.
  virtual bool TestLedge(Instance& player, const Markup& markup, const Vector3& point, float position,
                         bool standing) = 0;

  // The network.
  virtual bool HasNetworkObject(Instance& player) = 0;
  /// No network object, or the master copy here with no operation pending.
  virtual bool HasAuthority(Instance& player) = 0;
  /// True while a multiplayer layer is active.
  virtual bool NetworkActive() = 0;
  /// Online: no other player has claimed the contact's markup point.
  virtual bool ClaimAllows(Instance& player, const Contact& contact) = 0;

  // Her controllers.
  virtual bool EntryInt(Instance& player, int32_t controller, int32_t entry, int32_t* out) = 0;
  virtual bool EntryFloat(Instance& player, int32_t controller, int32_t entry, float* out) = 0;
  virtual bool EntryBool(Instance& player, int32_t controller, int32_t entry, bool* out) = 0;
  /// Controller 0's time in its state (frames).
  virtual float TimeInState(Instance& player) = 0;
  /// Frames since controller 0's timing stamp (unsigned arithmetic of the play clock).
  virtual uint32_t FramesSinceTimingStamp(Instance& player) = 0;
  /// The markup of controller 0's activity work area, or null.
  virtual const Markup* ActivityMarkup(Instance& player) = 0;
  /// The gravity-contact wait of the classification rules.
  virtual bool GravityContactSettled(Instance& player) = 0;

  // The player.
  /// Her prediction request of that id, or null.
  virtual const PredictionRequest* FindPredictionRequest(Instance& player, int32_t id) = 0;
  virtual const PlayerTraversalData& ObjectData(Instance& player) = 0;
  /// The traversal data for the markup; never null.
  virtual const TraversalData& GetTraversalData(Instance& player, const Markup* markup) = 0;
  virtual Vector3 TotalVelocity(Instance& player) = 0;
  /// The body velocity in frame 1 (world).
  virtual Vector3 BodyVelocity(Instance& player) = 0;
  virtual void ReachHeights(Instance& player, float out[3]) = 0;
  virtual TraversalSticks Sticks(Instance& player) = 0;
  virtual bool InCoverOrForcedCrouch(Instance& player) = 0;
  /// The character's "cover_crouch" variable.
  virtual bool CoverCrouch(Instance& player) = 0;
  /// Her current target; false without one (the attach normal is filled either way).
  virtual bool Target(Instance& player, TraversalTarget* out) = 0;
  virtual bool HasPendingMarkup(Instance& player) = 0;
  virtual Vector3 StoredReferenceDirection(Instance& player) = 0;
  virtual float LinkHeading(Instance& player, const MarkupLink& link) = 0;
  /// The link's stored object is empty or still valid.
  virtual bool LinkedInstanceValid(const MarkupLink& link) = 0;

  // The player code's search steps.
  /// Fills `out` with the markups near the predicted path.
  virtual void GatherCandidates(Instance& player, const TraversalSearchContext& ctx, SearchList<Candidate>& out) = 0;
  virtual bool CandidateAllowed(const TraversalSearchContext& ctx, const Candidate& cand) = 0;
  virtual bool ReachTest(const TraversalSearchContext& ctx, const Candidate& cand, const Vector3& point, float heading,
                         const Vector3& windowStart, const Vector3& windowEnd, const Vector3& moveDirection) = 0;
  virtual bool SegmentFits(const TraversalSearchContext& ctx, const Candidate& cand, const Vector3& a, const Vector3& b,
                           const Vector3& segmentStart, const Vector3& segmentEnd, const Vector3& point) = 0;
  virtual bool ContactAngleWithin(const TraversalSearchContext& ctx, const Candidate& cand, float limit) = 0;
  virtual bool IsExcludedForSearch(const Markup& markup) = 0;
  /// The two markups the traversal data leaves out of the launch's speed limit.
  virtual bool SpeedLimitExcluded(Instance& player, const Markup& markup) = 0;
  virtual Vector3 ComputeAttachPoint(Instance& player, float parameter, const Vector3& point, const Markup& markup,
                                     const Vector3& direction, int32_t cls) = 0;
  /// Her attach point on the markup at the position (segment index plus fraction), met from
  /// the direction.
  virtual Vector3 ComputeLinkPoint(Instance& player, const Markup& markup, float position,
                                   const Vector3& direction) = 0;
  virtual Vector3 ComputeLinkTarget(Instance& player, const Candidate& cand) = 0;
  virtual Vector3 MarkupMoveDirection(Instance& player, const Markup& markup, int32_t segment,
                                      const Vector3& point) = 0;
  /// The height where the path crosses the segment's vertical plane; false when it does not.
  virtual bool CrossPlane(const SearchTrajectory& path, const Vector3& segmentStart, const Vector3& segmentEnd,
                          float* height) = 0;

  // The ledge operations.
  virtual void BuildLedgeFrame(Instance& player, Matrix* frame, const Markup& markup, float parameter,
                               const Vector3& point) = 0;
  /// 1: a top to climb out onto from the frame; 0 or 2: none (alias Ledge::CornerClimbOutProbe).
  virtual int32_t ClassifyLedgeFrame(Instance& player, const Matrix& frame, const Markup& markup,
                                     float parameter) = 0;

  // The traversal code.
  virtual void SetupMotion(Instance& player, const PredictionRequest& request, float heading) = 0;
  virtual Vector3 AimHeading(Instance& player, const PredictionRequest& request) = 0;
  virtual Instance* ResolveKeptTarget(Instance& player) = 0;
  virtual void SetupContext(TraversalSearchContext& ctx, const PredictionRequest& request, Instance& player) = 0;
  /// Hands the chosen contact over; true when a target was applied.
  virtual bool ApplyTarget(Instance& player, MarkupLink& link, const Contact& contact,
                           const TraversalSearchContext& ctx) = 0;
  virtual void ApplyFreeMotion(Instance& player, MarkupLink& link, const Vector3& hit,
                               const TraversalSearchContext& ctx) = 0;
  /// The predicted-markup variables of the character instance.
  virtual void PublishPrediction(Instance& player, float deltaZ, float contactTime) = 0;
};

/// The player's answers, and the least ones of the steps not built: no dynamic markup data
/// and no ledge holds her.
class PlayerTraversalHost final : public TraversalHost {
 public:
  /// The game's collision world: the hit's position, and what was hit: a water volume with its
  /// level, or the linear and angular velocity of its physics body.
  bool CastRay(uint32_t mask, const Vector3& from, const Vector3& to, Instance* ignore, TraversalHit* hit) override;
  const uint8_t* DynamicMarkupData(const Markup&) override { return nullptr; }
  /// Zero unless the markup is carried by its owner: then its owner's body's velocity at the
  /// point, else its bone's motion over one frame.
  Vector3 MarkupPointVelocity(const Markup& markup, const Vector3& point) override;
  /// Her camera's view (the player's camera service).
  bool CameraView(Instance& player, Matrix* view, float* fieldOfView) override;
  float Gravity() override;
  bool IsNearLevel(const Markup&) override { return false; }
  /// The markup's own frame.
  Vector3 FrameZAt(const Markup& markup, float parameter) override;
  bool TestLedge(Instance&, const Markup&, const Vector3&, float, bool) override { return false; }
  bool HasNetworkObject(Instance& player) override;
  /// No network object, or a copy controlled here.
  bool HasAuthority(Instance& player) override;
  bool NetworkActive() override { return false; }
  bool ClaimAllows(Instance&, const Contact&) override { return true; }
  bool EntryInt(Instance& player, int32_t controller, int32_t entry, int32_t* out) override;
  bool EntryFloat(Instance& player, int32_t controller, int32_t entry, float* out) override;
  bool EntryBool(Instance& player, int32_t controller, int32_t entry, bool* out) override;
  float TimeInState(Instance& player) override;
  /// Frames since her first controller's timing stamp, less the time that ran slowed.
  uint32_t FramesSinceTimingStamp(Instance& player) override;
  const Markup* ActivityMarkup(Instance&) override { return nullptr; }
  /// Her first controller's last gravity contact is more than two frames old and no traversal
  /// lock holds her (a stored contact is not kept: none holds).
  bool GravityContactSettled(Instance& player) override;
  /// Her prediction request of that id from her object data.
  const PredictionRequest* FindPredictionRequest(Instance& player, int32_t id) override;
  const PlayerTraversalData& ObjectData(Instance&) override;
  /// A unit markup's own traversal data, else the defaults (all zero).
  const TraversalData& GetTraversalData(Instance&, const Markup* markup) override;
  Vector3 TotalVelocity(Instance& player) override;
  Vector3 BodyVelocity(Instance& player) override;
  void ReachHeights(Instance&, float out[3]) override { out[0] = out[1] = out[2] = 0.0f; }
  /// Her stick's heading and magnitude, and its own heading plus pi as the raw one; the
  /// alternate heading is not kept (0).
  TraversalSticks Sticks(Instance& player) override;
  /// In cover (her combat side's cover posture) or forced to crouch.
  bool InCoverOrForcedCrouch(Instance& player) override;
  bool CoverCrouch(Instance& player) override;
  bool Target(Instance& player, TraversalTarget* out) override;
  bool HasPendingMarkup(Instance& player) override;
  /// The reference direction of her last search's motion.
  Vector3 StoredReferenceDirection(Instance& player) override;
  float LinkHeading(Instance&, const MarkupLink&) override { return 0.0f; }
  bool LinkedInstanceValid(const MarkupLink&) override { return true; }
  /// The markups near her path (PlayerSearchSteps.h).
  void GatherCandidates(Instance& player, const TraversalSearchContext& ctx, SearchList<Candidate>& out) override;
  bool CandidateAllowed(const TraversalSearchContext& ctx, const Candidate& cand) override;
  bool ReachTest(const TraversalSearchContext& ctx, const Candidate&, const Vector3& point, float heading,
                 const Vector3& windowStart, const Vector3& windowEnd, const Vector3&) override;
  /// The segment shows the limits' fit span across `a`.
  bool SegmentFits(const TraversalSearchContext&, const Candidate&, const Vector3& a, const Vector3& b,
                   const Vector3& segmentStart, const Vector3& segmentEnd, const Vector3&) override;
  /// Free by the traversal data's flag, else the candidate's contact heading within the limit
  /// of the search heading.
  bool ContactAngleWithin(const TraversalSearchContext& ctx, const Candidate& cand, float limit) override;
  bool IsExcludedForSearch(const Markup&) override { return false; }
  bool SpeedLimitExcluded(Instance&, const Markup&) override { return false; }
  Vector3 ComputeAttachPoint(Instance&, float, const Vector3& point, const Markup&, const Vector3&, int32_t) override {
    return point;
  }
  /// The markup's point at the position.
  Vector3 ComputeLinkPoint(Instance&, const Markup& markup, float position, const Vector3&) override;
  Vector3 ComputeLinkTarget(Instance&, const Candidate& cand) override { return cand.point; }
  Vector3 MarkupMoveDirection(Instance&, const Markup&, int32_t, const Vector3&) override;
  /// Where the path's line meets the segment's vertical plane, with the path's drop there
  /// (the jump arc's plane crossing); false for a path along the plane or a level-less segment.
  bool CrossPlane(const SearchTrajectory& path, const Vector3& segmentStart, const Vector3& segmentEnd,
                  float* height) override;
  void BuildLedgeFrame(Instance&, Matrix* frame, const Markup&, float, const Vector3& point) override;
  /// The corner climb-out probe of her first controller (2 without one).
  int32_t ClassifyLedgeFrame(Instance& player, const Matrix& frame, const Markup& markup, float parameter) override;
  /// Her motion along the predicted heading (TraversalMotion.h).
  void SetupMotion(Instance& player, const PredictionRequest& request, float heading) override;
  Vector3 AimHeading(Instance&, const PredictionRequest&) override { return {}; }
  Instance* ResolveKeptTarget(Instance&) override { return nullptr; }
  /// Her position, her motion's heading, velocity and reference direction, the path followed
  /// for the time limit, and the search's limits.
  void SetupContext(TraversalSearchContext& ctx, const PredictionRequest& request, Instance& player) override;
  /// The launch toward the contact solved for its time (TraversalSearch::LaunchTowardContact);
  /// her link and candidate record take it, her attach measures are published, and the
  /// instance carrying its markup (when one does) becomes her jump target. False without a
  /// player or a markup (TraversalTargetHandOver.cpp).
  bool ApplyTarget(Instance& player, MarkupLink& link, const Contact& contact,
                   const TraversalSearchContext& ctx) override;
  void ApplyFreeMotion(Instance&, MarkupLink&, const Vector3&, const TraversalSearchContext&) override {}
  void PublishPrediction(Instance&, float, float) override {}

  /// The limits her searches run with.
  TraversalSearchLimits limits;
};

ServiceSlot<TraversalHost>& TraversalHostSlot();
inline TraversalHost& GetTraversalHost() { return TraversalHostSlot().Get(); }

}  // namespace zyn
