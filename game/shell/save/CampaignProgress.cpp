/*
 * Keeps a changed mark and a sum of awarded experience in two file-level variables; marking and
 * awarding do nothing unless the save services report offline play, while reading, taking and
 * clearing work in any session.
 */
#include "game/shell/save/CampaignProgress.h"

#include "game/shell/save/SaveServices.h"

namespace zyn {

namespace {
// Main thread only.
bool gCampaignChanged = false;
int64_t gCampaignAwardedExperience = 0;
}  // namespace

void MarkCampaignProgressChanged() {
  if (GetSaveServices().IsOffline()) gCampaignChanged = true;
}

bool IsCampaignProgressChanged() { return gCampaignChanged; }

bool TakeCampaignProgressChanged() {
  // Copied before the reset, so a second take in a row returns false.
  const bool was = gCampaignChanged;
  gCampaignChanged = false;
  return was;
}

void RecordCampaignProgressAward(int32_t award) {
  if (!GetSaveServices().IsOffline()) return;
  gCampaignAwardedExperience += award;
  gCampaignChanged = true;
}

int64_t CampaignAwardedExperience() { return gCampaignAwardedExperience; }

void ClearCampaignProgress() {
  gCampaignChanged = false;
  gCampaignAwardedExperience = 0;
}

}  // namespace zyn
