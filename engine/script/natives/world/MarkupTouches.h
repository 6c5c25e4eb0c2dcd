#pragma once
// The live markup values (every constructed NtMarkup value, listed by its address until it
// is destroyed) and the markup-touch entry point the traversal code calls when a character
// starts or stops touching a markup: the owners of the values that name the markup hear it,
// the dispatchers hear it, and an engine event tells the markup's instance (or, without
// one, anybody) who touched it.
//
//   zyn::OnMarkupTouch(markup, character, true);    // began touching
//   zyn::OnMarkupTouch(markup, character, false);   // let go

#include <cstdint>

namespace zyn {

class Instance;
struct Markup;

/// Lists and unlists a markup value (by its address in script memory); unlisting one that
/// is not listed does nothing.
void ListMarkupValue(uint8_t* value);
void UnlistMarkupValue(const uint8_t* value);
uint32_t LiveMarkupValueCount();

/// The 16-bit id of a markup: its unit record's, else its data record's; false with neither.
bool MarkupTouchId(const Markup& markup, uint16_t& id);

/// A character began (or stopped) touching a markup; nothing for a null markup or one
/// without an id.
void OnMarkupTouch(Markup* markup, Instance* toucher, bool began);

/// The payload of the engine event: the toucher, the markup's id and 1 for a touch begun.
struct MarkupTouchPayload {
  Instance* toucher;
  uint32_t markupId;
  uint8_t began;
};

}  // namespace zyn
