// A sound component's save stream of arbitrary bytes loaded into a component of four sounds
// (one of them a resource that is not loaded), then saved and loaded back: no crash, no read
// past the stream or the slots, no hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/sound/SoundComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace {

const zyn::SoundComponentDefinition kSounds[4] = {{0, -1, 0, 0}, {77, 2, 1, 0}, {0, 0, 3, 0}, {0, -1, 2, 0}};
const zyn::SoundComponentEntry kEntry = {4, kSounds};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::InstanceWorld* world = new test::InstanceWorld();
  static zyn::Instance& owner = [] () -> zyn::Instance& {
    zyn::Instance& instance = world->Add(4242);
    zyn::GetObjectComponent(&instance)->block.words[static_cast<uint32_t>(zyn::ComponentWord::kSound)] = &kEntry;
    return instance;
  }();
  zyn::SoundComponentArray().Construct("SoundComponentArray");
  zyn::SoundComponent* sounds = zyn::CreateSoundComponent(owner.handle.slotIndex, owner.handle.uniqueId, nullptr);
  if (sounds == nullptr) return 0;
  zyn::StateReader reader(data, static_cast<uint32_t>(size));
  sounds->LoadState(reader);
  std::vector<uint8_t> saved(256);
  zyn::StateWriter writer(saved.data(), static_cast<uint32_t>(saved.size()));
  sounds->SaveState(writer);
  zyn::StateReader again(saved.data(), writer.Length());
  sounds->LoadState(again);
  sounds->Update();
  zyn::RemoveSoundComponent(owner.handle.slotIndex);
  return 0;
}
