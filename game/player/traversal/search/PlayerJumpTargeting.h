#pragma once
// The player's jump targeting over the jump-target search: the search's first target becomes
// the result her jump commits read, the flight to it is solved under gravity, the way there is
// swept through the collision world, and her candidate record becomes or stops being her
// target markup. Her object data carries no per-markup-kind tuning block and no attach
// candidate tables yet, so those two asks answer none.
//
//   zyn::PlayerJumpSearchSlot() holds one as its default.

#include "game/player/markup/PlayerJumpSearch.h"

namespace zyn {

class PlayerJumpTargeting final : public PlayerJumpSearch {
 public:
  bool FindJumpTarget(Instance& player, const JumpQuery& query, JumpSearchResult& result) override;
  /// The velocity that takes her from the start to the result's point in its flight time
  /// under the query's gravity, less the support's velocity she carries; no flight for a
  /// flight time of 0 or less.
  void SolveJumpFlight(Instance& player, JumpSearchResult& result, const Vector3& start,
                       const Vector3& supportVelocity, const MarkupKindTuning* tuning) override;
  /// The arc meets the collision world before it is nearly over (its last stretch ends on
  /// the target itself); a flight without a time is blocked.
  bool IsJumpPathBlocked(const JumpFlight& flight, Instance& player, const Vector3& offset, bool flag) override;
  /// Her candidate's point follows its live markup to the candidate's parameter.
  void RefreshTarget(Instance& player) override;
  void DropTarget(Instance& player) override;
  /// Her target markup, owner and attach point and parameter become the candidate's.
  void AcquireTarget(Instance& player, const Vector3& offset) override;
  Vector3 GetSupportVelocity(Instance& player, const SupportReference& support) override;
  const MarkupKindTuning* GetMarkupKindTuning(Instance&, int32_t) override { return nullptr; }
  bool TryAttachFromCandidates(Instance&, int32_t) override { return false; }
  bool TryAttachOfKind(Instance&, int32_t) override { return false; }
};

}  // namespace zyn
