// A fuzzed spawn list of placement data as NPC population meets it: the input is a 32-bit
// word, the list's offset in the section, then the section; a word with its top bit set
// becomes an address in (or a little past) the section's low block, as its relocations would
// make it. The check runs first; a list it takes is spawned at a markup (once, and again and
// again up to a count the input gives) and in a region, with births that make plain
// instances of two resident objects, so no spawn walks past the list or its placements.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

constexpr size_t kMaxSection = 1 << 12;
constexpr uint32_t kMostBirths = 48;
constexpr int32_t kMostRepeatCount = 40;

// Births of plain instances, at most kMostBirths an input.
class PlainBirths final : public SpawnBirths {
 public:
  zyn::Instance* Birth(const zyn::ObjectData&, uint16_t, const zyn::Vector3& position, const zyn::Euler&, const void* placement,
                       bool) override {
    // A placement the check took is read as its first word.
    if (placement != nullptr) {
      uint32_t word;
      std::memcpy(&word, placement, sizeof word);
      placementWords += word & 1u;
    }
    if (births >= kMostBirths) return nullptr;
    zyn::Instance* instance = zyn::AllocateInstance();
    if (instance == nullptr) return nullptr;
    ++births;
    zyn::CreateObjectComponent(*instance);
    instance->position = position;
    return instance;
  }
  void Activate(zyn::Instance&, int32_t, int32_t) override {}
  uint32_t births = 0;
  uint32_t placementWords = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(uint32_t) || size - sizeof(uint32_t) > kMaxSection) return 0;
  uint32_t offset;
  std::memcpy(&offset, data, sizeof offset);
  const size_t sectionSize = size - sizeof(uint32_t);
  fuzz::LowBlock section(data + sizeof(uint32_t), sectionSize);
  section.RelocateMarkedWords(sectionSize);
  static ::test::ResidentObject sentry{::test::ObjectOf(64)};
  static ::test::ResidentObject deer{::test::ObjectOf(65)};
  if (StartNpcFuzzWorld().owner == nullptr) return 0;
  PlainBirths births;
  zyn::ScopedService<SpawnBirths> use(SpawnBirthsSlot(), births);
  const char* why = nullptr;
  const SpawnList* list =
      AsCheckedSpawnList(section.get() + offset % (sectionSize + 1), section.get(), sectionSize, &why);
  if (list == nullptr) return 0;
  SpawnMarkup markup = {};
  zyn::InstanceHandle handles[8] = {};
  SpawnedHandles out = {handles, 8};
  SpawnListAtMarkup(markup, *list, 0, -1, &out, 0, true, 0, 0);
  SpawnListAtMarkup(markup, *list, 0, static_cast<int32_t>(offset >> 16) % kMostRepeatCount, &out, 0, false, 0, 0);
  SpawnListInRegion({}, *list, 0, SpawnProximity{}, 4, &out, 0, false, 0, 0);
  return 0;
}
