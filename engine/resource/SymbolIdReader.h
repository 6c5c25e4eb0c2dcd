#pragma once
// Reads "symbol.ids", the data build's list of design names by symbol id, and keeps the
// names packed (SymbolNamePacking.h) for the script system's symbol-file loader.
//
//   zyn::SymbolIdReader* reader = new zyn::SymbolIdReader;
//   reader->Read("pc-w\\symbol.ids");                  // missing file: empty reader
//   for (uint32_t id = 1; id <= reader->GetLargestId(); ++id)
//     EnterSymbol(id, reader->GetName(id));            // "" for ids without a name
//   delete reader;                                      // or left for the exit-time cleanup
//
// File: a first line "%d,%d" whose second number is the count of lines that follow; each
// line "id,name[,...]" ending in CR LF. Names beginning "zplacement" or "zimf" are
// placement entries: they count as lines but are not entered. A name holding a colon and
// no backslash is entered from behind its last colon.
//
// The file is untrusted: ids above kMaxSymbolId and lines without an id are skipped, the
// id array is sized by the largest id actually read, and reading stops at the end of the
// text whatever the announced line count.

#include <cstdint>

#include "engine/core/InList.h"
#include "engine/resource/SymbolNamePacking.h"

namespace zyn {

/// Largest id a line may carry: symbol ids are 16-bit.
constexpr uint32_t kMaxSymbolId = 0xFFFF;

class SymbolIdReader {
 public:
  /// An empty reader, linked into the list of live readers.
  SymbolIdReader();
  /// Frees the names and unlinks the reader.
  ~SymbolIdReader();
  SymbolIdReader(const SymbolIdReader&) = delete;
  SymbolIdReader& operator=(const SymbolIdReader&) = delete;

  /// Reads and packs the file through the top file system, replacing what was read before;
  /// a missing file leaves the reader empty.
  void Read(const char* path);
  /// Reads and packs file text held in memory (zero-terminated `size` bytes need not be).
  void ReadText(const char* text, uint32_t size);

  /// The name of an id from 1 to the largest id, "" without one; valid until the next call.
  const char* GetName(uint32_t id);
  /// The largest id of any line read (0 when empty).
  uint32_t GetLargestId() const { return largestId_; }
  /// Lines read, placement entries included.
  uint32_t GetLineCount() const { return lineCount_; }
  /// Names entered.
  uint32_t GetNameCount() const { return nameCount_; }
  /// The pair table the names are packed with.
  const SymbolPairTable& GetPairTable() const { return pairs_; }

  /// Destroys every reader still alive (the exit-time cleanup).
  static void DestroyLiveReaders();

 private:
  void Clear();

  InListNode link_{};                 // first member: the live list links nodes to readers
  uint8_t* packedNames_ = nullptr;    // packed names back to back
  uint32_t* nameOffsets_ = nullptr;   // by id, 0 to largest id; kNoName without a name
  uint32_t largestId_ = 0;
  uint32_t lineCount_ = 0;
  uint32_t nameCount_ = 0;
  SymbolPairTable pairs_{};
  char unpacked_[kSymbolNameCapacity] = {};
};

}  // namespace zyn
