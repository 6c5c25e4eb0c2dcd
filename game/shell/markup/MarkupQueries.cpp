/*
 * Decides whether a markup segment can be used and where a markup's attach offset lies in the
 * general bank. Both answers come from switches on the masked type word, with slope limits, the
 * user state or the player layer's tests settling some types. The manager's IsSegmentTraversable
 * passes straight through to the segment test.
 */
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/markup/VNMarkupManager.h"

namespace zyn {
namespace {

constexpr uint32_t kUsableTypeMask = 0x4FCE2010u;
// The switches compare the whole masked word, so a markup with two of the masked bits matches no
// single-bit case and takes the default.
constexpr uint32_t kAttachTypeMask = 0xFFFFE010u;
constexpr uint16_t kAttachObjectType = 17;
constexpr uint32_t kObjectTypeAttachOffset = 180;
constexpr uint32_t kDefaultAttachOffset = 144;
constexpr float kTenDegrees = 0.17453292f;
constexpr float kFifteenDegrees = 0.2617994f;
constexpr float kThirtyDegrees = 0.5235988f;

bool SlopeWithin(float pitch, float limit) { return std::fabs(pitch) <= limit; }

// The markup's own direction: from its first point to its second (zero without a segment).
Vector3 OwnDirection(const Markup& markup) {
  // Point 1 exists only when there is at least one segment.
  if (markup.segmentCount <= 0) return {0.0f, 0.0f, 0.0f, 0.0f};
  Vector3 direction = markup.GetWorldPoint(1);
  direction.SubAssign(markup.GetWorldPoint(0));
  return direction;
}

// Byte offset into the bank. An owner of object type 17 decides it before the markup's own type is
// looked at.
uint32_t AttachOffsetOf(const Markup& markup) {
  const Instance* owner = markup.owner;
  if (owner != nullptr && owner->objectData != nullptr && owner->objectData->objectType == kAttachObjectType) {
    return kObjectTypeAttachOffset;
  }
  switch (markup.flags & kAttachTypeMask) {
    case 0x10: return 48;
    case 0x2000:
    case 0x40000: return 72;
    case 0x20000: return 84;
    case 0x80000: return 60;
    case 0x100000: return 156;
    case 0x400000: return 108;
    case 0x800000: return 96;
    case 0x1000000: return 132;
    case 0x4000000: return 36;
    case 0x8000000: return PlayerMarkupTestA(markup) ? 36 : 120;
    case 0x2000000: return 120;
    case 0x20000000: return 168;
    default: return kDefaultAttachOffset;
  }
}

}  // namespace

bool IsSpecialMarkup(const Markup& markup) {
  return (markup.flags & 0xE000000u) != 0 && (PlayerMarkupTestA(markup) || PlayerMarkupTestB(markup));
}

// Inactive markups and segments that cannot be fetched are refused before any type rule applies.
bool IsMarkupSegmentUsable(const Markup& markup, int32_t segment) {
  if (!markup.IsActive()) return false;
  Vector3 first, second;
  if (!markup.GetSegment(segment, &first, &second)) return false;
  const float pitch = WrapAnglePi(PitchBetween(first, second));
  switch (markup.flags & kUsableTypeMask) {
    // Near vertical and upward only: a pitch of 85 degrees is 5 off and passes, while -90 is 180
    // off and fails.
    case 0x10: return SlopeWithin(WrapAnglePi(pitch - kHalfPi), kTenDegrees);
    case 0x2000: return markup.userState == 2;
    // A user state below 2 passes at any slope; from 2 on, the 30 degree limit applies.
    case 0x20000: return markup.userState < 2 || SlopeWithin(pitch, kThirtyDegrees);
    case 0x40000: return SlopeWithin(pitch, kThirtyDegrees);
    // Measured from point 0 to point 1, whichever segment was asked for.
    case 0x400000: return SlopeWithin(WrapAnglePi(PitchOf(OwnDirection(markup))), kFifteenDegrees);
    case 0x800000: return std::fabs(pitch) < kHalfPi;
    case 0x8000000: return IsSpecialMarkup(markup);
    case 0x80000:
    case 0x1000000: return true;
    case 0x40000000: return SlopeWithin(pitch, kFifteenDegrees);
    default: return false;
  }
}

bool VNMarkupManager::IsSegmentTraversable(const Markup& markup, int32_t segment) {
  return IsMarkupSegmentUsable(markup, segment);
}

const float* GetMarkupAttachOffset(const Markup& markup) {
  const uint8_t* bank = GetGeneralBank();
  const uint32_t offset = AttachOffsetOf(markup);
  // All three floats must fit: offset 180 needs a bank of at least 192 bytes.
  if (bank == nullptr || GetGeneralBankSize() < offset + 3 * sizeof(float)) return nullptr;
  return reinterpret_cast<const float*>(bank + offset);
}

}  // namespace zyn
