#pragma once
// The ledge-grab activity's prompt record: the instance whose prompt the HUD shows, which the
// activity moves along the ledge while she hangs from it.
//
//   prompt.Show(ledgeOwner, "ledge_prompt_on");
//   if (prompt.IsPromptLive()) prompt.MovePrompt(grabPoint);

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct LedgeGrabPrompt {
  /// Unless the instance takes part in physics: it becomes the prompt (null clears it), the
  /// HUD is told ("uiplus_ledge_grab" with the instance) and the event (when given) is sent
  /// to it.
  void Show(Instance* instance, const char* event);
  /// The prompt names a live instance.
  bool IsPromptLive() const;
  /// Moves the live prompt instance to the point.
  void MovePrompt(const Vector3& point);
  /// Ends the prompt: a live prompt instance is told the HUD prompt ends
  /// ("uiplus_ledge_grab_end", "uiplus_button_prompt_end"); a live marker has its effects
  /// stopped, is detached and, unless it or its parent is already dying, killed, and with
  /// `unregister` the record leaves the prompt list. Both handles are cleared.
  void End(bool unregister);
  /// End(true).
  void EndWithMarker();
  /// Puts the record on the prompt list (once), so EndAll reaches it.
  void Register();
  /// Ends every listed prompt (End(false)) and empties the list.
  static void EndAll();
  /// The records on the prompt list.
  static uint32_t RegisteredCount();

  InstanceHandle prompt{0, 0};
  InstanceHandle second{0, 0};  ///< the marker shown with the prompt
};

/// Whether the activity of these flags moves her in combat style: a type-5 item in hand,
/// flag bits 9 or 10, a held item while her combat timer runs or she aims, else when entry
/// 391 of her main controller names "playnotifications" "combat_movement".
bool WantsCombatMovement(Instance& player, uint32_t activityFlags);

}  // namespace zyn
