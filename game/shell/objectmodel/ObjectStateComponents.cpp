/*
 * Prepares what burning and damageable objects need each frame, and logs how many such components
 * exist.
 */
#include "game/shell/objectmodel/ObjectStateComponents.h"

#include "engine/collision/broadphase/UniformFireGrid.h"
#include "engine/core/log/Log.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/FirePool.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/ObjectStateUpdaters.h"

namespace zyn {

void SetUpObjectStateComponents() {
  // A function static is made on the first call and lasts until exit, so the slot gets the same
  // grid whenever this runs.
  static UniformFireGrid grid;
  FireSphereIndexSlot().Install(grid);
  FirePool::Create();
  InstallObjectStateUpdaters();
}

void LogObjectStateComponentCounts() {
  Log("Object-state components: %u health, %u damage, %u flammable", HealthComponentArray().Count(),
      DamageComponentArray().Count(), FlammableComponentArray().Count());
}

}  // namespace zyn
