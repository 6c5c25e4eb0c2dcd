#pragma once
// Small pieces the multiplayer screens share: the panel's button grid (its close button under
// the pointer or not), a caption's localised text, the player's character value that a
// session is sent, and the local user index a session is asked for.
//
//   if (IsButtonGrid(target)) ShowGridButtonHovered(*this, true);

#include <cstdint>

namespace zyn {

class UiMenuStateBase;

/// Sends the named game event without a payload (the menus' "uiplus_..." events).
void BroadcastMenuEvent(const char* event);
/// True for the panel's "ButtonGrid" source.
bool IsButtonGrid(const char* target);
/// The pointer over the grid's close button: the move sound and "SetSelectedGridButton"(0);
/// off it: "SetSelectedGridButton"(-1).
void ShowGridButtonHovered(UiMenuStateBase& screen, bool hovered);
/// "SetGridButtonCaption" with the text of "Menu_CloseLabel".
void SendCloseCaption(UiMenuStateBase& screen);
/// The page bar's and the grid button's answer to the pointer moving over (`on`) or off a
/// target: the grid button plays the move sound and calls "SetLegendSelection"(0), the bar's
/// previous and next buttons "HighlightNavButton"(0 or 1) and the bar "SetHighlighedPage"(index);
/// off, each sends -1. False for any other target.
bool SendPageBarRollOver(UiMenuStateBase& screen, int32_t index, const char* target, bool on);
/// The localised text of the caption key (the key itself without a manager).
const char* LocalText(const UiMenuStateBase& screen, const char* key);
/// Queues the caption key's text as a message for any user at priority 1: the set-up screens'
/// refusals ("Error_Join_Discover").
void ShowAnyUserNotice(const UiMenuStateBase& screen, const char* key);
/// The current profile's character value (its loadout block's second word); 0 without a
/// profile or a loadout.
uint32_t CurrentCharacterValue();
/// True when the current profile has a loadout block.
bool CurrentProfileHasLoadout();
/// The user manager's active user, 0 for none.
uint8_t ActiveLocalUser();
/// Writes the localised text into `out` (room bytes, always ended) with the number where it
/// says "%d" or "%i" (the required level or prestige). The text is data, never a format:
/// nothing else in it is read as a directive.
void FormatWithNumber(const char* text, int32_t number, char* out, uint32_t room);

}  // namespace zyn
