/*
 * Folds the two storage forms of a markup's flags into one bit numbering and builds the
 * conditions' flag set from it. A dynamic word, when there is one, wins outright; the static words
 * are not merged into it. The set then adds the markup's owner, type and active state and the
 * player's cover link and attach state, so markup bit numbers and set bit numbers are two separate
 * scales.
 */
#include "game/player/conditions/MarkupFlagBits.h"

#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace markup_flag_bits {

constexpr uint32_t kStaticShift = 8;
constexpr uint32_t kStaticFirstBits = 24;
constexpr uint32_t kSecondWordBits = 0xF;
constexpr int8_t kTypeLedgeGrab = 1;
constexpr int8_t kTypeCrouchCover = 12;
constexpr int8_t kTypeStandingCover = 13;
constexpr uint32_t kStaticBit7 = 1u << 7;

// {flag-set bit, markup bit} pairs that copy one markup bit each.
constexpr struct {
  uint32_t set;
  uint32_t markup;
} kCopied[] = {{5, 3},   {6, 6},   {7, 7},   {8, 8},   {9, 9},  {10, 1},  {11, 2},  {12, 10},
               {13, 11}, {14, 12}, {15, 13}, {16, 14}, {17, 0}, {20, 24}, {22, 26}, {23, 27}};

}  // namespace markup_flag_bits

using namespace markup_flag_bits;

uint32_t MarkupBits(const Markup* markup) {
  if (markup == nullptr) return 0;
  PlayerMarkupReads& reads = GetPlayerMarkupReads();
  uint32_t word = 0;
  if (reads.DynamicFlags(*markup, &word)) return word;
  uint32_t first = 0, second = 0;
  if (!reads.StaticFlags(*markup, &first, &second)) return 0;
  // Static bits 0-7 fall away here. Static bit 11, for example, lands on markup bit 3, which
  // kCopied turns into set bit 5.
  const uint32_t low = (first >> kStaticShift) & ((1u << kStaticFirstBits) - 1u);
  return low | ((second & kSecondWordBits) << kStaticFirstBits);
}

bool IsCoverCapable(const Markup* markup) {
  if (markup == nullptr) return false;
  const int8_t type = markup->GetTypeByte();
  return type == kTypeCrouchCover || (type == kTypeLedgeGrab && MarkupBit(markup, 21));
}

uint32_t BuildMarkupFlagSet(const StateControl* ctx, const Markup* markup) {
  PlayerMarkupReads& reads = GetPlayerMarkupReads();
  const uint32_t bits = MarkupBits(markup);
  auto bit = [bits](uint32_t k) { return (bits & (1u << k)) != 0; };
  uint32_t set = 0;
  if (markup != nullptr) {
    if (markup->owner != nullptr) set |= 1u << 0;
    if ((markup->owner != nullptr && reads.OwnerDataFlag1(*markup->owner)) || bit(4)) set |= 1u << 3;
    for (const auto& c : kCopied) {
      if (bit(c.markup)) set |= 1u << c.set;
    }
    uint32_t first = 0, second = 0;
    // Static bit 7 lies below the shift in MarkupBits, so it has to be read from the static word
    // itself, even when a dynamic word supplied the other bits.
    if (reads.StaticFlags(*markup, &first, &second) && (first & kStaticBit7) != 0) set |= 1u << 18;
    const int8_t type = markup->GetTypeByte();
    // Wider than IsCoverCapable: markup bit 21 counts for every type here, there only for type 1.
    if (bit(21) || type == kTypeCrouchCover) set |= 1u << 19;
    const Player* player = activity::PlayerOf(ctx);
    // For type 13, markup bit 25 is ignored and set bit 21 depends on how far along her cover link
    // the player is.
    if (type != kTypeStandingCover) {
      if (bit(25)) set |= 1u << 21;
    } else if (player != nullptr && player->locomotion.coverLink.markup != nullptr &&
               player->locomotion.coverLink.position >= 1.0f) {
      set |= 1u << 21;
    }
    if (markup->IsActive()) set |= 1u << 4;
  }
  // These two bits need no markup. Without a player both words are 0, so set bit 1 can still come
  // on and set bit 2 stays off.
  const Player* player = activity::PlayerOf(ctx);
  const PlayerAttachState attach = player != nullptr ? player->attachState : PlayerAttachState{};
  if (attach.wordA == 0 && (markup == nullptr || !bit(5))) set |= 1u << 1;
  if (attach.wordA != attach.wordB) set |= 1u << 2;
  return set;
}

}  // namespace zyn
