#pragma once
// The error list of a members-service or social-network posting request: the codes the
// online service answered with, each kept once.
//
//   zyn::KVRErrors errors;
//   errors.ReadErrorCodes("403;403;999");    // records 403 and the generic error 1
//   if (errors.HasCodes()) { /* the request failed */ }
//
// Codes are recorded as numbers only; the client tells none of them apart.

#include <cstdint>
#include <vector>

namespace zyn {

class KVRErrors {
 public:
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
  /// Whether any code is recorded.
  bool HasCodes() const { return !codes_.empty(); }
  /// The recorded codes in the order first seen.
  const std::vector<int32_t>& Codes() const { return codes_; }

 private:
  std::vector<int32_t> codes_;
};

}  // namespace zyn
