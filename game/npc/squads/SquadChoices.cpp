// The squad's weighted choice of what it spawns: the entries of its choice list taken in turn,
// each as often as its weight says.
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/Squad.h"

namespace {

// A choice entry: {u16 object-data id, u8 weight, u8, u32 word, f32 value}.
constexpr size_t kChoiceCountBytes = sizeof(uint32_t);
constexpr size_t kChoiceWordAt = 4;
constexpr size_t kChoiceValueAt = 8;
constexpr uint8_t kNoChoice = 0xFF;

}  // namespace

bool Squad::NextWeightedChoice(const zyn::ObjectSectionData** outObjectData, float* outValue, uint32_t* outWord) {
  *outValue = 0.0f;
  *outWord = 0;
  const uint8_t* list = spawnList;
  if (list == nullptr) {
    *outObjectData = owner->objectData != nullptr ? zyn::GetLoadedObjectData(owner->objectData->objectId) : nullptr;
    return *outObjectData != nullptr;
  }
  const uint32_t total = zyn::WeightedTotal(list);
  const int32_t choice = zyn::WeightedPick(list, choiceCounter);
  lastChoice = choice >= 0 ? static_cast<uint8_t>(choice) : kNoChoice;
  choiceCounter = static_cast<uint8_t>(choiceCounter + 1u >= total ? 0u : choiceCounter + 1u);
  *outObjectData = nullptr;
  if (choice < 0) return false;
  const uint8_t* entry = list + kChoiceCountBytes + static_cast<size_t>(choice) * squad_settings::kChoiceEntrySize;
  uint16_t objectId = 0;
  std::memcpy(&objectId, entry, sizeof objectId);
  std::memcpy(outWord, entry + kChoiceWordAt, sizeof *outWord);
  std::memcpy(outValue, entry + kChoiceValueAt, sizeof *outValue);
  *outObjectData = zyn::GetLoadedObjectData(objectId);
  return *outObjectData != nullptr;
}

bool Squad::IsReservationActive() const { return holdsMarkerReservation && reservationActive; }
