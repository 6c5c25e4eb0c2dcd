#include "game/net/player/NetPlayerLoadout.h"

#include "game/net/player/NetPlayerPreferences.h"
#include "net/objects/DOOperations.h"

namespace zyn {

void NetPlayerLoadout::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  // Only the preferences class holds this dataset.
  if (auto* preferences = dynamic_cast<NetPlayerPreferences*>(operation.GetTarget())) preferences->OnLoadoutReceived();
}

}  // namespace zyn
