#pragma once
// The hidden-segment masks of an instance's mesh: bit n of the low word hides segment n
// (0-31), bit n of the high word segment 32 + n. Looks (customization) set them whole; the
// variation of multi-piece objects shows one segment of each of its masks at random.
//
//   zyn::SetHiddenSegments(*mesh, ~look.visibleLow, ~look.visibleHigh);
//   zyn::ShowOneSegmentOfEachMask(*crate, list.typeWord, masks);   // one board of each set

#include <cstdint>
#include <span>

namespace zyn {

class Instance;
class MeshComponent;

/// Segments an instance's mesh can hide.
inline constexpr uint32_t kSegmentCount = 64;

/// Replaces both hidden-segment masks (segments 0-31 in `low`, 32-63 in `high`).
void SetHiddenSegments(MeshComponent& mesh, uint32_t low, uint32_t high);
/// Hides or shows one segment (0-63); other segments are left as they are.
void SetSegmentHidden(MeshComponent& mesh, uint32_t segment, bool hidden);
/// True when the mesh hides at least one segment.
bool HidesAnySegment(const MeshComponent& mesh);

/// The segment of a mask's bit p: masks list their segments from bit 0 upward as 31 - p.
inline constexpr uint32_t SegmentOfMaskBit(uint32_t bit) { return 31u - bit; }

/// The index (0-based, counted from bit 0) of the set bit a draw r in [0, 1) picks among the
/// mask's set bits; 0 for an empty mask.
uint32_t ChooseSetBit(uint32_t mask, float r);

/// Only for a flagged variation list (type word negative) and a mesh that hides nothing yet:
/// for each mask, one step of the shared visual-effects generator picks one of its set bits;
/// that bit's segment is shown, the segments of its other set bits are hidden.
void ShowOneSegmentOfEachMask(Instance& instance, int32_t listTypeWord, std::span<const uint32_t> masks);

}  // namespace zyn
