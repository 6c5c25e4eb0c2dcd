/*
 * Turns save headers into calls on a screen's panel, one row per slot. ShowSaveSlotRows walks the
 * slots upwards, fills gaps through ShowEmptySaveRow and formats dates through FormatSaveTime.
 * SaveSlotContinueMode, which is set elsewhere, decides whether a new-save row is offered.
 */
#include "game/ui/menus/SaveSlotRows.h"

#include <cstdio>

#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateBase.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr int32_t kSaveDateBytes = 24;

flashkit::Value PercentValue(float percent) { return flashkit::Value(static_cast<double>(percent)); }

}  // namespace

void FormatSaveTime(char* out, uint32_t size, uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute) {
  // The platform has no user date format of its own: the year-first form stands for it.
  char date[kSaveDateBytes];
  // The usual form takes 11 bytes with its NUL. Even the largest field values, "65535/255/255",
  // need only 14 of the 24.
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", year, month, day);
  std::snprintf(out, size, "%s - %02d:%02d", date, hour, minute);
}

const char* SaveListText(UiMenuStateBase& screen, const char* key) {
  return screen.Manager() != nullptr ? screen.Manager()->Host().LocalizeString(key) : key;
}

bool SaveSlotHoldsSave(int32_t slot) {
  UiFrontEndServices::SaveSummary save;
  return GetUiFrontEndServices().SaveSlotSummary(slot, &save);
}

void ShowEmptySaveRow(UiMenuStateBase& screen, int32_t row) {
  screen.CallPanel("UpdateSlotDesc", {PanelNumber(row), flashkit::Value(SaveListText(screen, "MainMenu_Empty")),
                                      flashkit::Value(SaveSlotContinueMode)});
  screen.CallPanel("UpdateSlotPercent", {PanelNumber(row), PanelNumber(0)});
}

bool ShowSaveSlotRows(UiMenuStateBase& screen, int32_t campsiteRow) {
  UiFrontEndServices& saves = GetUiFrontEndServices();
  UiFrontEndServices::SaveSummary save;
  // The highest slot shown so far, corrupt saves included; 0 means none yet.
  int32_t highest = 0;
  for (int32_t slot = 1; slot <= kSaveListSlotCount; ++slot) {
    if (!saves.SaveSlotSummary(slot, &save)) continue;
    // Gaps are filled only when a later save turns up. With saves in slots 1 and 4, reaching slot
    // 4 adds empty rows for 2 and 3, and slots after 4 get none.
    for (int32_t empty = highest + 1; empty < slot; ++empty) ShowEmptySaveRow(screen, empty + campsiteRow);
    char text[64];
    if (save.corrupt)
      std::snprintf(text, sizeof text, "%s", SaveListText(screen, "MainMenu_CorruptSaveData"));
    else
      FormatSaveTime(text, sizeof text, save.year, save.month, save.day, save.hour, save.minute);
    const int32_t row = slot + campsiteRow;
    screen.CallPanel("UpdateSlotDesc", {PanelNumber(row), flashkit::Value(text), flashkit::Value(false)});
    screen.CallPanel("UpdateSlotPercent", {PanelNumber(row), PercentValue(save.corrupt ? 0.0f : save.completion)});
    highest = slot;
  }
  // With slot 4 highest and campsiteRow 1, the new save goes on row 6. With slot 99 in use, 100
  // exceeds the limit and no row is added.
  if (!SaveSlotContinueMode && highest + 1 <= kSaveListSlotCount)
    screen.CallPanel("AddNewSaveSlot", {PanelNumber(highest + 1 + campsiteRow),
                                        flashkit::Value(SaveListText(screen, "MainMenu_CreateNewSave"))});
  return highest > 0;
}

}  // namespace zyn
