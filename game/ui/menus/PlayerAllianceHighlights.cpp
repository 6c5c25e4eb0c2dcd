/*
 * Keeps one record per highlighted player with a count and the marker that was spawned for her.
 * OnAllianceChanged decides between Release and Add for the players it is given, and those two
 * keep the count and the marker in step. The marker source is held by reference and used again in
 * the destructor, so it must outlive this object.
 */
#include "game/ui/menus/PlayerAllianceHighlights.h"

#include <algorithm>

namespace zyn {

PlayerAllianceHighlights::~PlayerAllianceHighlights() {
  for (const Highlight& highlight : highlights_)
    if (highlight.marker != HighlightMarkers::kNoMarker) markers_.RemoveMarker(highlight.marker);
}

void PlayerAllianceHighlights::OnAllianceChanged(uint32_t changed, uint32_t local, const AllianceRelations& relations,
                                                 const HighlightPlayer* players, uint32_t count) {
  const bool alliedChange = changed == local || AreAlliancesFriendly(changed, local, relations);
  for (uint32_t i = 0; i < count; ++i) {
    const HighlightPlayer& player = players[i];
    const bool hostile = AreAlliancesHostile(player.alliance, local, relations);
    if (alliedChange) {
      // Takes off one count, not the whole highlight: a hostile player counted twice keeps her
      // marker after one such change.
      if (hostile) Release(player.playerRef);
    } else if (player.marked) {
      Add(player.playerRef, hostile);
    }
  }
}

void PlayerAllianceHighlights::Add(uint32_t playerRef, bool hostile) {
  if (!markers_.ResolvePlayer(playerRef)) return;
  auto found = std::find_if(highlights_.begin(), highlights_.end(),
                            [&](const Highlight& h) { return h.playerRef == playerRef; });
  if (found != highlights_.end()) {
    // The marker stays as first spawned; `hostile` is not looked at again for a player already
    // recorded.
    ++found->count;
    return;
  }
  // Recorded even when the spawn gives kNoMarker, so later calls still count correctly.
  highlights_.push_back(Highlight{playerRef, 1, markers_.SpawnMarker(playerRef, hostile)});
}

void PlayerAllianceHighlights::Release(uint32_t playerRef) {
  if (!markers_.ResolvePlayer(playerRef)) return;
  auto found = std::find_if(highlights_.begin(), highlights_.end(),
                            [&](const Highlight& h) { return h.playerRef == playerRef; });
  // The test for a missing record must come first, as the decrement dereferences it. A count of 2
  // becomes 1 and returns; 1 becomes 0 and goes on to the removal.
  if (found == highlights_.end() || --found->count > 0) return;
  if (found->marker != HighlightMarkers::kNoMarker) markers_.RemoveMarker(found->marker);
  highlights_.erase(found);
}

uint32_t PlayerAllianceHighlights::CountOf(uint32_t playerRef) const {
  for (const Highlight& highlight : highlights_)
    if (highlight.playerRef == playerRef) return highlight.count;
  return 0;
}

}  // namespace zyn
