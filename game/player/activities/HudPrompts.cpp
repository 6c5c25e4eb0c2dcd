/*
 * Raises and ends HUD prompts by sending named events, with a flag or handle per prompt in the
 * controller's work data so that a start goes out once rather than on each frame. The updates
 * compare what should show now with what is stored and send an event only on a change. The exits
 * send the matching end events, since no later update would do it. The layer flag and the ammo
 * notice keep no such state.
 */
#include "game/player/activities/HudPrompts.h"

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/presentation/PlayerPromptService.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/markup/MarkupTypes.h"

namespace zyn {

namespace hud_prompts {

constexpr const char* kFinisherStart = "display_finisher_icon_start";
constexpr const char* kFinisherReady = "display_finisher_icon_ready";
constexpr const char* kFinisherStop = "display_finisher_icon_stop";
constexpr const char* kRopeToLedge = "uiplus_button_rope_to_ledge";
constexpr const char* kPromptEnd = "uiplus_button_prompt_end";
constexpr const char* kInteract = "uiplus_interact";
constexpr const char* kInteractEnd = "uiplus_interact_end";
constexpr const char* kGrabLedgeText = "GRAB THE LEDGE";
constexpr const char* kGrabRopeText = "GRAB THE ROPE";
constexpr const char* kInteractText = "X";
constexpr const char* kRadioOverlay = "radio_overlay_on";
constexpr const char* kNoAmmo = "uiplus_no_ammo";
constexpr uint32_t kHudLayerFlag = 4;

// A null target is passed on as it is, which is how the interact prompt's end is sent; without an
// event manager the event is dropped.
void Send(const char* name, Instance* target) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, target, 0, nullptr, 0);
}

// The text travels as a string value; the event system copies the value's bytes, so the
// string lives on only where a listener took its own reference.
void SendText(const char* name, Instance* target, const char* text) {
  AGValue value = AGValue::String(text);
  if (EventManager* events = GetEventManager()) events->SendByName(name, target, sizeof value, &value, 0);
  // Released on both paths, because the value is created before the manager is looked up.
  value.Release();
}

// Works from the stored handle rather than an instance pointer, as the icon's target may differ
// from the current one or be gone. Clearing the handle makes a repeated call do nothing, so Update
// and Exit can both call it.
void StopFinisherIcon(HudPromptState& hud) {
  if (!hud.finisherTarget.IsSet()) return;
  if (EventManager* events = GetEventManager()) {
    events->SendToInstanceHandleByName(kFinisherStop, hud.finisherTarget, 0, nullptr, 0);
  }
  hud.finisherTarget = {0, 0};
}

}  // namespace hud_prompts

using namespace hud_prompts;

void FinisherIcon_Update(StateControl* ctx) {
  HudPromptState& hud = ctx->work.activity.hud;
  Instance* target = GetPlayerPromptService().FinisherTarget(*ctx->owner);
  if (target == nullptr) {
    StopFinisherIcon(hud);
    return;
  }
  // A stored target stays until a frame without one, even when the finishable one changes.
  if (hud.finisherTarget.IsSet()) return;
  hud.finisherTarget = HandleOf(target);
  Send(kFinisherStart, target);
  Send(kFinisherReady, target);
}

void FinisherIcon_Exit(StateControl* ctx) { StopFinisherIcon(ctx->work.activity.hud); }

