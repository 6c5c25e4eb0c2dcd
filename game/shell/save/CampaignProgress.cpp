#include "game/shell/save/CampaignProgress.h"

#include "game/shell/save/SaveServices.h"

namespace zyn {

namespace {
bool gCampaignChanged = false;  // main thread only
}  // namespace

void MarkCampaignProgressChanged() {
  if (GetSaveServices().IsOffline()) gCampaignChanged = true;
}

bool IsCampaignProgressChanged() { return gCampaignChanged; }

bool TakeCampaignProgressChanged() {
  const bool was = gCampaignChanged;
  gCampaignChanged = false;
  return was;
}

}  // namespace zyn
