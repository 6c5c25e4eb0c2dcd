#pragma once
// The campaign's changed state: level logic marks the campaign's progress changed, offline
// only, when progress that the campaign's save keeps moves (an objective marked as saving its
// progress starts or advances) or a campaign award is given. The campaign's statistics add up
// those awards. The next game save's preparation writes that progress with the level data and
// takes the mark; a new game clears the mark and the statistics. Main thread only.
//
//   zyn::MarkCampaignProgressChanged();                       // an objective node
//   zyn::RecordCampaignProgressAward(50);                     // a campaign experience award
//   if (zyn::IsCampaignProgressChanged()) ...                 // e.g. a save prompt

#include <cstdint>

namespace zyn {

/// Marks the campaign changed for the next game save; nothing in a network session.
void MarkCampaignProgressChanged();
bool IsCampaignProgressChanged();
/// Clears the mark; true when it was set.
bool TakeCampaignProgressChanged();
/// Adds the award to the campaign's statistics and marks the campaign changed; nothing in a
/// network session.
void RecordCampaignProgressAward(int32_t award);
/// The experience the campaign's awards have added since the game began.
int64_t CampaignAwardedExperience();
/// A new game: no mark and no awards.
void ClearCampaignProgress();

}  // namespace zyn
