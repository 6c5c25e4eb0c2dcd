#pragma once
// A copy-on-write byte string whose text block is shared between copies.
//
//   zyn::SharedString a("level_01");
//   zyn::SharedString b = a;            // one block, use count 2
//   b.Append("_x", 2);                  // b gets a new block; a is unchanged
//   b.Format(64, "%s_%02d", "lvl", 3);  // -1 and an empty string when cut
//
// A text block {length, use count, bytes, terminating zero} lives on the game heap.
// Every change builds a new block and drops one use of the old one, which is freed
// when its count reaches 0. Every empty string shares one static block; when its
// 16-bit use count wraps, the string that wrapped it takes a block of its own.
// Not thread-safe: the use counts change without a lock.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zyn {

class SharedString {
 public:
  /// The empty string (the shared empty block).
  SharedString();
  /// A copy of zero-terminated text; null or "" share the empty block.
  SharedString(const char* text);  // NOLINT: converts like a string literal
  /// Shares the other's block.
  SharedString(const SharedString& other);
  /// Shares the other's block, dropping one use of the current one.
  SharedString& operator=(const SharedString& other);
  /// Drops one use of the block.
  ~SharedString();

  /// The zero-terminated text.
  const char* CStr() const { return TextOf(mBlock); }
  /// Bytes without the terminator.
  int32_t Length() const { return mBlock->length; }
  /// Uses of the block, this string's included.
  uint16_t UseCount() const { return mBlock->useCount; }
  /// True when both strings share one block.
  bool SharesBlockWith(const SharedString& other) const { return mBlock == other.mBlock; }

  /// Gives this string its own copy of the block (use count 1).
  void Detach();
  /// Appends n bytes.
  void Append(const char* bytes, int32_t n);
  /// Appends zero-terminated text.
  void Append(const char* text);
  /// Appends n copies of a byte.
  void AppendFill(int32_t n, char byte);
  /// Replaces count bytes at position (cut to the text) by n bytes; nothing when the
  /// position is not below the length.
  void Replace(int32_t position, int32_t count, const char* bytes, int32_t n);
  /// Keeps the first n bytes, or appends fill bytes up to n.
  void Resize(int32_t n, char fill);
  /// Replaces the text by printf-style text of at most size bytes; returns its length,
  /// or -1 (leaving the string empty) when it did not fit; 0 and nothing for size 0.
  int Format(int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

 private:
  // Header of a text block; the bytes and the terminator follow it.
  struct Block {
    int32_t length;
    uint16_t useCount;
  };
  struct EmptyBlock {
    Block header;
    char terminator;
  };
  static_assert(offsetof(EmptyBlock, terminator) == sizeof(Block),
                "the empty block's text follows its header as every block's does");

  static EmptyBlock sEmptyBlock;

  static char* TextOf(Block* block) { return reinterpret_cast<char*>(block + 1); }
  // Builds a block of a + b + c (any may be empty) and makes it this string's.
  void Rebuild(const char* a, int32_t aLength, const char* b, int32_t bLength, const char* c,
               int32_t cLength);
  // Makes a freshly built block this string's, dropping one use of the old one.
  void Adopt(Block* block);
  void Share(Block* block);
  static Block* NewBlock(int64_t length);
  static void Drop(Block* block);

  Block* mBlock;
};

}  // namespace zyn
