#pragma once
// The highlight of allied and hostile players in a multiplayer game: when a player's alliance
// changes, a change to the local player's own or a friendly alliance takes the highlight off
// every hostile player; any other change puts it on every player the menu manager's listener
// has marked, in its hostile or its friendly variant. Highlights are counted per player: the
// first puts the marker effect on her, the last release takes it off.
//
//   zyn::PlayerAllianceHighlights highlights(markers);
//   highlights.OnAllianceChanged(changed, local, relations, players, count);

#include <cstdint>
#include <vector>

#include "game/ui/utilities/Alliances.h"

namespace zyn {

/// The marker effects on the players' instances, by the players' replicated references.
class HighlightMarkers {
 public:
  virtual ~HighlightMarkers() = default;
  /// True when the reference names a player; otherwise the network kit's error is recorded.
  virtual bool ResolvePlayer(uint32_t playerRef) = 0;
  /// Spawns the marker effect (colour 1, 1, 1, alpha 0) of the variant on the player's
  /// instance; kNoMarker when it cannot be made.
  virtual uint32_t SpawnMarker(uint32_t playerRef, bool hostile) = 0;
  virtual void RemoveMarker(uint32_t marker) = 0;

  static constexpr uint32_t kNoMarker = 0;
};

/// A player of the listener's table: her reference, her alliance and whether she is marked.
struct HighlightPlayer {
  uint32_t playerRef = 0;
  uint32_t alliance = 0;
  bool marked = false;
};

class PlayerAllianceHighlights {
 public:
  explicit PlayerAllianceHighlights(HighlightMarkers& markers) : markers_(markers) {}
  /// Takes every marker off.
  ~PlayerAllianceHighlights();
  PlayerAllianceHighlights(const PlayerAllianceHighlights&) = delete;
  PlayerAllianceHighlights& operator=(const PlayerAllianceHighlights&) = delete;

  /// A player's alliance became `changed` while the local player's is `local`.
  void OnAllianceChanged(uint32_t changed, uint32_t local, const AllianceRelations& relations,
                         const HighlightPlayer* players, uint32_t count);
  /// One more highlight of the player; nothing for a reference that names nobody.
  void Add(uint32_t playerRef, bool hostile);
  /// One highlight less; the marker goes with the last.
  void Release(uint32_t playerRef);
  /// The player's count of highlights (0: none).
  uint32_t CountOf(uint32_t playerRef) const;

 private:
  struct Highlight {
    uint32_t playerRef;
    uint32_t count;
    uint32_t marker;
  };
  HighlightMarkers& markers_;
  std::vector<Highlight> highlights_;
};

}  // namespace zyn
