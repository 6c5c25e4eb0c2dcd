#pragma once
// A player's collection progress over the collectible catalogue of the global UI information
// (UiInfo): whether she has collected a collectible id, and how many of a collectible set she
// has found. A set is one category of a kind in one game table (UiInfo::kSinglePlayer or
// kMultiplayer); a collectible counts as collected when her collectible flags hold its id.
//
//   const zyn::CollectionProgress progress(info->traits.Collectibles());
//   uint32_t found = progress.CountFound(set, kind, zyn::UiInfo::kSinglePlayer);

#include <cstdint>

#include "game/player/progression/UiInfo.h"

namespace zyn {

struct CollectibleFlags;

class CollectionProgress {
 public:
  explicit CollectionProgress(const CollectibleFlags& flags) : flags_(flags) {}
  bool IsCollected(uint32_t collectibleId) const;
  /// The collectibles of the set that she has collected; 0 for a set the table lacks.
  uint32_t CountFound(int32_t set, uint32_t kind, uint32_t table) const;

 private:
  const CollectibleFlags& flags_;
};

}  // namespace zyn
