#pragma once
// The player's jump-target search and targeting, as her traversal commits and properties use
// them: find the first qualifying markup of a query, solve the flight to it, test the path,
// refresh, drop or acquire her current target, and the velocity of the support she leaves
// from. The player's targeting (PlayerJumpTargeting.h) is the slot's default.
//
//   zyn::PlayerJumpSearch& search = zyn::GetPlayerJumpSearch();
//   if (search.FindJumpTarget(*instance, query, result)) search.SolveJumpFlight(...);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/traversal/search/JumpSearchRecords.h"

namespace zyn {

class Instance;

class PlayerJumpSearch {
 public:
  virtual ~PlayerJumpSearch() = default;
  /// Gathers the query's candidate markups and copies the first qualifying result.
  virtual bool FindJumpTarget(Instance& player, const JumpQuery& query, JumpSearchResult& result) = 0;
  /// Solves the result's flight from the start position with the support velocity.
  virtual void SolveJumpFlight(Instance& player, JumpSearchResult& result, const Vector3& start,
                               const Vector3& supportVelocity, const MarkupKindTuning* tuning) = 0;
  /// True when the solved flight is blocked.
  virtual bool IsJumpPathBlocked(const JumpFlight& flight, Instance& player, const Vector3& offset, bool flag) = 0;
  /// Refreshes the player's targeting record.
  virtual void RefreshTarget(Instance& player) = 0;
  /// Drops the player's current target.
  virtual void DropTarget(Instance& player) = 0;
  /// Makes the candidate record the player's current target, with an offset.
  virtual void AcquireTarget(Instance& player, const Vector3& offset) = 0;
  /// The velocity of the moving object under the reference, or zero.
  virtual Vector3 GetSupportVelocity(Instance& player, const SupportReference& support) = 0;
  /// The player's tuning block for markups of a kind, or null.
  virtual const MarkupKindTuning* GetMarkupKindTuning(Instance& player, int32_t kind) = 0;
  /// Attaches her to the best target an attach entry's value names; true when she attached.
  virtual bool TryAttachFromCandidates(Instance& player, int32_t candidates) = 0;
  /// Attaches her to the best target of an attach kind; true when she attached.
  virtual bool TryAttachOfKind(Instance& player, int32_t kind) = 0;
};

ServiceSlot<PlayerJumpSearch>& PlayerJumpSearchSlot();
inline PlayerJumpSearch& GetPlayerJumpSearch() { return PlayerJumpSearchSlot().Get(); }

}  // namespace zyn
