// What carries the player and what she weighs on it.
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"

namespace zyn {

namespace player_carriers {
// The mass of an instance's rigid body; 0 without one.
float BodyMass(const Instance* instance) {
  const RigidbodyComponent* rigid = instance != nullptr ? FindRigidbodyComponent(instance) : nullptr;
  return rigid != nullptr && rigid->body != nullptr ? rigid->body->mass : 0.0f;
}
}  // namespace player_carriers

float Player::GetMassWithCarried() const {
  namespace pc = player_carriers;
  return data.F32(PlayerRecordField::kMass) + pc::BodyMass(GetCarriedPortable()) + pc::BodyMass(GetSecondCarriedPortable());
}

}  // namespace zyn
