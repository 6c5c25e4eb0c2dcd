/*
 * Scans the replicated objects for the rules and answers from the first match alone.
 */
#include "game/net/session/machine/RoundRequest.h"

#include "game/net/rules/NetGameRules.h"
#include "net/objects/DOIterator.h"

namespace zyn {

bool IsRoundRequested() {
  const uint32_t classId = NetGameRules::StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    if (it.GetCurrentHandle().GetClassId() != classId) continue;
    // The class id was compared just above, which is what makes this unchecked cast valid.
    const auto* rules = static_cast<const NetGameRules*>(it.GetCurrent());
    return rules->ds_StateInfo.m_eNextState == kRoundStateRunning;
  }
  return false;
}

}  // namespace zyn
