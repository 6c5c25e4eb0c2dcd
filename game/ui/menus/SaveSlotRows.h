#pragma once
// The rows both save-slot lists build from the save headers: slot s on row s + campsiteRow
// (rows count from 1), empty rows for missing slots below the highest save (disabled while
// continuing), and a new-save row after the highest save when not continuing.

#include <cstdint>

namespace zyn {

class UiMenuStateBase;

/// Game save slots are 1 to kSaveListSlotCount.
inline constexpr int32_t kSaveListSlotCount = 99;
/// The delete input and the panel's delete control.
inline constexpr int32_t kSaveListDeleteCode = 301;
inline constexpr const char* kSaveListDeleteTarget = "DeleteButton";

/// The localized text of a key (the key itself without a manager).
const char* SaveListText(UiMenuStateBase& screen, const char* key);
/// Shows a row as empty.
void ShowEmptySaveRow(UiMenuStateBase& screen, int32_t row);
/// Adds the slot rows and the new-save row; true when a slot holds a save.
bool ShowSaveSlotRows(UiMenuStateBase& screen, int32_t campsiteRow);
/// True when a game slot (1-99, or the campsite slot) holds a save.
bool SaveSlotHoldsSave(int32_t slot);

/// The save header's date and time as the save lists show it ("2026/12/21 - 09:05"), at most
/// `size` bytes.
void FormatSaveTime(char* out, uint32_t size, uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute);

}  // namespace zyn
