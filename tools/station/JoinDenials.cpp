#include "tools/station/JoinDenials.h"

#include <cstdio>

#include "net/kit/errors/Result.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionOperations.h"

namespace station {

namespace {

/// The hook runs on the kit's one thread (the tool runs no scheduler thread).
uint32_t gDenialsLeft = 0;
uint32_t gDenied = 0;

void DenyFirstJoins(Corvane::JoinSessionOperation& join) {
  if (gDenialsLeft == 0) return;  // left open: approved
  --gDenialsLeft;
  ++gDenied;
  join.Deny(Corvane::Result(JoinDenials::kDeniedOutcome));
  const Corvane::DuplicatedObject* station = join.GetTarget();
  std::printf("DENIED station 0x%08x with outcome 0x%08x\n",
              station != nullptr ? station->PeekHandle().GetValue() : 0u, join.GetOutcome().GetCode());
}

}  // namespace

void JoinDenials::Install(uint32_t count) {
  gDenialsLeft = count;
  Corvane::SessionOperations::SetJoinApprovalHook(count != 0 ? &DenyFirstJoins : nullptr);
}

uint32_t JoinDenials::CountDenied() { return gDenied; }

}  // namespace station
