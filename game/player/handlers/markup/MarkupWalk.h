#pragma once
// The walk along the markup the player holds: a cursor at her place on her target markup and
// the ledge search that walks it by a signed distance, answering (in order of distance) the
// markup's end, the corners where it turns and the markups it meets, each with its kind and
// signed distance (kind 1 the end, 2-5 corners, 6 a joint with another markup).
//
//   zyn::LedgeContext cursor;
//   zyn::LedgeQuery walk;
//   if (zyn::InitMarkupCursor(*player, &cursor))
//     for (uint32_t i = 0, n = zyn::WalkMarkupCursor(cursor, 200.0f, 0xb000000, &walk); i < n; ++i) ...

#include <cstdint>

#include "engine/world/surfaces/LedgeQuery.h"

namespace zyn {

class Player;

/// Walk-result kinds.
inline constexpr int32_t kWalkEnd = 1, kWalkJoint = 6;

/// The cursor at her ledge parameter on her target markup, through her attach point; false
/// (a cursor without a markup) when she has no target (alias Player::InitMarkupCursor).
bool InitMarkupCursor(const Player& player, LedgeContext* cursor);
/// Walks the cursor by the signed distance for the markups of the mask word; the count of
/// results in `walk` (alias MarkupCursor::Walk).
uint32_t WalkMarkupCursor(LedgeContext& cursor, float distance, uint32_t mask, LedgeQuery* walk);

}  // namespace zyn
