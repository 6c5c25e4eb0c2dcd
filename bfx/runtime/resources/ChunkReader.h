#pragma once
// A cursor over one image's chunks during one add or remove. Opening it for an add
// converts the image header to the machine's order in place; each chunk header is
// converted as it is opened, and the chunk's handler reads the body from the cursor and
// converts the body's words itself when the swap flag is set. Closing a chunk moves the
// cursor past its body, wherever the handler left it.
//
//   bfx::ChunkReader reader(image, bfx::ChunkReader::kConvert);
//   while (!reader.AtEnd()) {
//     reader.OpenChunk();
//     ... handler reads reader.Body(), reader.ChunkSize() bytes ...
//     reader.CloseChunk();
//   }
//
// Only for images CheckImage accepted: it trusts the lengths.

#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

class ChunkReader {
 public:
  enum Mode { kConvert, kNative };

  ChunkReader(void* image, Mode mode);
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  /// True once the cursor has reached the image's end.
  bool AtEnd() const { return cursor_ >= end_; }
  /// Converts the chunk header at the cursor when the swap flag is set, opens the chunk and
  /// moves the cursor to its body.
  void OpenChunk();
  /// Closes the innermost open chunk: the cursor moves past its body.
  void CloseChunk();

  /// The innermost open chunk's words.
  uint32_t ChunkId() const;
  uint32_t ChunkSize() const;
  uint32_t ChunkFlags() const;
  /// The cursor: the open chunk's body until a handler moves it.
  uint8_t* Body() const { return cursor_; }
  /// The image the reader walks (its header).
  uint8_t* Image() const { return image_; }
  /// The image was in the opposite byte order when the reader opened it.
  bool IsSwapped() const { return swapped_; }
  /// The address of the word at the cursor, converted in place first when the swap flag is
  /// set; the cursor moves past it. Null, the cursor staying, when the word would reach past
  /// the open chunk's body (or the image's end with no chunk open).
  uint8_t* ReadWord();

 private:
  uint8_t* image_;
  uint8_t* end_;
  bool swapped_ = false;
  uint8_t* cursor_;
  Array<uint8_t*> openChunks_;
};

}  // namespace bfx
