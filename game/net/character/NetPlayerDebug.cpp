// The replicated player's lines in the network debugger: how many updates each of its
// frequently sent datasets has triggered.

#include <cstdint>

#include "game/net/character/NetPlayer.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/statistics/RateCounter.h"

namespace zyn {
namespace {

// The argument only selects the type D. The counter comes from D's static statistics, so a number
// covers every object using that dataset type, not this player alone.
template <class D>
int32_t UpdatesOf(const D&) {
  Corvane::RateCounter* updates = D::Statistics().GetUpdates();
  // A dataset type without an update counter is shown as 0.
  return updates != nullptr ? static_cast<int32_t>(updates->GetTotal()) : 0;
}

}  // namespace

void NetPlayer::DebugDumpDataSets() {
  NetInstance::DebugDumpDataSets();
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  // A missing manager has already left the debugger null, so one test covers both. Because only a
  // settled master adds these lines, a duplica shows just what the base class wrote above.
  if (debugger == nullptr || !IsSettledMaster()) return;
  NetDebugText& text = debugger->text;
  AppendNetDebugText(text, "\n    m_dsCameraInformation(%d)", UpdatesOf(m_dsCameraInformation));
  AppendNetDebugText(text, "\n    m_dsCameraRotatedAim(%d)", UpdatesOf(m_dsCameraRotatedAim));
  AppendNetDebugText(text, "\n    m_dsInputActions(%d)", UpdatesOf(m_dsInputActions));
  AppendNetDebugText(text, "\n    m_dsMarkupID(%d)", UpdatesOf(m_dsMarkupID));
  AppendNetDebugText(text, "\n    m_dsMarkupT(%d)", UpdatesOf(m_dsMarkupT));
  AppendNetDebugText(text, "\n    m_dsTargetMarkupID(%d)", UpdatesOf(m_dsTargetMarkupID));
  AppendNetDebugText(text, "\n    m_dsPotentialJumpTargetMarkupID(%d)", UpdatesOf(m_dsPotentialJumpTargetMarkupID));
  AppendNetDebugText(text, "\n    m_dsCoverTargetMarkupID(%d)", UpdatesOf(m_dsCoverTargetMarkupID));
}

}  // namespace zyn
