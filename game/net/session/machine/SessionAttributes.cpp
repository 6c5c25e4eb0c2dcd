/*
 * Turns the host's session parameters into text attributes on the kit's discovery description,
 * then signals the change once.
 */
#include "game/net/session/machine/SessionAttributes.h"

#include <string>

#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/text/String.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"

namespace zyn {
namespace {

// Widening char by char is enough because std::to_string gives only ASCII digits: 1234 becomes
// u"1234".
std::u16string Wide(uint64_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

void WriteSessionAttributes(const NetSessionParams& params) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  Corvane::SessionDiscoveryTable* table = Corvane::SessionDiscoveryTable::GetInstance();
  if (manager == nullptr || table == nullptr) return;
  // Held until the function returns, so the attribute writes and the change notice happen under
  // one lock. The manager had to be checked first, as the lock comes from its communication layer.
  ScopedKitLock hold(manager->GetComLayer());
  Corvane::SessionDescription& description = table->GetDescription();
  description.SetAttribute(u"MapID", Wide(params.GetMap(0)).c_str());
  description.SetAttribute(u"GameMode", Wide(params.gameMode).c_str());
  // Indexed by team below, so it needs one name for each of the kTeamCount teams.
  const char16_t* filled[] = {u"FilledPublicTeam0Slots", u"FilledPublicTeam1Slots", u"FilledPublicTeam2Slots"};
  for (uint32_t team = 0; team < NetSessionParams::kTeamCount; ++team) {
    description.SetAttribute(filled[team], Wide(params.GetSlots(static_cast<int32_t>(team), NetSessionParams::kSlotsFilled)).c_str());
  }
  description.SetAttribute(u"SessionHostState", Wide(params.hostState).c_str());
  description.SetAttribute(u"BuildId", Wide(params.buildId).c_str());
  description.SetAttribute(u"MountedBuildFlags", Wide(params.mountedContentMask).c_str());
  description.SetAttribute(u"Flags", Wide(params.flags).c_str());
  // This local owns the wide text handed over below. An empty name is skipped, which leaves
  // whatever the attribute held before.
  const Corvane::String hostName(params.hostUserName);
  if (hostName.GetText() != nullptr && hostName.GetText()[0] != u'\0') description.SetAttribute(u"SessionUserName", hostName.GetText());
  // Comes after the last attribute, so the notice covers the complete set.
  table->DescriptionChanged();
}

}  // namespace zyn
