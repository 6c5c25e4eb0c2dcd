#include "online/feldra/core/text/ZString.h"

#include <cctype>
#include <cstring>
#include <new>

#include "online/feldra/core/Allocation.h"
#include "online/feldra/core/containers/Hash.h"

namespace Feldra {

// One allocated block: this header, then length + 1 bytes of text.
struct ZString::Buffer {
  std::atomic<int32_t> references;
  int32_t length;
  std::atomic<uint32_t> cachedHash;  // 0 until asked for, then the hash with bit 31 set

  char* Text() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr const char* kBufferTag = "ZString::AllocateInternalString";
constexpr uint32_t kCachedHashBit = 0x80000000u;
// Longest text a buffer holds: its length and its block size must fit their words.
constexpr uint32_t kMaxLength = 0x7FFFFFFFu - 64u;

uint32_t TextLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > kMaxLength ? kMaxLength + 1 : static_cast<uint32_t>(length);
}

bool IsBlank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
char Lower(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

}  // namespace

ZString::Buffer* ZString::AllocateInternalString(uint32_t size) {
  if (size == 0 || size > kMaxLength + 1) return nullptr;
  void* block = AllocTagged(size + static_cast<uint32_t>(sizeof(Buffer)), kBufferTag);
  if (!block) return nullptr;
  Buffer* buffer = new (block) Buffer;
  buffer->references.store(1, std::memory_order_relaxed);
  buffer->length = static_cast<int32_t>(size - 1);
  buffer->cachedHash.store(0, std::memory_order_relaxed);
  buffer->Text()[size - 1] = '\0';
  return buffer;
}

ZString ZString::FromTwo(const char* a, uint32_t lengthA, const char* b, uint32_t lengthB) {
  if (lengthA > kMaxLength || lengthB > kMaxLength - lengthA) return ZString();
  Buffer* buffer = AllocateInternalString(lengthA + lengthB + 1);
  if (!buffer) return ZString();
  std::memcpy(buffer->Text(), a, lengthA);
  std::memcpy(buffer->Text() + lengthA, b, lengthB);
  return ZString(buffer);
}

ZString::ZString(const char* text) {
  if (text) *this = ZString(text, TextLength(text));
}

ZString::ZString(const char* bytes, uint32_t count) {
  if (!bytes) return;
  buffer_ = AllocateInternalString(count + 1);
  if (buffer_) std::memcpy(buffer_->Text(), bytes, count);
}

ZString::ZString(const ZString& other) : buffer_(other.buffer_) {
  if (buffer_) buffer_->references.fetch_add(1, std::memory_order_relaxed);
}

ZString::ZString(ZString&& other) noexcept : buffer_(other.buffer_) { other.buffer_ = nullptr; }

ZString& ZString::operator=(const ZString& other) {
  if (buffer_ == other.buffer_) return *this;
  if (other.buffer_) other.buffer_->references.fetch_add(1, std::memory_order_relaxed);
  Release();
  buffer_ = other.buffer_;
  return *this;
}

ZString& ZString::operator=(ZString&& other) noexcept {
  if (this != &other) {
    Release();
    buffer_ = other.buffer_;
    other.buffer_ = nullptr;
  }
  return *this;
}

ZString::~ZString() { Release(); }

void ZString::Release() {
  if (!buffer_) return;
  if (buffer_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    buffer_->~Buffer();
    FreeMemory(buffer_);
  }
  buffer_ = nullptr;
}

int32_t ZString::Length() const { return buffer_ ? buffer_->length : 0; }

const char* ZString::CStr() const { return buffer_ ? buffer_->Text() : nullptr; }

int32_t ZString::CharAt(int32_t index) const {
  if (!buffer_ || index < 0 || index >= buffer_->length) return -1;
  return static_cast<signed char>(buffer_->Text()[index]);
}

int32_t ZString::IndexOf(char ch, int32_t start) const {
  for (int32_t i = start < 0 ? 0 : start; i < Length(); ++i)
    if (buffer_->Text()[i] == ch) return i;
  return -1;
}

int32_t ZString::LastIndexOf(char ch) const {
  if (!buffer_) return -1;
  for (int32_t i = buffer_->length; i >= 0; --i)
    if (buffer_->Text()[i] == ch) return i;
  return -1;
}

int32_t ZString::Find(const char* sub, int32_t start) const {
  if (!buffer_ || !sub || !*sub) return -1;
  if (start < 0) start = 0;
  const uint32_t subLength = TextLength(sub);
  if (static_cast<uint64_t>(start) + subLength > static_cast<uint64_t>(buffer_->length)) return -1;
  const char* found = std::strstr(buffer_->Text() + start, sub);
  return found ? static_cast<int32_t>(found - buffer_->Text()) : -1;
}

bool ZString::StartsWith(const char* text) const {
  if (!text) return true;
  if (!buffer_) return false;
  const uint32_t length = TextLength(text);
  return length <= static_cast<uint32_t>(buffer_->length) && std::memcmp(buffer_->Text(), text, length) == 0;
}

bool ZString::EndsWith(const char* text) const {
  if (!text) return true;
  if (!buffer_) return false;
  const uint32_t length = TextLength(text);
  if (length > static_cast<uint32_t>(buffer_->length)) return false;
  return std::memcmp(buffer_->Text() + buffer_->length - length, text, length) == 0;
}

int64_t ZString::ToInt64() const {
  if (!buffer_) return 0;
  const char* p = buffer_->Text();
  const bool negative = *p == '-';
  if (negative) ++p;
  // Unsigned, so a value past 64 bits wraps instead of overflowing.
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint64_t>(*p - '0');
  return static_cast<int64_t>(negative ? 0u - value : value);
}

bool ZString::Equals(const ZString& other) const {
  if (!buffer_ || !other.buffer_) return buffer_ == other.buffer_;
  if (buffer_ == other.buffer_) return true;
  return GetHashCode() == other.GetHashCode() && buffer_->length == other.buffer_->length &&
         std::strcmp(buffer_->Text(), other.buffer_->Text()) == 0;
}

bool ZString::Equals(const char* text) const {
  if (!buffer_ || !text) return !buffer_ && !text;
  return std::strcmp(buffer_->Text(), text) == 0;
}

bool ZString::EqualsIgnoreCase(const char* text) const {
  if (!buffer_ || !text) return !buffer_ && !text;
  if (TextLength(text) != static_cast<uint32_t>(buffer_->length)) return false;
  for (int32_t i = 0; i < buffer_->length; ++i)
    if (Lower(buffer_->Text()[i]) != Lower(text[i])) return false;
  return true;
}

bool ZString::Less(const ZString& other) const {
  if (!other.buffer_) return false;
  if (!buffer_) return true;
  return std::strcmp(buffer_->Text(), other.buffer_->Text()) < 0;
}

uint32_t ZString::GetHashCode() const {
  if (!buffer_) return 0;
  uint32_t hash = buffer_->cachedHash.load(std::memory_order_relaxed);
  if (hash == 0) {
    // Two threads may fill it at once: both store the same value.
    hash = HashText(buffer_->Text()) | kCachedHashBit;
    buffer_->cachedHash.store(hash, std::memory_order_relaxed);
  }
  return hash;
}

ZString ZString::Concat(const ZString& other) const {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return other;
  ZString joined = FromTwo(CStr(), static_cast<uint32_t>(Length()), other.CStr(), static_cast<uint32_t>(other.Length()));
  return joined.IsNull() ? *this : joined;
}

ZString ZString::Concat(const char* text) const {
  if (!text || !*text) return *this;
  if (IsEmpty()) return ZString(text);
  ZString joined = FromTwo(CStr(), static_cast<uint32_t>(Length()), text, TextLength(text));
  return joined.IsNull() ? *this : joined;
}

ZString ZString::Concat(const char* text, const ZString& string) {
  if (!text) return string;
  if (string.IsEmpty()) return ZString(text);
  if (!*text) return string;
  return FromTwo(text, TextLength(text), string.CStr(), static_cast<uint32_t>(string.Length()));
}

ZString ZString::ToLower() const {
  if (!buffer_) return ZString();
  int32_t first = 0;
  while (first < buffer_->length && Lower(buffer_->Text()[first]) == buffer_->Text()[first]) ++first;
  if (first == buffer_->length) return *this;
  ZString lowered(buffer_->Text(), static_cast<uint32_t>(buffer_->length));
  if (lowered.IsNull()) return ZString();
  char* text = lowered.buffer_->Text();
  for (int32_t i = first; i < buffer_->length; ++i) text[i] = Lower(text[i]);
  return lowered;
}

ZString ZString::Trim() const {
  if (!buffer_) return ZString();
  const char* text = buffer_->Text();
  int32_t begin = 0;
  int32_t end = buffer_->length;
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == 0 && end == buffer_->length) return *this;
  return ZString(text + begin, static_cast<uint32_t>(end - begin));
}

