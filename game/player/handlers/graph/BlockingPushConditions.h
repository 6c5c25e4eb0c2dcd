#pragma once
// The conditions of controller 0 on whether the stick pushes her into the surfaces that block
// her, as her edge-contact activity (entry 100) last stored them: two level directions and
// the time it stored them. Entry 196 answers only in the frame they were stored, entry 197
// whenever they ever were. Inline boolean test; the value is cached per check.
//
//   Condition(196, &Condition_StickIntoBlockingSurfaces), Condition(197, ...)

namespace zyn {

class StateControl;
struct Vector3;
struct StateControlCondition;
struct StateControlConditionCache;

/// Entries 196 and 197.
bool Condition_StickIntoBlockingSurfaces(StateControl* ctx, StateControlConditionCache* cache,
                                         const StateControlCondition* cond);

/// True when the unit direction `m` (the stick pulled back) lies within the slack `e` of both
/// blocking directions L and H (x and y only) and the two are not more than about 154 degrees apart.
bool PushesIntoBlocking(const Vector3& l, const Vector3& h, const Vector3& m, float e);

}  // namespace zyn
