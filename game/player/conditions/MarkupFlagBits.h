#pragma once
// A traversal markup's flag bits as the player's markup conditions number them (bit k of its
// dynamic data's word, or the static equivalent), the cover test of the cover activity, and
// the 24-bit flag set the markup conditions test by selectors 700-723.
//
//   if (zyn::IsCoverCapable(player.locomotion.coverLink.LiveMarkup())) ...

#include <cstdint>

namespace zyn {

class StateControl;
struct Markup;

/// The markup's bits: its dynamic word, else the static words mapped onto it (bit k < 24 is
/// static bit k + 8; bits 24-27 are bits 0-3 of the static second word); 0 without either.
uint32_t MarkupBits(const Markup* markup);
inline bool MarkupBit(const Markup* markup, uint32_t k) { return (MarkupBits(markup) & (1u << k)) != 0; }

/// True for a Crouch Cover markup and for a LedgeGrab markup with markup bit 21; false for
/// every other type and for no markup.
bool IsCoverCapable(const Markup* markup);

/// The flag set of markup `markup` (null: none) for the player of `ctx`.
uint32_t BuildMarkupFlagSet(const StateControl* ctx, const Markup* markup);

}  // namespace zyn
