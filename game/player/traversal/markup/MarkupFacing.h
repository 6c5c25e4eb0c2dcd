#pragma once
// Which way the player faces on a markup and which way its segments run. A markup's kind is
// its flag word with the bits kMarkupKindIgnoredBits cleared (one kind bit is left).
//
//   const zyn::Vector3 facing = zyn::GetMarkupFacing(*hero, ledge, 2, hero->position);
//   const zyn::Vector3 along = zyn::GetMarkupSegmentDirection(*hero, ledge, 2.4f);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/markup/Markup.h"

namespace zyn {

class Instance;

/// Flag bits that say nothing of a markup's kind.
inline constexpr uint32_t kMarkupKindIgnoredBits = 0x1FEF;
/// The markup's kind: its flag word less kMarkupKindIgnoredBits.
inline uint32_t MarkupKindOf(const Markup& markup) { return markup.flags & ~kMarkupKindIgnoredBits; }

/// The unit direction she faces on segment `segment` of the markup near `point` (zero where
/// the kind gives none); without a markup her forward axis.
Vector3 GetMarkupFacing(const Instance& instance, const Markup* markup, int32_t segment, const Vector3& point);
/// The unit direction of segment floor(parameter); without a markup the reverse of her first
/// axis; zero for a segment whose ends coincide.
Vector3 GetMarkupSegmentDirection(const Instance& instance, const Markup* markup, float parameter);

}  // namespace zyn

