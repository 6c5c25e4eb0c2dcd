/*
 * Turns the service's error text into a list of distinct codes. Parse picks the text out of an
 * answer, and ReadErrorCodes splits it and sends each number through IsKnownCode to AddCode. Codes
 * pile up across calls until Clear, so a true result can stem from an earlier answer.
 */
#include "game/player/profile/KVRErrors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zyn {
namespace {

constexpr int32_t kKnownCodes[] = {0, 102, 107, 200, 202, 203, 204, 205, 206, 400, 401, 402, 403, 404, 405, 407, 408};
constexpr char kSeparator = ';';
// The service's error text is read into a buffer of this size: longer texts are cut.
constexpr size_t kErrorTextCapacity = 128;
constexpr const char* kStatusCodeChild = "i16_Code";
constexpr const char* kErrorCodesChild = "s_ErrorsCodes";

}  // namespace

bool KVRErrors::IsKnownCode(int32_t code) {
  return std::find(std::begin(kKnownCodes), std::end(kKnownCodes), code) != std::end(kKnownCodes);
}

void KVRErrors::AddCode(int32_t code) {
  if (!HasCode(code)) codes_.push_back(code);
}

bool KVRErrors::HasCode(int32_t code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

bool KVRErrors::Parse(const KVRResultValue* value) {
  if (value == nullptr) return false;
  if (value->FindChildText(kStatusCodeChild) != nullptr) return HasCodes();
  const char* text = value->FindChildText(kErrorCodesChild);
  // An over-long text is ignored whole here, whereas a direct call of ReadErrorCodes reads its
  // first 127 characters.
  if (text != nullptr && strnlen(text, kMaxErrorText + 1) <= kMaxErrorText) ReadErrorCodes(text);
  return HasCodes();
}

bool KVRErrors::ReadErrorCodes(const char* text) {
  if (text == nullptr) return HasCodes();
  char buffer[kErrorTextCapacity];
  const size_t length = strnlen(text, kErrorTextCapacity - 1);
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  // Splits in place, turning each separator into a terminator. For ";107;abc;500" the empty piece
  // is skipped, 107 is recorded, abc reads as 0 and adds nothing, and 500 becomes 1.
  for (char* piece = buffer; *piece != '\0';) {
    char* end = strchr(piece, kSeparator);
    if (end != nullptr) *end = '\0';
    if (*piece != '\0') {
      const int32_t code = atoi(piece);
      if (code != 0) AddCode(IsKnownCode(code) ? code : kGenericErrorCode);
    }
    if (end == nullptr) break;
    piece = end + 1;
  }
  return HasCodes();
}

}  // namespace zyn
