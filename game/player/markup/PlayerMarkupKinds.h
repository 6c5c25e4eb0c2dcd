#pragma once
// What kind of markup the player is dealing with, as one flag bit, and the per-kind jump
// profile her object data holds for it. Poles are told apart by the markup manager's two
// pole tests (PlayerMarkupTests.h), so a pole that passes neither counts by its other bits.
//
//   const uint32_t kind = zyn::GetMarkupKindBit(markup);                 // 0: none
//   const zyn::MarkupJumpProfile* p = zyn::GetMarkupProfile(markup, zyn::PlayerRecordView(instance));

#include <cstdint>

namespace zyn {

struct Markup;
struct MarkupJumpProfile;
class PlayerRecordView;

/// 0x8000000 for a pole (any of flag bits 25-27 and a pole test passing); else the first of
/// the markup's kind flags in the order the traversal code ranks them; 0 when it has none.
uint32_t GetMarkupKindBit(const Markup& markup);

/// The profile pointer of the markup's kind among the sixteen the object data holds; the
/// default (first) one for a flag word naming no single kind; null without a valid record.
const MarkupJumpProfile* GetMarkupProfile(const Markup& markup, const PlayerRecordView& data);

}  // namespace zyn
