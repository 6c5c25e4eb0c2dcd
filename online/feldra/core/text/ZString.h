#pragma once
// The library's byte string: reference-counted, its buffer shared between copies and
// copied before a change. Null (no buffer) and empty (a buffer of length 0) are different
// values: they are not equal, and null orders before every other string. The bytes carry
// no encoding.
//
//   Feldra::ZString name("Player");
//   Feldra::ZString copy = name;                 // shares the buffer
//   copy.Replace('P', 'p', 0, true);             // copy gets its own buffer first
//   name.Equals("Player");                       // true
//
// Only the reference count (and the cached hash, which any thread may fill) are safe to
// touch from several threads; one string object is never changed while another thread
// uses it.

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZObject.h"

namespace Feldra {

class ZString : public ZObject, public IHashable {
 public:
  /// The null string.
  ZString() = default;
  /// A copy of the text; null gives the null string.
  ZString(const char* text);  // NOLINT: texts convert to strings, as literals are passed everywhere
  /// Exactly `count` bytes of `bytes`, then a NUL; a null pointer gives the null string.
  ZString(const char* bytes, uint32_t count);
  /// The decimal text of a number.
  static ZString FromInt(int32_t value);
  static ZString FromUInt(uint32_t value);
  static ZString FromInt64(int64_t value);
  static ZString FromUInt64(uint64_t value);
  /// One byte per character of the UTF-8 bytes (each character's low 8 bits); a null text
  /// gives the null string.
  static ZString FromUtf8(const char* text, uint32_t count);
  static ZString FromUtf8(const char* text);
  /// Shares the other's buffer.
  ZString(const ZString& other);
  ZString(ZString&& other) noexcept;
  ZString& operator=(const ZString& other);
  ZString& operator=(ZString&& other) noexcept;
  ~ZString() override;

  /// Drops this string's hold on its buffer (freed with the last holder); it becomes null.
  void Release();

  /// Byte count; 0 for null.
  int32_t Length() const;
  bool IsNull() const { return buffer_ == nullptr; }
  /// Length 0, null included.
  bool IsEmpty() const { return Length() == 0; }
  /// A buffer whose length is not 0.
  bool HasContent() const { return Length() != 0; }
  /// The text, NUL-terminated; null for the null string.
  const char* CStr() const;
  /// The byte at `index` as a signed value; -1 outside the string.
  int32_t CharAt(int32_t index) const;
  /// First index at or after `start` holding `ch`; -1 when none.
  int32_t IndexOf(char ch, int32_t start) const;
  /// Last index holding `ch`, from the terminating NUL (index Length()) down; -1 when none.
  int32_t LastIndexOf(char ch) const;
  /// First position at or after `start` where `sub` occurs; -1 when this or `sub` is null,
  /// `sub` is empty, or `sub` cannot fit after `start`.
  int32_t Find(const char* sub, int32_t start) const;
  /// True when the string begins with `text`; a null text gives true.
  bool StartsWith(const char* text) const;
  bool StartsWith(const ZString& text) const { return StartsWith(text.CStr()); }
  /// True when the string ends with `text`; a null text gives true.
  bool EndsWith(const char* text) const;
  /// An optional '-', then decimal digits up to the first other byte; wraps past 64 bits;
  /// 0 for null or when no digit follows.
  int64_t ToInt64() const;

  /// Null equals only null; otherwise equal hashes, lengths and bytes.
  bool Equals(const ZString& other) const;
  /// Null equals only a null text; otherwise the texts compared as strcmp.
  bool Equals(const char* text) const;
  /// As Equals, with both sides' bytes lower-cased.
  bool EqualsIgnoreCase(const char* text) const;
  /// The ordered maps' order: null before everything, then the bytes as unsigned.
  bool Less(const ZString& other) const;
  /// 0 for null; otherwise the one-at-a-time hash of the text with bit 31 set, computed
  /// once and kept in the buffer.
  uint32_t GetHashCode() const override;

  /// This followed by `other`; an operand that is null or empty gives a copy of the other
  /// side (the right side first); a failed allocation gives a copy of this.
  ZString Concat(const ZString& other) const;
  /// This followed by `text`, with the same fallbacks.
  ZString Concat(const char* text) const;
  /// `text` followed by `string`; a failed allocation gives the null string.
  static ZString Concat(const char* text, const ZString& string);
  /// Every byte lower-cased; shares this buffer when no byte changes.
  ZString ToLower() const;
  /// Without leading and trailing blanks; shares when none; all blanks give empty.
  ZString Trim() const;
  /// `count` bytes from `pos` (shared when that is the whole string); the null string
  /// when `pos + count` is 0, runs past the end, or either is negative.
  ZString Substring(int32_t pos, int32_t count) const;
  /// The bytes from `pos` on; pos 0 shares.
  ZString Substring(int32_t pos) const;

  /// Appends the text; null or empty changes nothing.
  void Append(const char* text);
  /// Appends the other string when it has content.
  void Append(const ZString& other);
  /// Replaces byte `from` by `to` from `start` on: only the first when `all` is false or `to`
  /// is NUL (its index returned), else every one (the last index returned). -1 when this is
  /// null, `from` is NUL or nothing was replaced. A shared buffer is copied first.
  int32_t Replace(char from, char to, int32_t start, bool all);

 private:
  struct Buffer;

  explicit ZString(Buffer* adopted) : buffer_(adopted) {}
  static Buffer* AllocateInternalString(uint32_t size);
  static ZString FromTwo(const char* a, uint32_t lengthA, const char* b, uint32_t lengthB);
  char* MutableText();

  Buffer* buffer_ = nullptr;
};

}  // namespace Feldra
