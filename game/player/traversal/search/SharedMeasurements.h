#pragma once
// The measurements of a prepared rule set that read only a candidate's own numbers and vectors
// prepared for the search (a distance, a height difference, a direction's cosine, a segment
// length, the time). They are taken for a whole list in one pass before the rules run, so that the
// square roots and divisions of one candidate do not wait on another's, and conditions that
// compare one measurement against different thresholds share it.
//
//   plan prepared (TraversalSearch::PrepareRuleSet, which calls Assign for each condition)
//   shared_measurements::Fill(plan, ctx, list, first, count);      // rows 0 .. count - 1
//   bool holds = shared_measurements::Holds(condition, condition.measurement->values[row]);
//
// A condition is shared only when measuring it changes nothing (it sets no tag bits and reads
// no host), so measuring it for a candidate the rules would not reach cannot matter.

#include <cmath>
#include <cstdint>

#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/search/SearchRecords.h"

namespace zyn {

struct RuleCondition;

namespace shared_measurements {

/// The value of distance kinds 0, 1 and 34-37 between a and b (0 for any other kind).
inline float DistanceValue(uint32_t kind, const Vector3& a, const Vector3& b) {
  using namespace search_math;
  switch (kind) {
    case 0: return Length(Sub(a, b));
    case 1: return Flat(Sub(a, b)).LengthXY();
    case 34: return std::fabs(Dot3(Flat(a), FastUnitOr(Flat(b), Vector3{})));
    case 35: return std::fabs(Dot3(a, FastUnitOr(b, Vector3{})));
    case 36: return Dot3(Flat(a), FastUnitOr(Flat(b), Vector3{}));
    case 37: return Dot3(a, FastUnitOr(b, Vector3{}));
    default: return 0.0f;
  }
}

/// The cosine of the angle between a and b, neither near zero; `unitB`, when given, is b's
/// unit vector.
inline float DirectionCosine(const Vector3& a, const Vector3& b, const Vector3* unitB) {
  using namespace search_math;
  return Dot3(FastUnitOr(a, a), unitB != nullptr ? *unitB : FastUnitOr(b, b));
}

/// Gives the prepared condition a shared measurement of the plan when it can be measured as
/// one (equal measurements share one); otherwise leaves it measured as it comes.
void Assign(const RuleCondition& c, PreparedCondition& p, RulePlan& plan);

/// The measurement's value for one candidate.
float Measure(const SharedMeasurement& measurement, const Candidate& cand, const TraversalSearchContext& ctx);

/// Takes every measurement of the plan for candidates first .. first + count - 1 of the list
/// (count at most RulePlan::kRows), row r for candidate first + r.
void Fill(const RulePlan& plan, const TraversalSearchContext& ctx, const SearchList<Candidate>& list, uint32_t first,
          uint32_t count);

/// The condition holds for the measured value: value below the bound (or equal to it where
/// the kind allows), then inverted when the condition says so.
inline bool Holds(const PreparedCondition& p, float value) {
  const bool pass = (value < p.bound) | (p.boundHolds & (value == p.bound));
  return pass != p.inverted;
}

/// For rows 0 .. count - 1 (measured by Fill), whether each rule's shared prefix holds:
/// those conditions change nothing, so a row that fails them fails the rule with nothing
/// else measured, whatever order they are tested in.
void FillPrefixPasses(const RulePlan& plan, uint32_t count);

}  // namespace shared_measurements
}  // namespace zyn
