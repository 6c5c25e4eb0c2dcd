#pragma once
// The IK job: solves one component's records on a job worker. The records are declared with
// their true sizes: the solve data and the limit sets as outputs, the chains, IK bones and
// dirty bytes as inputs (the solver changes them in place through the solve data).
//
//   zyn::SubmitIKJob(&chain, &data);   // between the frame's submit and wait
//   chain.WaitAll();                   // before the write-back reads the bones

#include "engine/anim/ik/IKRecords.h"
#include "engine/core/jobs/JobChain.h"

namespace zyn {

/// Queues the solve of `data` on `chain`; the records stay untouched by the caller until the wait.
void SubmitIKJob(JobChain* chain, IKSolveData* data);

}  // namespace zyn
