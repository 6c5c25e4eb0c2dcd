/*
 * Answers two float and two flag variables by comparing the symbol id in the caller's context with
 * names interned on first use. The angles are read from other variables of the same instance, the
 * shoulder flag from a controller entry or a variable depending on network mastery, and the
 * cinematic flag from the camera frames service. A null context, a null instance or an unmatched
 * name yields 0.
 */
#include "game/player/traversal/CameraVariableGetters.h"

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace camera_variable_getters {

constexpr uint32_t kShoulderController = 3;
constexpr int16_t kEntryLeftShoulder = 439;

// The names the getters read and answer, interned once and kept for the program's life.
enum Name : uint32_t {
  kQuickTurnYaw, kQuickTurnPitch, kQuickTurnYawSource, kQuickTurnPitchSource, kLeftShoulder, kCinematicCamera,
  kLeftShoulderSource, kNameCount
};
// The order must match enum Name, since Named uses one index for both the text and the cached
// symbol.
constexpr const char* kNames[kNameCount] = {
    "player_quickturn_yawangle", "player_quickturn_pitchangle", "quickturn_yawangle", "quickturn_pitchangle",
    "player_camera_left_shoulder", "player_camera_iscinecam", "cameraleftshoulder"};

const Symbol& Named(Name n) {
  static Symbol symbols[kNameCount];
  // Id 0 marks a symbol not interned yet, so each name normally pays for the text lookup once and
  // later calls compare ids only.
  if (symbols[n].Id() == 0) Symbol::FromName(symbols[n], kNames[n], true);
  return symbols[n];
}

// The float a variable of the instance holds, without adding it: 0 for any other slot.
float PlainFloat(const Instance& instance, const Symbol& name) {
  const VariableTable* table = VariableRef(instance, name).FindTable();
  const VariableSlot* slot = table != nullptr ? table->Find(name) : nullptr;
  // The type is checked before floats is read, so a slot of another type is not misread as a
  // number.
  return slot != nullptr && slot->type == VariableSlot::kFloat ? slot->floats[0] : 0.0f;
}

}  // namespace camera_variable_getters

float QuickTurnAngleGetter(void* data) {
  using namespace camera_variable_getters;
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  if (context == nullptr || context->instance == nullptr) return 0.0f;
  if (context->symbol == Named(kQuickTurnYaw).Id()) return PlainFloat(*context->instance, Named(kQuickTurnYawSource));
  if (context->symbol == Named(kQuickTurnPitch).Id()) return PlainFloat(*context->instance, Named(kQuickTurnPitchSource));
  return 0.0f;
}

uint32_t CameraFlagGetter(void* data) {
  using namespace camera_variable_getters;
  const auto* context = static_cast<const PlayerVariableContext*>(data);
  if (context == nullptr || context->instance == nullptr) return 0;
  Instance& instance = *context->instance;
  if (context->symbol == Named(camera_variable_getters::kLeftShoulder).Id()) {
    // Away from the network master the flag comes from the instance's variable, and the controller
    // is not consulted.
    if (!instance.IsNetMaster()) return VariableRef(instance, Named(kLeftShoulderSource)).GetBool() ? 1 : 0;
    const Player* player = Player::Of(&instance);
    const StateControl* shoulder =
        player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(kShoulderController)
                                                             : nullptr;
    // A missing player, state control or controller reads as false, as does an entry that falls
    // back to its default.
    return shoulder != nullptr && activity::ReadBool(shoulder, kEntryLeftShoulder, false) ? 1 : 0;
  }
  if (context->symbol == Named(kCinematicCamera).Id()) return GetPlayerCameraFrames().IsCinematicCamera(instance) ? 1 : 0;
  return 0;
}

}  // namespace zyn
