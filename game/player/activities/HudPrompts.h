#pragma once
// The HUD prompts of the player's controllers: the finisher icon over an opponent she could
// finish (entry 182), the ledge and interact prompts while she reaches for a ledge (entry
// 347, after its link tracking), the rope prompt (entry 353), the HUD layer flag (entry
// 354) and the notice of missing ammunition (entry 324). They talk to the HUD only through named events, a text travelling as an action-graph
// string value, and through the prompt service's HUD flag. Each prompt's start is sent once
// per showing and its end at most once.
//
//   records: {182, nullptr, nullptr, &FinisherIcon_Exit, &FinisherIcon_Update}, {353, ...}

namespace zyn {

class StateControl;

/// Entry 182's Update and Exit.
void FinisherIcon_Update(StateControl* ctx);
void FinisherIcon_Exit(StateControl* ctx);
/// The ledge and interact prompts of entry 347's Update (after the link tracking).
void LedgePrompts_Update(StateControl* ctx);
/// Ends the ledge and interact prompts (entry 347's Enter and Exit, after the link tracking).
void LedgePrompts_End(StateControl* ctx);
/// Entry 353's Update and Exit.
void RopePrompt_Update(StateControl* ctx);
void RopePrompt_Exit(StateControl* ctx);
/// Entry 354's Enter and Continue (flag on) and Exit (flag off); a remote copy does nothing.
void HudLayerFlag_On(StateControl* ctx);
void HudLayerFlag_Off(StateControl* ctx);
/// Entry 324's Enter: "uiplus_no_ammo" with the ammunition's HUD name when the weapon in hand
/// (for the state control) has none of its ammunition in her inventory.
void NoAmmo_Enter(StateControl* ctx);

}  // namespace zyn
