// A heavy hit turns her toward its attacker: the turn angle her layers' programs read, then the
// event her states react to.

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
// The layers whose programs take the turn angle.
constexpr uint32_t kTurnLayers = 2;
constexpr EventId kHeavyDamage = MakeEventId("evPlayerDamageTypeHeavy");
}  // namespace

bool Player::SetTurnAngleTo(const Instance* target) {
  if (instance == nullptr) return false;
  const Instance& toward = target != nullptr ? *target : *instance;
  const float angle = AngleDifference(instance->rotation.z, HeadingBetween(instance->position, toward.position));
  if (AnimComponent* animation = FindLayeredInstance(*instance)) {
    for (uint32_t n = 0; n < kTurnLayers && n < animation->LayerCount(); ++n) {
      if (AnimLayer* layer = animation->GetLayer(n)) layer->scriptParameters.turnAngle = angle;
    }
  }
  return angle > 0.0f;
}

void Player::ReactToHeavyDamage(const Instance* attacker) {
  if (instance == nullptr) return;
  SetTurnAngleTo(attacker);
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kHeavyDamage, 0);
}

}  // namespace zyn
