#pragma once
// How the player aims and commits a jump toward a markup or open ground: the take-off kind of
// a markup, a target record's attach offset for an attach case, its two flight velocities, the
// jump query her search reads, the commit of a search result (or of a free jump) into a target
// record, the in-air re-aim, and the support velocity damped by her tuning.
//
//   zyn::Vector3 v = ...;
//   if (!zyn::ReaimJump(player, tuning, v, support, heading, start, retry, target)) ... // fell back
//
// Main thread only. The player has authority over her records when her instance has no
// replicated object or holds its master copy.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/traversal/search/JumpSearchRecords.h"

namespace zyn {

class Player;
struct Markup;
struct MarkupKindTuning;

/// The markup kind word of a constrained-ground markup.
inline constexpr uint32_t kConstrainedGroundKind = 18;

/// The take-off kind (a tuning word) of a jump toward `markup` (null: the default kind).
int32_t GetTakeOffKind(const Player& player, const Markup* markup);
/// The same for the candidate record's markup (the default kind when its owner is gone).
int32_t GetCandidateTakeOffKind(const Player& player);
/// True unless the kind word is the constrained ground's.
inline bool IsNotConstrainedGroundKind(uint32_t kind) { return kind != kConstrainedGroundKind; }

/// The attach offset of `record` for attach case `attachCase` with `tuning`; always true.
bool ComputeAttachOffset(const Player& player, const TraversalTargetRecord& record, const MarkupKindTuning& tuning,
                         int32_t attachCase, Vector3* out);

/// The record's flight velocities from a local velocity L, a world base A and a rotation B.
void SetVelocityFromLocal(TraversalTargetRecord& record, const Vector3& local, const Vector3& base,
                          const Quaternion& rotation);
/// The record's flight velocities from a world velocity A, a support velocity P and rotation Q.
void SetVelocityFromWorld(TraversalTargetRecord& record, const Vector3& world, const Vector3& support,
                          const Quaternion& rotation);

/// Fills `query` for a search with `tuning` from the facing F, direction D, heading h and start
/// position, with the retry byte, the target markup and the caller's word.
void BuildJumpQuery(const Player& player, JumpQuery* query, const MarkupKindTuning& tuning, const Vector3& facing,
                    const Vector3& direction, float heading, const Vector3& start, uint8_t retry,
                    const Markup* target, uint16_t callerWord);

/// Publishes her attach measures at a target: "markup_attachrnodediff" and
/// "markup_attachdistfromground" on her instance.
void PublishMarkupAttachVariables(const Player& player, float nodeDifference, float groundDistance);
/// Commits a search result into `record` (the markup, point, parameter and kind only with
/// authority). `support` may be null.
void SetFromJumpResult(Player& player, TraversalTargetRecord& record, const JumpSearchResult& result,
                       const Vector3& flightVelocity, const Vector3& supportVelocity, const SupportReference* support,
                       const MarkupKindTuning* tuning);
/// Makes `record` a jump without a target along heading h with local velocity L. `support`
/// may be null; with `publish` the markup variables read -1000.0 and 1000.0.
void SetFreeJump(Player& player, TraversalTargetRecord& record, const JumpSearchResult& result, float heading,
                 const Vector3& localVelocity, const Vector3& supportVelocity, const SupportReference* support,
                 bool publish);

/// The in-air re-aim: search, solve, path test; commits and true, else false (with `retry` the
/// candidate is left as it was, without it the candidate becomes a free jump). `velocity` is
/// in and out.
bool ReaimJump(Player& player, const MarkupKindTuning& tuning, Vector3& velocity, const Vector3& supportVelocity,
               float heading, const Vector3& start, bool retry, const Markup* target);

/// The velocity of the support under `support` (zero up to length 1.0), damped along and
/// across the heading and the movement direction by the player's tuning when `damp` is set.
Vector3 GetDampedSupportVelocity(Player& player, const SupportReference& support, float heading,
                                 const Vector3& movement, bool damp);

}  // namespace zyn
