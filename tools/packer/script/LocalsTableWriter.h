#pragma once
// Writes "locals.bin" string tables as the engine reads them (engine/file/LocalsTable.h):
// the header, the key table, the string offsets (0 for an empty string) and the texts.
//
//   packer::LocalsTableSource source;
//   source.strings = {"Start", "", "Press \xEE\x80\x83 to jump"};
//   source.keys = {0, -1, 2};
//   std::vector<uint8_t> bytes = packer::WriteLocalsTable(source);

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct LocalsTableSource {
  uint32_t firstWord = 0;            ///< the header word the engine does not read
  std::vector<int32_t> keys;         ///< per key: a string index, or -1 for a key without text
  std::vector<std::string> strings;  ///< any bytes; an empty string is stored as offset 0
};

/// The file's bytes; the texts follow the tables in order, each zero-terminated.
std::vector<uint8_t> WriteLocalsTable(const LocalsTableSource& source);

}  // namespace packer
