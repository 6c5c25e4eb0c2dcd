#pragma once
// The checked view of a "locals.bin" string table held in memory.
//
//   zyn::LocalsTable table;
//   if (!zyn::ParseLocalsTable(bytes, size, &table)) ...   // header or tables outside the file
//   const char* text = table.strings[index];                 // index < table.stringCount
//   int32_t entry = zyn::LocalsKeyEntry(table, key);         // key < table.keyCount
//   zyn::FreeLocalsTable(&table);                            // the pointer array, not the bytes
//
// Layout (little-endian): word 0 not read; word 1 key count K; word 2 string count S; from
// byte 12 the key table (K words: string index, or -1 for a key without text); then the
// string table (S words: byte offset of the text from the start of the file, 0 for an empty
// text); then the zero-terminated UTF-8 texts.
//
// The bytes must be followed by a zero byte (zyn::ReadWholeFile adds one), so a text that
// runs to the end of the file is still terminated.

#include <cstdint>

namespace zyn {

/// The fixed text of a string that is not valid UTF-8.
constexpr const char* kInvalidUtf8Text = "Invalid UTF8 encoding";
/// The fixed text of a string whose offset lies outside the file.
constexpr const char* kOutOfTableRangeText = "ERROR OUT OF TABLE RANGE";

struct LocalsTable {
  uint32_t keyCount = 0;
  uint32_t stringCount = 0;
  const uint8_t* keyWords = nullptr;   ///< the key table within the file bytes
  const char** strings = nullptr;      ///< owned: a text for every string index
};

/// Checks the counts against the size and points every string at its text, "" for offset 0
/// or `size`, kInvalidUtf8Text for malformed UTF-8 and kOutOfTableRangeText for an offset
/// past the end. `bytes` must hold a zero after its `size` bytes, as ReadWholeFile gives.
/// False (table left empty) when the header or the tables do not fit in the size.
bool ParseLocalsTable(const uint8_t* bytes, uint32_t size, LocalsTable* table);
/// The key table's entry of a key below keyCount: a string index or -1.
int32_t LocalsKeyEntry(const LocalsTable& table, uint32_t key);
/// Frees the pointer array and empties the table.
void FreeLocalsTable(LocalsTable* table);

}  // namespace zyn
