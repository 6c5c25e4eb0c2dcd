#pragma once
// The value of a qBuffer field of a generated record or dataset: bytes held, copied and
// compared as a value, empty at construction. A remote call's qBuffer argument is the kit's
// qBuffer itself, the block the call appends; a field lives in its object, is copied with
// its record and compared with it, which the kit's shared, headroomed block is not made for.
// The wire form is the qBuffer's: a 16-bit count and the bytes, so a field of more than
// 65535 bytes cannot be sent (FieldWire::Write refuses it).
//
//   dataset.m_payload.Assign(samples, count);
//   Play(dataset.m_payload.GetData(), dataset.m_payload.GetSize());

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane {

class BufferField {
 public:
  /// The most bytes the 16-bit count of the wire form holds.
  static constexpr size_t kMaxWireBytes = 0xFFFF;

  /// Replaces the bytes with `n` bytes from `source`.
  void Assign(const void* source, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    bytes_.assign(bytes, bytes + n);
  }
  /// Appends `n` bytes from `source`.
  void Append(const void* source, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    bytes_.insert(bytes_.end(), bytes, bytes + n);
  }
  /// Empties the field.
  void Reset() { bytes_.clear(); }

  const uint8_t* GetData() const { return bytes_.data(); }
  size_t GetSize() const { return bytes_.size(); }
  bool IsEmpty() const { return bytes_.empty(); }

  /// The same bytes in the same order.
  bool operator==(const BufferField& other) const = default;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Corvane
