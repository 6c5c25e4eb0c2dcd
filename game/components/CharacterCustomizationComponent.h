#pragma once
// Looks of placed characters: a character kind's object data may carry lists of looks; each
// birth takes the next look in turn (one counter shared by every customized character and
// both lists), which chooses the shown segments of the model and tints it with four colours.
// Nothing is saved or replicated: no component is made while a network session runs.
//
//   zyn::CreateCharacterCustomizationComponent(slot, id, guard, data);   // birth
//   zyn::DestroyCharacterCustomizationComponent(slot);                   // removal
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

/// One look (stored layout, 24 bytes).
struct CharacterCustomizationEntry {
  uint32_t visibleLow;    ///< bit n: segment n shown
  uint32_t visibleHigh;   ///< bit n: segment 32 + n shown
  uint8_t colours[4][3];  ///< red, green, blue of colours 0 to 3
  uint8_t unread[4];
};
static_assert(sizeof(CharacterCustomizationEntry) == 24);

/// The customization block of the object data (stored layout).
struct CharacterCustomizationData {
  Ptr32<const CharacterCustomizationEntry> entries;
  uint32_t entryCount;
  uint8_t useSecond;  ///< non-zero with a non-empty second list: looks come from it
  uint8_t padding[3];
  Ptr32<const CharacterCustomizationEntry> secondEntries;
  uint32_t secondEntryCount;
};
static_assert(sizeof(CharacterCustomizationData) == 20);
static_assert(offsetof(CharacterCustomizationData, secondEntries) == 12);

class CharacterCustomizationComponent final : public ISavableComponent {
 public:
  /// Clears the data and the owner.
  ~CharacterCustomizationComponent() override;
  /// Picks the next look and applies it to the owner's drawable (when it has one).
  void Init(Instance& ownerInstance, const CharacterCustomizationData* customization);

  const CharacterCustomizationData* data = nullptr;
  Instance* owner = nullptr;
};

inline constexpr uint32_t kCharacterCustomizationCapacity = 200;
using CharacterCustomizationStore = SparseArray<CharacterCustomizationComponent, kCharacterCustomizationCapacity>;
/// "CharacterCustomizationComponentArray".
CharacterCustomizationStore& CharacterCustomizationComponentArray();

/// Birth: null for null data, in a network session, or with the pool full.
CharacterCustomizationComponent* CreateCharacterCustomizationComponent(uint32_t slot, uint32_t uniqueId,
                                                                       Instance& instance,
                                                                       const CharacterCustomizationData* data);
/// Removal: destroys the slot's component and sends "evCharacterCustomizationComponentDeleted".
void DestroyCharacterCustomizationComponent(uint32_t slot);
/// The shared look counter (starts at 0, never reset).
uint8_t CustomizationLookCounter();
/// The block, its lists inside the section; false with a reason otherwise.
bool CharacterCustomizationDataFits(const CharacterCustomizationData* data, const void* section, size_t size,
                                    const char** why);
/// Registers the check for "CharacterCustomizationComponent" blocks.
void InstallCharacterCustomizationDataHooks();

}  // namespace zyn
