/*
 * Gives each new character the next look from its customization data. Creation adds a component to
 * the slot array and initialises it, which picks a look, then passes its colours and hidden
 * segments to the drawable and the mesh. One counter serves every list, so successive characters
 * differ where their list has more than one look. The loading hook checks that a data block and
 * its lists lie inside their section.
 */
#include "game/components/CharacterCustomizationComponent.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/parts/SegmentMasks.h"

namespace zyn {
namespace customization {

constexpr const char* kDataName = "CharacterCustomizationComponent";
constexpr float kColourScale = 255.0f;

uint8_t g_lookCounter = 0;  // main thread only; shared by every list

}  // namespace customization

CharacterCustomizationComponent::~CharacterCustomizationComponent() {
  data = nullptr;
  owner = nullptr;
}

// Needs non-null data, which the create function ensures. The pointer is kept rather than the data
// copied, so the block must outlive the component.
void CharacterCustomizationComponent::Init(Instance& ownerInstance, const CharacterCustomizationData* customization) {
  data = customization;
  owner = &ownerInstance;
  // The second list counts only when it is switched on and has entries; otherwise the first is
  // used.
  const bool second = customization->useSecond != 0 && customization->secondEntryCount != 0;
  const CharacterCustomizationEntry* list = second ? customization->secondEntries.Get() : customization->entries.Get();
  const uint32_t count = second ? customization->secondEntryCount : customization->entryCount;
  if (count == 0 || list == nullptr) return;
  uint8_t& counter = customization::g_lookCounter;
  // Advances before use: from 0 with three looks, successive characters get 1, 2, 0. A counter
  // left at 5 by a longer list restarts at 0 here, which keeps the index below this list's count.
  counter = static_cast<uint32_t>(counter) + 1 < count ? static_cast<uint8_t>(counter + 1) : 0;
  const CharacterCustomizationEntry& look = list[counter];
  InstanceDrawable* drawable = InstanceDrawable::Of(&ownerInstance);
  if (drawable == nullptr) return;
  Vector4 colours[4];
  for (int k = 0; k < 4; ++k) {
    // Scales bytes to the 0 to 1 range, so 51 becomes 0.2; the fourth component stays at 1.
    colours[k] = {look.colours[k][0] / customization::kColourScale, look.colours[k][1] / customization::kColourScale,
                  look.colours[k][2] / customization::kColourScale, 1.0f};
  }
  // The look stores what is visible while the receivers take what is hidden, hence the complement:
  // low bits 0101 become 1010.
  drawable->SetMaterialParams(true, ~look.visibleLow, ~look.visibleHigh, colours);
  if (MeshComponent* mesh = MeshComponent::Of(&ownerInstance))
    SetHiddenSegments(*mesh, ~look.visibleLow, ~look.visibleHigh);
}

CharacterCustomizationStore& CharacterCustomizationComponentArray() {
  static CharacterCustomizationStore array;
  return array;
}

CharacterCustomizationComponent* CreateCharacterCustomizationComponent(uint32_t slot, uint32_t uniqueId,
                                                                       Instance& instance,
                                                                       const CharacterCustomizationData* data) {
  // No component is made during a network session, so the look counter does not advance either.
  if (data == nullptr || GetNetworkNeighbour().InSession()) return nullptr;
  CharacterCustomizationComponent* component = CharacterCustomizationComponentArray().Add(slot, uniqueId);
  if (component != nullptr) component->Init(instance, data);
  return component;
}

void DestroyCharacterCustomizationComponent(uint32_t slot) {
  CharacterCustomizationStore& array = CharacterCustomizationComponentArray();
  // An empty slot returns here, so the deletion event goes out only for a component that existed.
  if (array.Find(slot, array.OwnerOf(slot)) == nullptr) return;
  array.Remove(slot);
  if (EventManager* events = GetEventManager())
    events->SendWithoutPayloadByName("evCharacterCustomizationComponentDeleted", nullptr, 0);
}

uint8_t CustomizationLookCounter() { return customization::g_lookCounter; }

bool CharacterCustomizationDataFits(const CharacterCustomizationData* data, const void* section, size_t size,
                                    const char** why) {
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size))
    return RefuseLoaded(why, "customization data: the block lies outside the section");
  // The block itself was checked first, because the list pointers and counts are read from it.
  if (!LoadedListFits(data->entries.Get(), data->entryCount, section, size) ||
      !LoadedListFits(data->secondEntries.Get(), data->secondEntryCount, section, size))
    return RefuseLoaded(why, "customization data: a look list lies outside the section");
  return true;
}

void InstallCharacterCustomizationDataHooks() {
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                        const char** why) {
    return CharacterCustomizationDataFits(static_cast<const CharacterCustomizationData*>(definition), section, size,
                                          why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(customization::kDataName), kFits});
}

}  // namespace zyn
