#include "game/physics/PhysicsSummary.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/VN9MultibodyClient.h"

namespace zyn {

std::string PhysicsSummaryText() {
  const PhysicsWorld* world = GetMultibodyClient().World();
  if (world == nullptr) return "Physics: no world";
  char text[160];
  std::snprintf(text, sizeof(text), "Physics: %u bodies, %u shapes, %u joints, %u steps, peak %u contacts",
                world->BodyCount(), world->ShapeCount(), world->JointCount(), world->StepCount(),
                world->PeakContactCount());
  return text;
}

void LogPhysicsSummary() { Log("%s", PhysicsSummaryText().c_str()); }

}  // namespace zyn
