/*
 * Schedules the probes of one instance and stores their results. Refresh handles the probes that
 * run every time or by period, and RefreshElement those run on demand; both end in
 * RefreshElementAt, which computes the points, runs the query for the probe's kind and overwrites
 * its state. Setup must come first, since it supplies the owner, the definitions and the states.
 * SetFacing, StorePosition and StoreVector change inputs that the next refresh picks up; they run
 * no query themselves.
 */
#include "game/shell/probes/ObjectFamilyInstances.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/probes/ProbeQueries.h"

namespace zyn {

namespace {

// Collision classes of instance-collision rays by the definition's class word.
constexpr uint32_t kClassZero = 0x40000000u;
constexpr uint32_t kClassOne = 0x80000000u;
constexpr uint32_t kClassOther = 0xC0000000u;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

uint32_t Now() { return GetGameFlowState().gameClockMs; }

float DistanceBetween(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

ProbeHit RunQuery(const ProbeDefinition& definition, const Vector3& start, const Vector3& end) {
  ProbeQueries& queries = ProbeQueriesSlot().Get();
  switch (definition.kind) {
    case ProbeDefinition::kRay: return queries.Ray(start, end, ProbeCollisionMask(definition.MaskNumber()));
    case ProbeDefinition::kSweptSphere:
      return queries.SweptSphere(start, end, definition.Diameter() * 0.5f, ProbeCollisionMask(definition.MaskNumber()));
    case ProbeDefinition::kInstanceCollisionRay: {
      const int32_t word = definition.ClassOrLayer();
      return queries.InstanceCollisionRay(start, end, word == 0 ? kClassZero : word == 1 ? kClassOne : kClassOther);
    }
    case ProbeDefinition::kNavigationRay: {
      const NavigationRayResult ray = queries.NavigationRay(definition.ClassOrLayer(), start, end);
      const float length = DistanceBetween(start, end);
      ProbeHit hit;
      // A navigation ray counts as a hit when it is blocked or stops short of the wanted share of
      // its length. With length 10 and fraction 0.8, reaching 6 is a hit with its point 60% along
      // the ray, while reaching 9 unblocked is a miss.
      hit.hit = ray.blocked || ray.reachable < definition.ReachFraction() * length;
      // A ray of no length would divide by zero, so its point stays at the start.
      const float reached = length > 0.0f ? ray.reachable / length : 0.0f;
      hit.point = {start.x + (end.x - start.x) * reached, start.y + (end.y - start.y) * reached,
                   start.z + (end.z - start.z) * reached, 0.0f};
      hit.normal = ray.hasNormal ? ray.normal : kUp;
      hit.hasNormal = true;
      hit.instance = ray.instance;
      // Set whether or not the ray counts as a hit, so a miss can still carry the instance it met.
      hit.resultKind = ray.instance.IsSet() ? ProbeHit::kInstance : 0;
      return hit;
    }
    default: return {};
  }
}

}  // namespace

SparseArray<ObjectFamilyInstances, 100>& ObjectFamilyInstancesArray() {
  static SparseArray<ObjectFamilyInstances, 100> array;
  return array;
}

void ObjectFamilyInstances::Setup(Instance& instance, const ProbeDefinition* probes, uint32_t count,
                                  const ProbeGroupTable* groups) {
  // The owner, definitions and groups are kept as plain pointers, so all three must outlive the
  // record's use of them.
  owner = &instance;
  definitions = probes;
  definitionCount = count;
  groupData = groups;
  hasNavigationProbes = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (probes[i].kind == ProbeDefinition::kNavigationRay) hasNavigationProbes = true;
  }
  // At least one state is allocated, so the pointer is not null even without probes. Calling Setup
  // again throws away all earlier results.
  states = std::make_unique<ProbeState[]>(count > 0 ? count : 1);
  for (uint32_t i = 0; i < count; ++i) states[i].definition = i;
  stateCount = count;
  tuning = kInitialTuning;
}

void ObjectFamilyInstances::Refresh() {
  const uint32_t now = Now();
  for (uint32_t i = 0; i < definitionCount; ++i) {
    const ProbeDefinition& definition = definitions[i];
    if (definition.enabled == 0) continue;
    // With a period of 200, a probe refreshed at 1000 is due again from 1200. The unsigned
    // difference stays right when the clock wraps round.
    const bool due = definition.refreshMode == ProbeDefinition::kEveryRefresh ||
                     (definition.refreshMode == ProbeDefinition::kPeriodic &&
                      now - states[i].refreshTime >= static_cast<uint32_t>(definition.period));
    if (due) RefreshElementAt(states[i], i);
  }
  lastRefresh = now;
  if (hasNavigationProbes) ProbeQueriesSlot().Get().StepNavigation();
}

ProbeState* ObjectFamilyInstances::RefreshElement(uint32_t index, bool force) {
  if (index >= definitionCount) return nullptr;
  const ProbeDefinition& definition = definitions[index];
  // With a period of 0, repeated requests within the same millisecond share one result; any other
  // period runs the query on each request. A disabled probe, or one of another mode, returns its
  // last state unless forced.
  const bool due = definition.enabled != 0 && definition.refreshMode == ProbeDefinition::kOnDemand &&
                   (Now() - states[index].refreshTime > 0 || definition.period != 0);
  if (force || due) RefreshElementAt(states[index], index);
  return &states[index];
}

Instance* ObjectFamilyInstances::GetHitInstance(uint32_t index) {
  const ProbeState* state = RefreshElement(index, false);
  // Tests the result kind and not the hit, so an instance met by a navigation ray that still got
  // far enough is returned too.
  if (state == nullptr || state->resultKind != ProbeHit::kInstance) return nullptr;
  return GetInstance(state->hitInstance);
}

void ObjectFamilyInstances::RefreshElementAt(ProbeState& state, uint32_t index) {
  const ProbeDefinition& definition = definitions[index];
  Vector3 start;
  Vector3 end;
  // Must come before the state is overwritten: a probe that starts from its previous hit reads the
  // old hit and point here.
  ComputePoints(definition, state, start, end);
  const ProbeHit hit = RunQuery(definition, start, end);
  state.hit = hit.hit ? 1 : 0;
  state.start = start;
  // A miss stores the aimed end, so readers of the point must look at hit to tell the two apart.
  state.point = hit.hit ? hit.point : end;
  state.normal = hit.normal;
  state.refreshTime = Now();
  state.refreshed = 1;
  state.resultKind = hit.resultKind;
  state.hitInstance = hit.resultKind == ProbeHit::kInstance ? hit.instance : InstanceHandle{0, 0};
  state.flags = hit.hit ? hit.flags : 0;
  state.material = hit.hit ? hit.material : 0;
  if (definition.classifyWithDistance != 0 || definition.classifyOnly != 0) {
    state.surfaceClass = hit.surfaceClass;
    state.surfaceFlag = hit.surfaceFlag ? 1 : 0;
    // Measured to the stored point, so a miss gives the full length of the probe. Without
    // classifyWithDistance the distance is not written at all.
    if (definition.classifyWithDistance != 0) state.hitDistance = DistanceBetween(start, state.point);
    // Turns the result into a miss after the fact; the point, normal, flags and material of the
    // surface stay in the state.
    if (definition.classifyOnly != 0 && hit.surfaceFlag) state.hit = 0;
  } else {
    state.surfaceClass = 0;
  }
}

// Builds right as forward x up, then up again as right x forward, so the three axes are
// perpendicular even for a sloping direction. Facing (0, 1, 0) gives right (1, 0, 0) and up (0, 0,
// 1). A zero direction keeps the former frame.
void ObjectFamilyInstances::SetFacing(const Vector3& direction) {
  const float length = direction.Length();
  if (length == 0.0f) return;
  const Vector3 forward = {direction.x / length, direction.y / length, direction.z / length, 0.0f};
  Vector3 right = {forward.y * kUp.z - forward.z * kUp.y, forward.z * kUp.x - forward.x * kUp.z,
                   forward.x * kUp.y - forward.y * kUp.x, 0.0f};
  // A direction straight up or down has no cross product with +z, so +x stands in for right.
  const float rightLength = right.Length();
  right = rightLength > 0.0f ? Vector3{right.x / rightLength, right.y / rightLength, right.z / rightLength, 0.0f}
                             : Vector3{1.0f, 0.0f, 0.0f, 0.0f};
  const Vector3 up = {right.y * forward.z - right.z * forward.y, right.z * forward.x - right.x * forward.z,
                      right.x * forward.y - right.y * forward.x, 0.0f};
  probeFrame.Build(right, forward, up, {0.0f, 0.0f, 0.0f, 0.0f});
}

void ObjectFamilyInstances::StorePosition(const Vector3& point) {
  storedPosition = point;
  storedPositionTime = Now();
}

void ObjectFamilyInstances::StoreVector(const Vector3& vector) { storedVector = vector; }

bool ObjectFamilyInstances::IsElementReady(uint32_t index) const {
  // Repeats the due test of RefreshElement without running the query; the two conditions must be
  // changed together.
  if (index >= definitionCount) return false;
  const ProbeDefinition& definition = definitions[index];
  return definition.enabled != 0 && definition.refreshMode == ProbeDefinition::kOnDemand &&
         (definition.period != 0 || Now() - states[index].refreshTime >= 1);
}

int32_t ObjectFamilyInstances::GetElementValue(uint32_t index) const {
  constexpr int16_t kBaseBone = 1;
  if (index >= definitionCount || definitions[index].startBase != kBaseBone) return -1;
  return definitions[index].boneOrSegment;
}

}  // namespace zyn
