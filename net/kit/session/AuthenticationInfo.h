#pragma once
// The record two stations compare before one joins the other's session: the kit's
// version, the product numbers, a sum over the product tag and the option mask.
//
//   Corvane::AuthenticationInfo local = Corvane::AuthenticationInfo::MakeLocal(productA, productB);
//   local.Write(stream);
//   ...
//   Corvane::AuthenticationInfo peer;
//   if (!peer.Read(stream, false) || !local.IsCompatible(peer)) refuse;

#include <cstdint>

#include "net/kit/streams/ByteStream.h"

namespace Corvane {

class AuthenticationInfo {
 public:
  static constexpr uint8_t kVersionMajor = 2;
  static constexpr uint8_t kVersionMinor = 2;
  static constexpr uint8_t kVersionThird = 20;

  /// A record to read into: not strict, all zero.
  AuthenticationInfo() = default;
  /// This station's record (strict) with the product's two numbers (0 when none).
  static AuthenticationInfo MakeLocal(uint32_t productA, uint32_t productB);

  /// Appends the wire fields; the tag sum is taken from the product tag now.
  bool Write(ByteStream& stream);
  /// Reads the wire fields; false when the stream ends early. With trace on the fields
  /// are logged at Info.
  bool Read(ByteStream& stream, bool trace);
  /// Whether a peer with this record may join (run on the local record).
  bool IsCompatible(const AuthenticationInfo& peer);
  /// Bit 2 of the option mask.
  bool HasOption4() const { return (optionMask_ & kOption4) != 0; }

  uint32_t GetProductA() const { return productA_; }
  uint32_t GetProductB() const { return productB_; }
  uint32_t GetTagSum() const { return tagSum_; }
  uint32_t GetOptionMask() const { return optionMask_; }
  void SetOptionMask(uint32_t mask) { optionMask_ = mask; }
  void SetTagSum(uint32_t sum) { tagSum_ = sum; }

  /// The sum of the product tag's UTF-16 units (0 without a tag).
  static uint32_t ComputeTagSum();

 private:
  static constexpr uint32_t kOption4 = 1u << 2;
  // A peer with this option bit is not held to the tag sum.
  static constexpr uint32_t kOptionAnyTag = 1u << 1;
  static constexpr uint32_t kProductBHighMask = 0xFFFF0000u;

  uint8_t versionMajor_ = 0;
  uint8_t versionMinor_ = 0;
  uint8_t versionThird_ = 0;
  uint32_t productA_ = 0;
  uint32_t productB_ = 0;
  uint32_t tagSum_ = 0;
  uint32_t optionMask_ = 0;
  bool strict_ = false;
};

}  // namespace Corvane