ZString ZString::Substring(int32_t pos, int32_t count) const {
  if (!buffer_ || pos < 0 || count < 0) return ZString();
  const int64_t end = static_cast<int64_t>(pos) + count;
  if (end == 0 || end > buffer_->length) return ZString();
  if (pos == 0 && count == buffer_->length) return *this;
  return ZString(buffer_->Text() + pos, static_cast<uint32_t>(count));
}

ZString ZString::Substring(int32_t pos) const {
  if (!buffer_) return ZString();
  if (pos == 0) return *this;
  return Substring(pos, buffer_->length - pos);
}

void ZString::Append(const char* text) {
  if (!text || !*text) return;
  if (IsEmpty()) {
    *this = ZString(text);
    return;
  }
  ZString joined = FromTwo(CStr(), static_cast<uint32_t>(Length()), text, TextLength(text));
  if (!joined.IsNull()) *this = static_cast<ZString&&>(joined);
}

void ZString::Append(const ZString& other) {
  if (other.HasContent()) Append(other.CStr());
}

char* ZString::MutableText() {
  if (buffer_->references.load(std::memory_order_acquire) > 1) {
    ZString own(buffer_->Text(), static_cast<uint32_t>(buffer_->length));
    if (own.IsNull()) return nullptr;
    *this = static_cast<ZString&&>(own);
  }
  buffer_->cachedHash.store(0, std::memory_order_relaxed);
  return buffer_->Text();
}

int32_t ZString::Replace(char from, char to, int32_t start, bool all) {
  if (from == '\0') return -1;
  int32_t at = IndexOf(from, start);
  if (at < 0) return -1;
  char* text = MutableText();
  if (!text) return -1;
  const bool onlyFirst = !all || to == '\0';
  int32_t last = at;
  for (; at >= 0; at = onlyFirst ? -1 : IndexOf(from, at + 1)) {
    text[at] = to;
    last = at;
  }
  return last;
}

}  // namespace Feldra
