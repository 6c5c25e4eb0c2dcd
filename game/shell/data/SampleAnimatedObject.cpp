/*
 * Looks the object up by name, loads it, waits, and logs whether it is resident along with the
 * graph check totals and whether its graph set is registered. A missing object or a failed load
 * ends in a log line here, not a fatal error.
 */
#include "game/shell/data/SampleAnimatedObject.h"

#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/graph/AnimGraphSetRegistry.h"
#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/shell/data/GlobalBanks.h"

namespace zyn {

namespace {
constexpr const char* kSampleObjectName = "deer";
}  // namespace

void LoadSampleAnimatedObject() {
  const uint32_t id = FindObjectIDByName(kSampleObjectName);
  if (id == 0) {
    Log("[Anim] The sample animated object %s is not in the object list", kSampleObjectName);
    return;
  }
  LoadObject(id);  // false while the load is only requested
  // The totals, the resident state and the registry are read after this wait; earlier they could
  // miss an object whose load is still pending.
  WaitForObjectLoads();
  const AnimGraphLoadTotals& totals = GetAnimGraphLoadTotals();
  Log("[Anim] Sample animated object %s %s: graphs checked at load in %u object(s), %u graph(s), %u rejected; "
      "graph set %s",
      kSampleObjectName, GetLoadedObjectData(id) != nullptr ? "resident" : "not loaded", totals.objects, totals.graphs,
      totals.rejected, AnimGraphSets().Find(kSampleObjectName, 0) != nullptr ? "registered" : "not registered");
}

}  // namespace zyn
