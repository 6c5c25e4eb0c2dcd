/*
 * Gathers figures from the multibody client's world, the linked list of ropes and the contact
 * messages into one line of text, and at teardown counts what the world still holds. The figures
 * are read afresh on each call and nothing is kept between calls. Without a world the text says so
 * and the leftover count is 0.
 */
#include "game/physics/PhysicsSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/multibody/MultibodyClient.h"

namespace zyn {

std::string PhysicsSummaryText() {
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return "Physics: no world";
  // The game's client also tells how many steps ran as two halves.
  const auto* client = dynamic_cast<const MultibodyClient*>(&GetMultibodyClient());
  uint32_t asleep = 0;
  // Only bodies on the active list are tested, whereas the total printed beside this figure comes
  // from BodyCount.
  for (const PhysicsBody* body = world->ActiveBodies(); body != nullptr; body = body->next) asleep += body->IsAsleep() ? 1 : 0;
  uint32_t ropes = 0;
  uint32_t resting = 0;
  uint32_t restful = 0;  // ropes whose settings let them rest at all (a described rope's do not)
  float fastest = 0.0f;  // squared, of any rope point: how far the ropes are from settling
  // A rope that can rest and one that is resting are counted apart, so the line shows whether a
  // moving rope could ever come to rest.
  for (const RopeSim* rope = RopeSim::Head(); rope != nullptr; rope = rope->Next()) {
    ++ropes;
    resting += rope->IsResting() ? 1 : 0;
    restful += rope->Settings().canRest != 0 ? 1 : 0;
    // Squares are compared and the root is taken once when printing: a largest square of 0.25
    // appears as 0.50.
    for (int32_t i = 0; i < rope->ParticleCount(); ++i)
      fastest = std::max(fastest, rope->Particle(i).velocity.LengthSquared());
  }
  char text[256];
  std::snprintf(text, sizeof(text),
                "Physics: %u bodies (%u asleep), %u shapes, %u joints, %u steps (%u split), peak %u contacts, %u contact "
                "messages, %u ropes (%u can rest, %u at rest, fastest point %.2f a frame)",
                world->BodyCount(), asleep, world->ShapeCount(), world->JointCount(), world->StepCount(),
                client != nullptr ? client->Timing().halvedSteps : 0u, world->PeakContactCount(),
                ContactMessages::Get().DeliveredCount(), ropes, restful, resting, static_cast<double>(std::sqrt(fastest)));
  return text;
}

void LogPhysicsSummary() { Log("%s", PhysicsSummaryText().c_str()); }

// Ropes are not part of the sum. Two bodies, three shapes and one joint give one log line and the
// answer 6.
uint32_t LogPhysicsLeftovers() {
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return 0;
  const uint32_t left = world->BodyCount() + world->ShapeCount() + world->JointCount();
  if (left != 0) {
    Log("Physics: %u bodies, %u shapes, %u joints still in use after the level's instances are gone",
        world->BodyCount(), world->ShapeCount(), world->JointCount());
  }
  return left;
}

}  // namespace zyn
