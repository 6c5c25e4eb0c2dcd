// A unit's waypoint sets (with stops, animation lists and set assignments) and exit points
// (with sub-points and exclusion lists) as the packer writes them, mutated by (offset, word)
// pairs. The unit check must refuse what does not fit; an accepted block is registered and an
// NPC of the input's last bytes (class, alliance, spawn group, search limit, layer) works on
// it: the stop animation chosen after every earlier one, the next waypoint of each set, the
// arrival test, and every exit point judged, searched and resolved, with and without a bound.

#include <cstdint>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "fuzz/MutatedUnit.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ActionFollowWaypoints.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/WaypointServices.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace {

constexpr int32_t kUnitId = 14;
constexpr int kSlot = 3;

/// The NPC's words from the input's last bytes.
struct NpcWords {
  int32_t battleClass;
  int32_t alliance;
  int32_t spawnGroup;
  int32_t searchLimit;
  int32_t layer;
  int32_t arrivalKind;
};

const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = packer::LayOutUnitData(test::AiUnitSource(
      kUnitId,
      "waypoints 0 0 0 0 100 0 0 200 0 0\nwaypoint-stop 1 3 0.5 4 1 3 90 10 11 12\nwaypoint-stop 2 0 1 1 0 -1 0 7\n"
      "waypoint-set-assign walk 2 int 1\nwaypoints 1 5 5 0 50 5 0\nwaypoint-stop 0 2 1 2 0 0 0 3 4\n"
      "exit 300 0 0 1 0 0 0x2 0 -1 9 4 -6\nexit-sub 300 50 0 0 1 0 2\nexit-sub 300 -50 0 0 1 0 0\n"
      "exit 500 0 0 1 0 0 0x6 2 3 0\nexit 700 0 0 1 0 0 0x2 0 -1 0\n"));
  return layout;
}

alignas(16) uint8_t g_npcData[sizeof(NpcData)];

void WorkOnWaypoints(zyn::UnitAiData& ai, NpcComponent& npc, int32_t arrivalKind) {
  for (zyn::WaypointSet& set : ai.waypointSets) {
    for (int32_t i = -1; i <= static_cast<int32_t>(set.pointCount); ++i) {
      npc.NextWaypointIndex(i, &set);
      NpcAtWaypoint(npc, zyn::WaypointSetPoint(set, i), arrivalKind);
    }
    for (uint32_t p = 0; p < set.pointCount; ++p) {
      const zyn::WaypointPoint& point = set.points.Get()[p];
      int32_t last = -1;
      for (uint32_t k = 0; k < 8; ++k) last = NextStopAnimation(point, last);
      NextStopAnimation(point, static_cast<int32_t>(point.animationCount) + 3);
    }
  }
}

void WorkOnExits(const zyn::UnitAiData& ai, NpcComponent& npc) {
  for (uint32_t i = 0; i <= ai.exitPoints.count && i < 64; ++i) {
    const NpcExitRef ref = {static_cast<int16_t>(kUnitId), static_cast<int16_t>(i)};
    int32_t sub = -1;
    float q = 0.0f;
    EvaluateExitPoint(ref, npc, -1.0f, &sub, &q);
    EvaluateExitPoint(ref, npc, 250000.0f, &sub, &q);
    if (const zyn::ExitPoint* exit = ResolveExitPoint(ref)) ExitPointPosition(*exit, sub);
    NpcExitBlock named;
    named.exitPoint = ref;
    FindExitPoint(named, &sub, npc, 45000.0f, true);
  }
  NpcExitBlock search;
  int32_t sub = -1;
  FindExitPoint(search, &sub, npc, 45000.0f, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NpcWords words = {};
  if (size >= sizeof words) std::memcpy(&words, data + size - sizeof words, sizeof words);
  const fuzz::MutatedUnit placed(BaseLayout(), data, size, kUnitId);
  if (!placed.Accepted()) return 0;
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  if (pair.owner == nullptr) return 0;
  zyn::UnitData* unit = placed.unit();
  zyn::StreamUnit& slot = placed.FileAsLoaded(kSlot);
  zyn::UnitAiData* ai = unit->contents != nullptr ? unit->contents->aiData.Get() : nullptr;
  zyn::RegisterUnitAiData({kUnitId, ai, &slot, unit->originOffset});
  std::memset(g_npcData, 0, sizeof g_npcData);
  auto* npcData = reinterpret_cast<NpcData*>(g_npcData);
  npcData->battleClassId = words.battleClass;
  npcData->exitSearchLimit = words.searchLimit;
  npcData->waypointTuning.nearArrival = 30.0f;
  npcData->waypointTuning.farArrival = 60.0f;
  npcData->waypointTuning.heightTolerance = (words.layer & 1) != 0 ? 20.0f : 0.0f;
  {
    NpcComponent npc;
    npc.instance = pair.owner;
    npc.npcData = npcData;
    npc.alliance = words.alliance;
    npc.spawnGroupId = words.spawnGroup;
    npc.navLayer = words.layer;
    if (ai != nullptr) {
      WorkOnWaypoints(*ai, npc, words.arrivalKind);
      WorkOnExits(*ai, npc);
    }
    GetExitAreaCache().EraseNodes(&IsExitAreaNodeStale);
    npc.instance = nullptr;
  }
  zyn::ResetAiRuntimeState();
  GetExitAreaCache().Clear();
  zyn::UnregisterUnitAiData(kUnitId);
  zyn::ClearLoadedAiData();
  slot = zyn::StreamUnit{};
  return 0;
}
