// A fuzzed "InteractComponent" definition (an object's interact block) as an object's section
// carries it: the input is the section, placed in one low block, the block at its start; a word
// with its top bit set becomes an address in (or a little past) the block. The load-time check
// runs; a block it accepts makes an object's interact component (its profiles registered, its
// advertisements listed), a player beside it selects the interaction to start twice (volume
// events and prompts), an NPC queries the advertisements of the first key, each profile's
// alignment is computed for the player, and the object is removed.

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "fuzz/LowBlock.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/InteractPlayers.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::InteractBlock) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& interact = *reinterpret_cast<const zyn::InteractBlock*>(block.get());
  const char* why = nullptr;
  if (!zyn::InteractBlockFits(&interact, block.get(), sectionSize, &why)) return 0;

  // Volume entries and prompts raise events, as in the game once it is initialised.
  static const bool eventsReady = (zyn::InitEventSystem(), true);
  (void)eventsReady;
  ::test::InstanceWorld world;
  ::test::InteractPlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  zyn::InteractComponentArray().Construct("InteractComponentArray");
  zyn::InteractComponentManager::Init();

  zyn::Instance& object = world.Add(10);
  zyn::Instance& player = world.Add(1);
  player.position = {1.0f, 0.5f, 0.0f, 1.0f};
  players.Add(player, true);
  players.local = &player;
  uint32_t sum = 0;
  if (zyn::InteractComponent* component = zyn::CreateInteractComponent(object, &interact)) {
    zyn::InteractCandidatePick pick;
    for (uint32_t key = 0; key < 2; ++key)
      sum += zyn::InteractComponentManager::Registry()->SelectInteract(&player, key, pick) ? 1 : 0;
    zyn::Array<const zyn::AdvertiseProfileEntry*> found;
    const uint32_t key = interact.advertiseCount != 0 && interact.advertises[0].keyCount != 0
                             ? interact.advertises[0].keys[0]
                             : 0;
    sum += zyn::InteractComponentManager::AdvertiseTable()->Query(player, key, found) ? found.Count() : 0;
    for (uint32_t i = 0; i < interact.profileCount; ++i) {
      zyn::Vector3 position{};
      zyn::Quaternion rotation{};
      float duration = 0.0f;
      sum += component->ComputeAlignment(player, interact.profiles[i], position, rotation, duration) ? 1 : 0;
      component->alignmentRunning = 1;
      component->Update();
    }
    sum += static_cast<uint32_t>(component->FindInteraction(1, 0) + 1);
    zyn::RemoveInteractComponent(object);
  }
  zyn::InteractComponentManager::Reset();
  zyn::InteractComponentArray().Reset();
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}
