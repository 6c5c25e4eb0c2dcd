#pragma once
// The error list of a members-service or social-network posting request: the codes the
// online service answered with, each kept once.
//
//   zyn::KVRErrors errors;
//   errors.ReadErrorCodes("403;403;999");    // records 403 and the generic error 1
//   if (errors.HasCodes()) { /* the request failed */ }
//
// Codes are recorded as numbers only; the client tells none of them apart.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyn {

/// A value of a members-service answer as the account and its errors read it: the text of
/// its first child of a name (the online layer adapts its library's values).
class KVRResultValue {
 public:
  /// The child's text, or null when the value has no child of that name.
  virtual const char* FindChildText(const char* name) const = 0;

 protected:
  ~KVRResultValue() = default;
};

class KVRErrors {
 public:
  /// The longest error text the service's answer is read from.
  static constexpr size_t kMaxErrorText = 127;

  /// The code recorded for an answer outside the known set.
  static constexpr int32_t kGenericErrorCode = 1;

  /// Whether the online service's code is one the client knows (0 included).
  static bool IsKnownCode(int32_t code);

  /// Adds code unless the list already holds it.
  void AddCode(int32_t code);
  /// Reads the service's ";"-separated error text: empty pieces are skipped, each piece is
  /// a decimal number as atoi reads it (not a number: 0), 0 adds nothing, a known code is
  /// added, any other the generic error. Null adds nothing. Returns HasCodes().
  bool ReadErrorCodes(const char* text);
  /// Reads the answer's "s_ErrorsCodes" text (when it fits in 127 characters), unless the
  /// answer carries "i16_Code" (a plain status, no errors). Returns HasCodes(); false for no value.
  bool Parse(const KVRResultValue* value);
  /// Forgets every code (the storage stays).
  void Clear() { codes_.clear(); }
  /// Whether any code is recorded.
  bool HasCodes() const { return !codes_.empty(); }
  bool HasCode(int32_t code) const;
  /// The recorded codes in the order first seen.
  const std::vector<int32_t>& Codes() const { return codes_; }

 private:
  std::vector<int32_t> codes_;
};

}  // namespace zyn
