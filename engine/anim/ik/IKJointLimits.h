#pragma once
// Joint limits of the IK solver: after joint a of a chain turned, the limit entry of joint
// a + 1's bone keeps joint a's local rotation within its angles.

#include "engine/anim/ik/IKRecords.h"

namespace zyn {

/// Applies the chain's limit for joint a (nothing without a set or an entry).
void ApplyIKJointLimit(IKSolveData* data, const IKChain& chain, int32_t a);

}  // namespace zyn
