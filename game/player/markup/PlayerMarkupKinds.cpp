/*
 * Reduces a markup's flag word to one kind bit and finds the jump profile for it in the player's
 * object data. Both lookups use the two pole tests but match differently: the kind bit is the
 * first ranked flag present, whereas the profile needs the whole masked word to equal one kind.
 * The profile pointer is then checked against the record before it is handed out.
 */
#include "game/player/markup/PlayerMarkupKinds.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"

namespace zyn {

namespace player_markup_kinds {

constexpr uint32_t kPoleBits = 0xE000000;
constexpr uint32_t kPoleKind = 0x8000000;
// Kind flags in the order a markup carrying several is ranked by.
constexpr uint32_t kKindOrder[] = {0x1000000, 0x800000, 0x20000000, 0x400000, 0x40000000, 0x80000, 0x40000,
                                   0x20000,   0x10,     0x10000,    0x8000,   0x4000,     0x2000};
// Flag bits that say nothing of the kind when the profile is chosen.
constexpr uint32_t kProfileIgnoredBits = 0x1FEF;

struct ProfileSlot {
  uint32_t kind;
  uint32_t offset;  ///< in the object data
};
constexpr uint32_t kDefaultProfile = PlayerRecordField::kMarkupProfiles;
constexpr ProfileSlot kProfileSlots[] = {
    {0x10, 1900},      {0x2000, 1920},   {0x40000, 1920},   {0x8000, 1948},    {0x10000, 1940},
    {0x20000, 1924},   {0x80000, 1916},  {0x100000, 1912},  {0x400000, 1908},  {0x800000, 1928},
    {0x1000000, 1936}, {0x2000000, 1904}, {0x4000000, 1896}, {0x20000000, 1932}};
constexpr uint32_t kVerticalPoleProfile = 1892;
constexpr uint32_t kHorizontalPoleProfile = 1904;
constexpr uint32_t kOtherPoleProfile = 1896;

uint32_t ProfileOffset(const Markup& markup) {
  // Flags 0x2003 become 0x2000 and pick offset 1920; flags 0x2010 keep two bits, match no slot and
  // fall to the default.
  const uint32_t kind = markup.flags & ~kProfileIgnoredBits;
  if (kind == kPoleKind) {
    if (PlayerMarkupTestA(markup)) return kVerticalPoleProfile;
    return PlayerMarkupTestB(markup) ? kHorizontalPoleProfile : kOtherPoleProfile;
  }
  for (const ProfileSlot& slot : kProfileSlots)
    if (slot.kind == kind) return slot.offset;
  return kDefaultProfile;
}

}  // namespace player_markup_kinds

using namespace player_markup_kinds;

uint32_t GetMarkupKindBit(const Markup& markup) {
  // The ranking below holds no pole bits, so a markup with only 0x2000000 set that fails both
  // tests gives 0.
  if ((markup.flags & kPoleBits) != 0 && (PlayerMarkupTestA(markup) || PlayerMarkupTestB(markup))) return kPoleKind;
  for (const uint32_t bit : kKindOrder)
    if ((markup.flags & bit) != 0) return bit;
  return 0;
}

const MarkupJumpProfile* GetMarkupProfile(const Markup& markup, const PlayerRecordView& data) {
  const void* word = data.Bytes(ProfileOffset(markup), sizeof(Ptr32<const MarkupJumpProfile>));
  if (word == nullptr) return nullptr;
  Ptr32<const MarkupJumpProfile> word32;
  std::memcpy(&word32, word, sizeof(word32));
  // The profile and its grab-offset ids are data: each must lie whole inside the record.
  const MarkupJumpProfile* profile = word32.Get();
  // This has to pass before the count and the ids are read through the pointer.
  if (!data.Holds(profile, sizeof(MarkupJumpProfile)) || reinterpret_cast<uintptr_t>(profile) % alignof(MarkupJumpProfile) != 0)
    return nullptr;
  const int32_t* ids = profile->grabOffsetIds.Get();
  // A negative count is refused before the cast to size_t, which would turn -1 into a huge size.
  // With a count of 0 the ids pointer goes unchecked and must not be followed.
  if (profile->grabOffsetCount < 0) return nullptr;
  if (profile->grabOffsetCount > 0 &&
      (!data.Holds(ids, static_cast<size_t>(profile->grabOffsetCount) * sizeof(int32_t)) ||
       reinterpret_cast<uintptr_t>(ids) % alignof(int32_t) != 0))
    return nullptr;
  return profile;
}

}  // namespace zyn
