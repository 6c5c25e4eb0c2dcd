// A unit's navigation block as the packer writes it (a ground mesh, point links and strips of
// every kind with objects and departure bytes, obstacle markups of the unit and of parts),
// placed in a low block as the section loader leaves it and mutated by (offset, word) pairs,
// a word with the top bit set becoming an address inside it. The unit check must refuse what
// does not fit; an accepted unit is filed in a loaded slot, its navigation switched on for
// the unit and its parts, its links and obstacles queried and switched, the origin shifted,
// its instances refreshed, its parts switched off and the unit released. A crash, a hang or
// an access outside the block is a finding.
//   cmake --build build/fuzz --target fuzz_unit_navigation
//   build/fuzz/fuzz/fuzz_unit_navigation -max_total_time=120 -detect_leaks=0 /tmp/corpus-unit-nav

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/navigation/UnitNavigation.h"
#include "fuzz/MutatedUnit.h"
#include "fuzz/PlacedLayout.h"
#include "tools/packer/navigation/NavMeshWriter.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

constexpr int32_t kUnitId = 17;
constexpr int kSlot = 3;
constexpr int32_t kParts = 3;
constexpr size_t kMiddlewareBlock = 1u << 20;
constexpr float kUnitLength = 200.0f;

const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = [] {
    packer::UnitSource unit;
    unit.unitId = kUnitId;
    for (uint32_t i = 0; i < 2; ++i) {
      packer::IntroSource intro;
      intro.uniqueId = 700 + i;
      unit.intros.push_back(intro);
    }
    const char* lines =
        "navmesh ground\n"
        "navlink 0 -1 250,250,0* 1750,250,0*\n"
        "navlink 1 -1 250,750,0* 1750,750,0* objects 0 1 mode 1\n"
        "navlink 1 1 250,1250,0 250,1500,0* 1750,1250,0* 1750,1500,0 objects -1 1 mode 2\n"
        "navlink 3 2 750,250,0* 750,1750,0* list 0 1 mode 3\n"
        "navobstacle -1 1000 1000 0 100 100 50 on yaw 30\n"
        "navobstacle 1 500 1500 0 50 50 50 on layers 1 2\n"
        "navobstacle 2 1500 500 0 50 50 50\n";
    std::istringstream text(lines);
    std::string line;
    while (std::getline(text, line)) {
      std::istringstream tokens(line);
      std::string key, problem;
      bool handled = false;
      tokens >> key;
      packer::ReadUnitNavigationLine(key, tokens, &unit.navigation, &handled, &problem);
    }
    packer::NavMeshSource ground;
    std::string error;
    packer::ParseNavMeshSource("tile layer 0 unit 200 clearance 40\ngrid 0 0 0 4 4 500\n", "ground.nav.txt", &ground,
                               &error);
    unit.navigation.meshes[0].image = packer::WriteNavMeshImage(ground, packer::WordOrder::kLittle);
    return packer::LayOutUnitData(unit);
  }();
  return layout;
}

void StartMiddleware(void* block) {
  bfx::SystemParams params;
  params.worldScale = kUnitLength;
  bfx::CreateSystem(block, kMiddlewareBlock, params, nullptr);
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
}

void Exercise(zyn::StreamUnit& unit, const zyn::UnitNavigationData* nav) {
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  for (int32_t part = 0; part < kParts; ++part) zyn::ActivateUnitNavigation(unit, part);
  if (nav != nullptr) {
    for (uint32_t i = 0; i < nav->linkCount; ++i) {
      const zyn::LinkMarkupRecord* record = nav->links.Get()[i].Get();
      bfx::ResourceHandle links[2];
      const uint32_t found = zyn::CollectMarkupLinks(links, 2, record);
      zyn::Instance* instances[zyn::kMarkupLinkInstanceSlots] = {};
      zyn::Vector3 p, q;
      for (uint32_t k = 0; k < found; ++k) {
        zyn::GetMarkupLinkEnds(links[k], &p, &q);
        zyn::GetMarkupLinkRecord(links[k], zyn::kMarkupLinkInstanceSlots, instances);
      }
      zyn::GetMarkupLinkInstancesIfJump(record, zyn::kMarkupLinkInstanceSlots, instances);
      zyn::SetMarkupLinksEnabled(record, false);
      zyn::SetMarkupLinksEnabled(record, true);
    }
    for (uint32_t i = 0; i < nav->obstacleCount; ++i) {
      zyn::SetMarkupObstacleEnabled(&nav->obstacles.Get()[i], true);
      zyn::SetMarkupObstacleEnabled(&nav->obstacles.Get()[i], false);
      zyn::SetMarkupObstacleEnabled(&nav->obstacles.Get()[i], true);
    }
  }
  zyn::ShiftNavigationOrigin({-300.0f, 120.0f, 0.0f, 0.0f});
  zyn::RefreshMarkupLinkInstances();
  zyn::DeactivateUnitPartNavigation(unit, 1);
  zyn::ReleaseUnitNavigation(unit, false);
  zyn::ActivateUnitNavigation(unit, 2);
  zyn::ReleaseUnitNavigation(unit, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MutatedUnit placed(BaseLayout(), data, size, kUnitId);
  if (!placed.Accepted()) return 0;
  zyn::UnitData* unit = placed.unit();
  zyn::StreamUnit& slot = placed.FileAsLoaded(kSlot);
  void* middleware = zyn::GameHeap().AllocAligned(alignof(uint64_t), kMiddlewareBlock, zyn::kMemMisc);
  StartMiddleware(middleware);
  Exercise(slot, unit->contents != nullptr ? unit->contents->navigation.Get() : nullptr);
  bfx::DestroySystem();
  zyn::GameHeap().Free(middleware);
  slot = zyn::StreamUnit{};
  return 0;
}
