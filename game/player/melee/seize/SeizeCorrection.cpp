/*
 * Works out how far a seize placement has to shift so that the family elements fit, and writes
 * that shift into the position variables. ComputeSeizeCorrection reads the reference side's
 * variables, so they must be published before it is called. It changes no variable itself but
 * re-poses the element family while it searches, and leaves it in the last pose tried.
 * ApplyPlacementCorrection then moves one side per call, so a caller has to use it for each side
 * that should follow.
 */
#include "game/player/melee/seize/SeizeCorrection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeAnchors.h"
#include "game/player/services/objects/FamilyElements.h"

namespace zyn {

namespace {
// Caps the search: after six steps the sum reached so far is used, even if the last step was not
// near zero.
constexpr uint32_t kMaxCentringSteps = 6;
constexpr uint8_t kReferenceDefender = 1;

bool IsCorrectionNearZero(const Vector3& v) {
  // Each axis is tested alone, with a strict comparison, so a value equal to the limit still
  // counts as a correction.
  return std::fabs(v.x) < kNearZeroLane && std::fabs(v.y) < kNearZeroLane && std::fabs(v.z) < kNearZeroLane;
}

/// Minus the sum of the largest positive and the most negative displacement per axis over the
/// list's active elements; after the first step the walk stops at an element of another kind.
Vector3 FamilyElementSpreadCorrection(Instance& owner, const int32_t* list, uint32_t count, bool firstStep) {
  // Both ends start at 0, so the range always includes "no shift". Shifts of 3 and 1 on an axis
  // give high 3, low 0 and a correction of -3; shifts of 3 and -1 give -(3 - 1) = -2.
  float high[3] = {0.0f, 0.0f, 0.0f};
  float low[3] = {0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < count; ++i) {
    FamilyElement element;
    if (!GetFamilyElements().Element(owner, list[i], &element)) continue;
    // This test stands before the one for active, so even an inactive element of another kind ends
    // the walk. From the second step on, the order of the list therefore decides which elements
    // count.
    if (!firstStep && element.kind != FamilyElement::kSpreadKind) break;
    if (element.active == 0) continue;
    const float shift[3] = {element.target.x - element.position.x, element.target.y - element.position.y,
                            element.target.z - element.position.z};
    for (int axis = 0; axis < 3; ++axis) {
      high[axis] = std::max(high[axis], shift[axis]);
      low[axis] = std::min(low[axis], shift[axis]);
    }
  }
  return {-(high[0] + low[0]), -(high[1] + low[1]), -(high[2] + low[2]), 0.0f};
}

Vector3 CentreFamilyElements(Instance& owner, const Vector3& at, const Quaternion& rotation, const int32_t* list,
                             uint32_t count) {
  Vector3 sum = {};
  for (uint32_t step = 0; step < kMaxCentringSteps; ++step) {
    // Each step poses the family afresh at the starting point plus the whole sum so far. The
    // element positions read next depend on this pose, so it must come before the spread is
    // measured.
    GetFamilyElements().Pose(owner, {at.x + sum.x, at.y + sum.y, at.z + sum.z, 0.0f}, rotation);
    const Vector3 more = FamilyElementSpreadCorrection(owner, list, count, step == 0);
    // The step is added before the near-zero test, so the last small remainder is part of the
    // result.
    sum = {sum.x + more.x, sum.y + more.y, sum.z + more.z, 0.0f};
    if (IsCorrectionNearZero(more)) break;
  }
  return sum;
}

/// The nearest flagged element minus the nearest unflagged one (horizontal distance from
/// `at`); zero when the nearest of all is flagged or either kind is missing.
Vector3 NearestFamilyElementOffset(Instance& owner, const Vector3& at, const int32_t* list, uint32_t count) {
  const FamilyElement* nearest[2] = {nullptr, nullptr};  // unflagged, flagged
  float distance[2] = {0.0f, 0.0f};
  // The nearest elements are copied here because the loop's own element ends with each pass; the
  // pointers above refer to these copies.
  FamilyElement elements[2];
  for (uint32_t i = 0; i < count; ++i) {
    FamilyElement element;
    if (!GetFamilyElements().Element(owner, list[i], &element) || element.active == 0) continue;
    const float dx = element.position.x - at.x;
    const float dy = element.position.y - at.y;
    // The squared distance is enough for comparing, and height is left out of it, although the
    // returned offset does include z.
    const float d = dx * dx + dy * dy;
    const int which = element.flagged != 0 ? 1 : 0;
    // The comparison is strict, so of two equally near elements the one earlier in the list stays.
    if (nearest[which] == nullptr || d < distance[which]) {
      elements[which] = element;
      nearest[which] = &elements[which];
      distance[which] = d;
    }
  }
  // Equal distances count as "flagged is nearest" and give zero. With squared distances 9 for
  // flagged and 4 for unflagged the offset is used; with 4 and 9 it is not.
  if (nearest[0] == nullptr || nearest[1] == nullptr || distance[1] <= distance[0]) return {};
  const Vector3& f = nearest[1]->position;
  const Vector3& u = nearest[0]->position;
  return {f.x - u.x, f.y - u.y, f.z - u.z, 0.0f};
}
}  // namespace

Vector4 ReadVariableVector4(Instance* owner, uint16_t symbol) {
  // As a rotation this default is the identity; as a position its first three lanes are the
  // origin.
  if (owner == nullptr || symbol == 0) return {0.0f, 0.0f, 0.0f, 1.0f};
  return VariableRef(*owner, Symbol::FromId(symbol)).GetQuaternion();
}

Vector3 ComputeSeizeCorrection(const SeizePlacement& placement, const MeleeData& data, Instance* attacker,
                               Instance* defender) {
  // The byte picks instance and side together, so the variables are read from the character they
  // belong to. A value other than 1 means the attacker.
  const bool fromDefender = placement.correctionReference == kReferenceDefender;
  Instance* reference = fromDefender ? defender : attacker;
  const SeizePlacementSide& side = fromDefender ? placement.defender : placement.attacker;
  // The family may belong to the other character than the reference: the pose is applied to this
  // owner but measured at the reference's position.
  Instance* owner = SeizeElementOwner(placement, attacker, defender);
  if (reference == nullptr || owner == nullptr) return {};
  const Vector4 r = ReadVariableVector4(reference, side.rotationSymbol);
  const Vector4 p = ReadVariableVector4(reference, side.positionSymbol);
  const Vector3 at{p.x, p.y, p.z, 0.0f};
  Vector3 correction = {};
  if (const int32_t* spread = data.List(placement.spreadElements, placement.spreadCount)) {
    correction = CentreFamilyElements(*owner, at, Quaternion{r.x, r.y, r.z, r.w}, spread, placement.spreadCount);
  }
  if (const int32_t* nearest = data.List(placement.nearestElements, placement.nearestCount)) {
    // Distances are measured from the uncorrected position, while the elements stand as the last
    // centring step left them. Swapping the two parts would change the result.
    const Vector3 offset = NearestFamilyElementOffset(*owner, at, nearest, placement.nearestCount);
    correction = {correction.x + offset.x, correction.y + offset.y, correction.z + offset.z, 0.0f};
  }
  return correction;
}

void ApplyPlacementCorrection(Instance* character, const SeizePlacementSide& side, const Vector3& correction,
                              bool perFrame) {
  if (character == nullptr || IsCorrectionNearZero(correction)) return;
  const VariableRef variable(*character, Symbol::FromId(side.positionSymbol));
  const Vector4 v = variable.GetVector();
  const Vector3& x = character->position;
  // In this case the new value is twice the published one minus the character's position minus the
  // correction. With 10 published, the character at 7 and a correction of 1, x becomes 10 + (10 -
  // 7 - 1) = 12; the other branch would give 11.
  if (perFrame && side.anchorKind == kAnchorSelf) {
    variable.SetVector(v.x + (v.x - x.x - correction.x), v.y + (v.y - x.y - correction.y),
                       v.z + (v.z - x.z - correction.z));
  } else {
    variable.SetVector(v.x + correction.x, v.y + correction.y, v.z + correction.z);
  }
}

}  // namespace zyn