void LedgePrompts_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance* owner = ctx->owner;
  HudPromptState& hud = ctx->work.activity.hud;
  bool ledgeShown = false;
  bool interactShown = false;
  // A live grab link takes precedence: the interact element is asked about only without one.
  if (player->locomotion.grabLink.LiveMarkup() == nullptr) {
    if (GetPlayerPromptService().InteractElementReady(*owner, player->attachPoint, player->attachDirection)) {
      if (hud.interactPrompt == 0) {
        SendText(kInteract, nullptr, kInteractText);
        hud.interactPrompt = 1;
      }
      interactShown = true;
    }
  } else {
    if (hud.ropeToLedgePrompt == 0) {
      SendText(kRopeToLedge, owner, kGrabLedgeText);
      hud.ropeToLedgePrompt = 1;
    }
    ledgeShown = true;
  }
  // Starts come before ends. If a grab link appears while the interact prompt is up, this frame
  // sends the ledge text first, then the interact end below, and the flags go from 0 and 1 to 1
  // and 0.
  if (hud.ropeToLedgePrompt != 0 && !ledgeShown) {
    Send(kPromptEnd, owner);
    hud.ropeToLedgePrompt = 0;
  }
  if (hud.interactPrompt != 0 && !interactShown) {
    Send(kInteractEnd, nullptr);
    hud.interactPrompt = 0;
  }
}

// Both end events go out whatever the flags say, and the flags are cleared so that the next update
// can raise either prompt afresh.
void LedgePrompts_End(StateControl* ctx) {
  HudPromptState& hud = ctx->work.activity.hud;
  Send(kPromptEnd, ctx->owner);
  Send(kInteractEnd, nullptr);
  hud.ropeToLedgePrompt = 0;
  hud.interactPrompt = 0;
}

// Shares its start and end event names with the ledge prompt but keeps its own flag, so the two
// differ only in text and in the state they track.
void RopePrompt_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  HudPromptState& hud = ctx->work.activity.hud;
  // While the overlay value is on, control falls through to the end of the function, which takes
  // down a prompt already showing.
  if (player != nullptr && !activity::OwnerBool(*ctx->owner, kRadioOverlay)) {
    const MarkupLink& link = player->locomotion.secondaryLink;
    if (link.markup != nullptr) {
      // The markup's owner has gone: leave the prompt as it is this frame.
      if (link.LiveMarkup() == nullptr) return;
      if (static_cast<uint8_t>(link.markup->GetTypeByte()) == static_cast<uint8_t>(MarkupType::Zipline)) {
        if (hud.buttonPrompt == 0) {
          hud.buttonPrompt = 1;
          SendText(kRopeToLedge, ctx->owner, kGrabRopeText);
        }
        // Leaving here keeps the prompt up; reaching the block below means there is no zipline to
        // offer.
        return;
      }
    }
  }
  if (hud.buttonPrompt != 0) {
    hud.buttonPrompt = 0;
    Send(kPromptEnd, ctx->owner);
  }
}

void RopePrompt_Exit(StateControl* ctx) {
  Send(kPromptEnd, ctx->owner);
  ctx->work.activity.hud.buttonPrompt = 0;
}

namespace hud_prompts {

void SetLayerFlag(StateControl* ctx, bool on) {
  const Player* player = activity::PlayerOf(ctx);
  // A remotely controlled player must not change this machine's HUD.
  if (player == nullptr || player->controlKind == Player::kControlRemote) return;
  GetPlayerPromptService().SetHudFlag(kHudLayerFlag, on);
}

}  // namespace hud_prompts

void HudLayerFlag_On(StateControl* ctx) { SetLayerFlag(ctx, true); }
void HudLayerFlag_Off(StateControl* ctx) { SetLayerFlag(ctx, false); }

void NoAmmo_Enter(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  const InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  if (inventory == nullptr) return;
  const WeaponComponent* weapon =
      Player::ResolveWeaponComponent(inventory->GetSlotInstance(inventory->currentSlotKey), ctx);
  // The notice is for an empty weapon only: with one round left in the inventory nothing is sent.
  // This runs on entering the state, so ammunition running out later does not raise it.
  if (weapon == nullptr || inventory->GetAmmoCount(static_cast<uint32_t>(weapon->ammoKey)) != 0) return;
  const char* name = weapon->GetAmmoIconName();
  SendText(kNoAmmo, ctx->owner, name != nullptr ? name : "");
}

}  // namespace zyn
