#pragma once
// Entry 50 of controller 0: while she holds a markup and the stick asks to move along it, the
// contact classification keeps the flags of the way ahead in the low six bits of the state
// control's contact word (the markup conditions read them): the look-ahead on ledges, the
// shimmy clearance on beams and ziplines, the probe ahead on other flat markups, the rung step
// on ladders.
//
//   zyn::MarkupContact_Classify_Update(ctx);            // entry 50 Update
//   ctx->work.markup.contactResultFlags & 0x3F           // what lies ahead

#include <cstdint>

namespace zyn {

class StateControl;

/// The contact word's classification bits.
inline constexpr uint32_t kContactClassBits = 0x3F;

namespace MarkupContact {

/// Unless she is a network copy or holds no markup: by the move direction of entry 172, the
/// flags of the probe for her markup's kind replace the contact word's low six bits (the rest
/// of the word is kept; the probe ahead's joint flag 0x40 asks for the switch onto the markup
/// that continues hers). Ledges (0x40000000): the look-ahead (its corner form where the corner
// probe clears her attach parameter, else the move's own); level markups: the shimmy
/// clearance when entry 388 is 18, else the probe ahead; ziplines, beams and 0x8000 kinds: the
/// shimmy clearance; ladders (0x400000): the rung step for directions 5 and 6; 0x10 kinds and
/// near-vertical ones: nothing. No move direction: no bits.
void Classify(StateControl* ctx);

}  // namespace MarkupContact

/// Entry 50: Enter clears the contact word and classifies, Update classifies, Exit clears the
/// classification bits.
void MarkupContact_Classify_Enter(StateControl* ctx);
void MarkupContact_Classify_Update(StateControl* ctx);
void MarkupContact_Classify_Exit(StateControl* ctx);

}  // namespace zyn
