/*
 * Fills a link's parameter block with defaults and clamps a given block into range. Lengths are
 * stored already multiplied by the world scale, so the defaults and the floor of the second
 * distance depend on the scale at the time of the call.
 */
#include "bfx/planner/links/LinkDat.h"

#include <cfloat>
#include <cmath>

#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;
constexpr uint32_t kEveryKind = 0xFFFFFFFFu;
constexpr float kSnapRadiusUnits = 4.0f;
constexpr float kLeastPenalty = 0.1f;
constexpr float kGreatestPenalty = 15.0f;
constexpr float kLeastDistanceBUnits = 0.1f;
constexpr uint32_t kGreatestLimit = 0x7FFFFFFFu;

// floor..FLT_MAX: a NaN or an infinity is the largest, a value at or below the floor the floor.
float ClampDistance(float value, float floor) {
  // Without this test a NaN would fail the comparison below and come back unchanged.
  if (std::isnan(value) || std::isinf(value)) return FLT_MAX;
  return value <= floor ? floor : value;
}

}  // namespace

LinkDat::LinkDat()
    : m_layers(kEveryLayer),
      m_type(0),
      m_bidirectional(1),
      bidirectionalPad{},
      m_mask(kEveryKind),
      m_penaltyMult(1.0f),
      m_distanceA(kSnapRadiusUnits * GetWorldScale()),
      m_distanceB(GetWorldScale()),
      m_distanceC(0.0f),
      m_flag(0),
      flagPad{},
      carriedWord0(0),
      m_userFlags(0),
      m_userWord(0),
      m_limit(0),
      carriedWord1(0) {}

void ValidateLinkDat(LinkDat* params) {
  const float scale = GetWorldScale();
  if (params->m_penaltyMult < kLeastPenalty) params->m_penaltyMult = kLeastPenalty;
  if (params->m_penaltyMult > kGreatestPenalty) params->m_penaltyMult = kGreatestPenalty;
  // Negative means "use the default" and must be tested before the clamp, which would turn it into
  // 0. At scale 1, -1 becomes 4 while 0 stays 0.
  if (params->m_distanceA < 0.0f) params->m_distanceA = kSnapRadiusUnits * scale;
  params->m_distanceA = ClampDistance(params->m_distanceA, 0.0f);
  if (params->m_distanceB < 0.0f) params->m_distanceB = scale;
  params->m_distanceB = ClampDistance(params->m_distanceB, kLeastDistanceBUnits * scale);
  // This distance has no default to fall back on, so a finite negative value simply becomes 0.
  params->m_distanceC = ClampDistance(params->m_distanceC, 0.0f);
  if (params->m_limit > kGreatestLimit) params->m_limit = kGreatestLimit;
}

}  // namespace bfx
