// A fuzzed "CharacterCustomizationComponent" block (an object's look lists) as an object's
// section carries it: the input is the section, placed in one low block, the block at its
// start; a word with its top bit set becomes an address in (or a little past) the block. The
// load-time check runs; a block it accepts customizes characters born one after another, each
// taking the next look of the chosen list.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "game/components/CharacterCustomizationComponent.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;
constexpr uint32_t kBirths = 4;

struct World {
  World() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::CharacterCustomizationComponentArray().Construct("CharacterCustomizationComponentArray");
    character = zyn::AllocateInstance();
    character->uniqueId = 5;
  }
  zyn::Instance* character;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < sizeof(zyn::CharacterCustomizationData) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& looks = *reinterpret_cast<const zyn::CharacterCustomizationData*>(block.get());
  const char* why = nullptr;
  if (!zyn::CharacterCustomizationDataFits(&looks, block.get(), sectionSize, &why)) return 0;
  zyn::Instance& character = *world.character;
  for (uint32_t birth = 0; birth < kBirths; ++birth) {
    zyn::CreateCharacterCustomizationComponent(character.handle.slotIndex, character.handle.uniqueId, character,
                                               &looks);
    zyn::DestroyCharacterCustomizationComponent(character.handle.slotIndex);
  }
  return 0;
}
