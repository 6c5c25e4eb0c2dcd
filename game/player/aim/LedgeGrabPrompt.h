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

  InstanceHandle prompt{0, 0};
  InstanceHandle second{0, 0};
};

/// Whether the activity of these flags moves her in combat style: a type-5 item in hand,
/// flag bits 9 or 10, a held item while her combat timer runs or she aims, else when entry
/// 391 of her main controller names "playnotifications" "combat_movement".
bool WantsCombatMovement(Instance& player, uint32_t activityFlags);

}  // namespace zyn
