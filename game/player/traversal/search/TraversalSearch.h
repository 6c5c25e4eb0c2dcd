#pragma once
// The player's traversal target search: where will the character touch a traversal markup
// next? It predicts her path, gathers markups of the wanted types near it, filters them with
// the request's data-driven rules (each rule a list of measured conditions that set tag bits),
// turns the survivors into contacts, scores them and picks one. The chosen contact becomes her
// traversal target, or, when nothing may be taken, is published as the predicted-markup
// variables.
//
//   zyn::MarkupPrediction prediction;                 // owns the reused lists
//   if (prediction.UpdateLink(*player, link, request)) ...  // a target was applied
//
// Main thread only: the lists are shared by every search. Player-side steps go through the
// traversal host (TraversalHost.h).

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/traversal/search/SearchRecords.h"
#include "game/player/traversal/TraversalRecords.h"

namespace zyn {

class Instance;
struct Matrix;
struct MarkupLink;

/// The launch settings the traversal code hands to LaunchTowardContact.
struct TraversalLaunchSettings {
  static constexpr uint32_t kAimSpeed = 0x80;
  static constexpr uint32_t kSolve = 0x200;

  uint32_t flags = 0;
  Vector3 aim = {};
  float minimumTime = 0.0f;
  float speedLimit = 0.0f;
};

namespace TraversalSearch {

// Rule filters.
/// The set's type list, then its rules in order; a passing rule sets the set's bits (and
/// pushes the candidate to `passing` when given). False for an excluded markup. `plan`, when
/// given, holds this set prepared for this search.
bool ApplyRuleSet(const RuleSet& set, const TraversalSearchContext& ctx, Candidate& cand,
                  SearchList<Candidate>* passing, bool stopAtFirst, const RulePlan* plan = nullptr);
/// Every condition of the rule holds; then the rule's bits are set.
bool RuleHolds(const TraversalRule& rule, Candidate& cand, const TraversalSearchContext& ctx, bool stopAtFirstFailure);
/// RuleHolds over a rule of a prepared set.
bool PreparedRuleHolds(const PreparedRule& rule, Candidate& cand, const TraversalSearchContext& ctx,
                       bool stopAtFirstFailure);
/// ApplyRuleSet over every candidate of the list with the plan's set, stopping at each one's
/// first passing rule; the passing ones are pushed to `passing`.
void ApplyPreparedRuleSet(const RulePlan& plan, const TraversalSearchContext& ctx, SearchList<Candidate>& candidates,
                          SearchList<Candidate>& passing);
/// Prepares the set's rules for the search in `ctx`; false (the plan left empty) when the set
/// has more rules or conditions than the plan holds.
bool PrepareRuleSet(const RuleSet& set, const TraversalSearchContext& ctx, RulePlan& plan);
/// A list test: in the list passes unless `excludes`, not in it passes only with `excludes`.
bool MarkupTypeListPasses(const uint8_t* types, uint32_t count, bool excludes, const Markup& markup);

// Measurements.
bool ConditionHolds(const RuleCondition& c, Candidate& cand, const TraversalSearchContext& ctx, const Vector3& offset);
/// Her position plus the rule's reference offset (the context's when it gives one) turned with her.
Vector3 RuleReferencePoint(const TraversalRule& rule, const TraversalSearchContext& ctx);
/// What of the condition no candidate changes, with `q` her reference point.
PreparedCondition PrepareCondition(const RuleCondition& c, const TraversalSearchContext& ctx, const Vector3& q);
/// ConditionHolds over a prepared condition.
bool PreparedConditionHolds(const PreparedCondition& p, Candidate& cand, const TraversalSearchContext& ctx,
                            const Vector3& q);
Vector3 GetReferenceVector(uint32_t kind, const Candidate& cand, const TraversalSearchContext& ctx, const Vector3& q);
/// The vector kind reads only her, the search and the reference point, never the candidate.
bool ReferenceVectorIsFixed(uint32_t kind);
int32_t ClassifyCandidate(const TraversalSearchContext& ctx, bool allowClass12, Candidate& cand);
/// The path's height over the moved point where it meets the markup (the path re-based at
/// the probe point).
float ClearanceAtMarkup(const SearchTrajectory& path, const Vector3& segmentStart, const Vector3& segmentEnd,
                        const Vector3& point, float time, const Vector3& probePoint);
/// Gives the candidate its class and clearance for the class kinds (class 0 when the request
/// does not classify).
void ClassifyForClassTest(Candidate& cand, const TraversalSearchContext& ctx, bool allowClass12);
/// The class test of kinds 14-20 on a class (false for any other kind).
inline bool ClassKindHolds(uint32_t kind, int32_t cls) {
  switch (kind) {
    case 14: return cls != 3 && cls != 11 && cls != 12 && cls != kUnclassified;
    case 15: return cls == 4;
    case 16: return cls >= 5 && cls <= 11;
    case 17: return cls == 12;
    case 18: return cls == 6;
    case 19: return cls == 5;
    case 20: return cls >= 8 && cls <= 10;
    default: return false;
  }
}
/// Classifies the candidate when it is not yet (kinds 14-20), then tests the class; inline
/// so that the rules' condition loop tests a class already given without a call.
inline bool ClassTest(uint32_t kind, Candidate& cand, const TraversalSearchContext& ctx, bool allowClass12) {
  if (cand.cls == kUnclassified) ClassifyForClassTest(cand, ctx, allowClass12);
  return ClassKindHolds(kind, cand.cls);
}
/// One ray between two points of the frame; true when nothing is hit.
bool ProbeClear(Instance& character, const Matrix& frame, const Vector3& localStart, const Vector3& localEnd);
bool ProbeAhead(const Matrix& frame, const Candidate& cand, const TraversalSearchContext& ctx);
bool ProbeStand(const Matrix& frame, const Candidate& cand, const TraversalSearchContext& ctx);
bool ProbeStandAndHeadroom(const Matrix& frame, const Candidate& cand, const TraversalSearchContext& ctx);
/// Kind 43: always true; tags the candidate and may change its class.
bool TagLanding(Candidate& cand, const TraversalSearchContext& ctx);
/// Sets bit i of the tag words for each index; an index above 31 sets nothing (logged once).
void SetTagBits(uint16_t tags[2], const uint32_t* bits, uint32_t count);

// Contacts.
Contact& EvaluateContact(Contact& out, const TraversalSearchContext& ctx, const Candidate& cand);
float ContactHeading(Instance& character, const Candidate& cand, const Vector3& searchPoint,
                     const Vector3& startVelocity, float defaultHeading, bool markupOnly);
float ContactMarkupHeading(Instance& character, float defaultHeading, const Candidate& cand);
/// The heading the character would meet the candidate with, as its contact is evaluated.
float CandidateContactHeading(const TraversalSearchContext& ctx, const Candidate& cand);
/// Lower is better.
float ScoreCandidate(const Contact& contact, const TraversalSearchContext& ctx, const Vector3& reference);
/// A candidate copy of a contact (before a chosen-contact rule set is applied).
void ContactToCandidate(Candidate& out, const Contact& contact);

// Selection.
void BuildContacts(Instance& player, const PredictionRequest& request, TraversalSearchContext& ctx, SearchLists& lists);
bool SelectBest(const TraversalSearchContext& ctx, SearchList<Contact>& contacts, Contact& out, bool applyClearance);
bool RejectByClearance(const TraversalSearchContext& ctx, Contact& contact);
/// True when something blocks the path; `hit` gets the blocking (or no-hit) position.
bool SweepTrajectory(const SearchTrajectory& path, Vector3& hit, Instance* instance, const Vector3& offset);

// Launch.
void LaunchTowardContact(Instance& character, Contact& contact, const Vector3& start, const Vector3& offset,
                         const TraversalLaunchSettings& settings);

}  // namespace TraversalSearch

namespace Trajectory {
bool SolveFlightTime(Vector3& velocity, float& time, const Vector3& current, const Vector3& displacement, float gravity,
                     bool preferUpward, float minimumTime);
void VelocityForTime(Vector3& velocity, float t, const Vector3& displacement, float gravity);
void VelocityForRatio(Vector3& out, float& ratio, const Vector3& a, const Vector3& b);
Vector3 Divide(const Vector3& displacement, float t);
bool SpeedAboveLimit(Instance& player, const TraversalLaunchSettings& settings, const Vector3& v, const Markup& markup);
}  // namespace Trajectory

/// The link refresh: one search per call over the lists it owns.
class MarkupPrediction final : public MarkupLinkPrediction {
 public:
  /// True only when a target was applied.
  bool UpdateLink(Instance& player, MarkupLink& link, const PredictionRequest* request) override;
  /// UpdateLink with her request of that id.
  bool UpdateLinkFromEntry(Instance& player, MarkupLink& link, int32_t requestId);
  /// The heading a request asks for (wrapped into [0, 2 pi)).
  static float PredictHeading(Instance& character, const MarkupLink* link, int32_t kind, float keepAngle,
                              float sideAngle, float backSwitch);

  SearchLists& Lists() { return lists_; }

 private:
  SearchLists lists_;
};

}  // namespace zyn
