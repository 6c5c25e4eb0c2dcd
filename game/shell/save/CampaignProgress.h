#pragma once
// The campaign's changed state: level logic marks the campaign's progress changed, offline
// only, when progress that the campaign's save keeps moves (an objective marked as saving its
// progress starts or advances). The next game save's preparation writes that progress with
// the level data and takes the mark; a new game clears it. Main thread only.
//
//   zyn::MarkCampaignProgressChanged();                       // an objective node
//   if (zyn::IsCampaignProgressChanged()) ...                 // e.g. a save prompt

namespace zyn {

/// Marks the campaign changed for the next game save; nothing in a network session.
void MarkCampaignProgressChanged();
bool IsCampaignProgressChanged();
/// Clears the mark; true when it was set.
bool TakeCampaignProgressChanged();

}  // namespace zyn
