#pragma once
// Dates of save slots: stamping the local time into a slot's information and the text
// the menus show for it.
//
//   zyn::FillDate(&info);
//   char text[32];
//   zyn::FormatSlotDate(text, sizeof(text), info);   // the user's short date

#include <cstddef>
#include <cstdint>

#include "game/shell/save/SaveSlotInfo.h"

namespace zyn {

/// Writes the current local time into the info's date block (FILETIME, year,
/// milliseconds, month, day of week, day, hour, minute, second).
void FillDate(SaveSlotInfo* info);
/// The FILETIME (100 ns units since 1601-01-01) of a broken-down date and time.
uint64_t MakeFileTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                      uint32_t second, uint32_t millisecond);
/// Writes the user's short date for the info's year, month and day; "%04d/%02d/%02d"
/// when the system cannot format it.
void FormatSlotDate(char* buffer, size_t capacity, const SaveSlotInfo& info);

}  // namespace zyn
