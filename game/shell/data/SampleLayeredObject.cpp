/*
 * Loads a named object, waits for it, and logs the animation set check totals and whether the
 * set's first request leads to a loaded clip. It follows the same steps as the sample animated
 * object, but ends by resolving one request to its animation instead of looking up a graph set.
 */
#include "game/shell/data/SampleLayeredObject.h"

#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/shell/data/GlobalBanks.h"

namespace zyn {

namespace {
constexpr const char* kSampleLayeredObjectName = "windmill";
}  // namespace

void LoadSampleLayeredObject() {
  const uint32_t id = FindObjectIDByName(kSampleLayeredObjectName);
  if (id == 0) {
    Log("[Anim] The sample layered object %s is not in the object list", kSampleLayeredObjectName);
    return;
  }
  LoadObject(id);  // false while the load is only requested
  WaitForObjectLoads();
  const AnimSetLoadTotals& totals = GetAnimSetLoadTotals();
  const AnimSetData* set = FindObjectAnimSet(id);
  const AnimRequest* first = RequestAt(set, 0);
  // Without a first request the empty animation stands in; its null clip makes the log say that no
  // clip is loaded.
  const AnimSetAnimation played = first != nullptr ? FindSetAnimation(set, FirstAnimationId(*first)) : AnimSetAnimation{};
  Log("[Anim] Sample layered object %s %s: animation sets checked at load in %u object(s), %u refused; "
      "its first request %s",
      kSampleLayeredObjectName, GetLoadedObjectData(id) != nullptr ? "resident" : "not loaded", totals.objects,
      totals.refused, played.clip != nullptr ? "has its clip" : "has no loaded clip");
}

}  // namespace zyn
