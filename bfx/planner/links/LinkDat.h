#pragma once
// The parameter block every navigation link carries: which layers it attaches to, its
// kinds, direction, cost multiplier, snap radius and the values the movers read. A link
// keeps its own copy, clamped into range when the link is made.
//
//   bfx::LinkDat params;          // the defaults, at the running unit length
//   params.m_bidirectional = 0;   // enter at the first end only
//   bfx::ValidateLinkDat(&params);

#include <cstdint>

namespace bfx {

struct LinkDat {
  /// The defaults; the two distances scale with the running unit length.
  LinkDat();

  /// Bit i: attach to planner layer i.
  uint32_t m_layers;
  /// The link's kind; the movers treat kind 1 specially.
  int32_t m_type;
  /// 0: the link can only be entered at its first end.
  uint8_t m_bidirectional;
  uint8_t bidirectionalPad[3];
  /// The link kinds a request's filter must share a bit with.
  uint32_t m_mask;
  /// Multiplies the length of a step through the link in path costs.
  float m_penaltyMult;
  /// Snap radius: an end attaches to an area within this distance.
  float m_distanceA;
  float m_distanceB;
  float m_distanceC;
  uint8_t m_flag;
  uint8_t flagPad[3];
  uint32_t carriedWord0;
  /// Copied into the link's polyline path entries.
  uint32_t m_userFlags;
  uint32_t m_userWord;
  /// How many agents may use the link at once; 0: no limit.
  uint32_t m_limit;
  uint32_t carriedWord1;
};
static_assert(sizeof(LinkDat) == 56, "fourteen words");

/// Clamps a block into range in field order: the multiplier to 0.1..15 (a NaN stays, and
/// costs read it as the largest), a negative snap
/// radius or mover distance to its default, each distance to its floor..FLT_MAX (a NaN or
/// an infinity becomes FLT_MAX), the agent limit to at most 0x7FFFFFFF.
void ValidateLinkDat(LinkDat* params);

}  // namespace bfx
