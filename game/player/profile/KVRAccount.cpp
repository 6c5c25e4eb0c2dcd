/*
 * Holds one user's account texts and fills them from setters or from the named children of a
 * service result. Texts from a result are taken whole or not at all, while the setters cut theirs
 * to fit. Reset must come before another user's results are read, since a missing child leaves the
 * old text standing.
 */
#include "game/player/profile/KVRAccount.h"

#include <cstdlib>
#include <cstring>

namespace zyn {
namespace {

// Copies the text when it fits the field (width - 1 characters); false otherwise.
template <size_t Size>
bool CopyIfFits(char (&field)[Size], const char* text) {
  // Size includes the terminator, so a field of 4 takes "abc" and refuses "abcd".
  if (text == nullptr || std::strlen(text) >= Size) return false;
  std::memcpy(field, text, std::strlen(text) + 1);
  return true;
}

// Copies at most Size - 1 characters of the text.
template <size_t Size>
void CopyCut(char (&field)[Size], const char* text) {
  const size_t length = strnlen(text, Size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The copy's answer is dropped on purpose of the rule that a missing or overlong child keeps the
// field's present text.
template <size_t Size>
void ReadText(const KVRResultValue& value, const char* name, char (&field)[Size]) {
  CopyIfFits(field, value.FindChildText(name));
}

// The child's text as a 16-bit integer; false when there is no child.
bool ReadInt16(const KVRResultValue& value, const char* name, int16_t* out) {
  const char* text = value.FindChildText(name);
  if (text == nullptr) return false;
  *out = static_cast<int16_t>(std::strtol(text, nullptr, 10));
  // True means that the child exists; text without a number reads as 0.
  return true;
}

}  // namespace

void KVRAccount::Reset(uint64_t user) {
  userId = user;
  errors.Clear();
  identityCode[0] = password[0] = email[0] = dateOfBirth[0] = nickname[0] = '\0';
  firstName[0] = lastName[0] = countryCode[0] = socialToken[0] = socialUserId[0] = '\0';
  socialConnected = 0;
  status = kDefaultStatus;
}

// True says only that there was a text, which may have been cut.
bool KVRAccount::SetPassword(const char* text) {
  if (text == nullptr) return false;
  CopyCut(password, text);
  return true;
}

bool KVRAccount::SetEmail(const char* text) {
  if (text == nullptr) return false;
  CopyCut(email, text);
  return true;
}

bool KVRAccount::IsEmailValid() {
  const size_t length = strnlen(email, kEmailSize);
  const char* at = std::strchr(email, '@');
  const char* dot = std::strrchr(email, '.');
  const bool valid = length > 0 && length <= kEmailSize - 1 && at != nullptr && at != email &&
                     std::strchr(at + 1, '@') == nullptr && dot != nullptr && dot >= at + 2 && dot[1] != '\0';
  if (!valid) errors.AddCode(kErrorEmail);
  return valid;
}

void KVRAccount::ReadProfile(const KVRResultValue* value) {
  if (value == nullptr) return;
  ReadText(*value, "s_Email", email);
  ReadText(*value, "s_Nickname", nickname);
  ReadText(*value, "s_FirstName", firstName);
  ReadText(*value, "s_LastName", lastName);
  ReadText(*value, "s_CountryCode", countryCode);
  ReadText(*value, "s_DateOfBirth", dateOfBirth);
}

void KVRAccount::ReadIdentity(const KVRResultValue* value) {
  if (value == nullptr) return;
  ReadText(*value, "s_QORD", identityCode);
}

void KVRAccount::ReadSocial(const KVRResultValue* value) {
  if (value == nullptr) return;
  int16_t connected = 0;
  // A missing child means not connected, unlike the two texts below, which then keep their values.
  socialConnected = ReadInt16(*value, "i16_FacebookStatus", &connected) && connected != 0 ? 1 : 0;
  ReadText(*value, "s_FacebookToken", socialToken);
  ReadText(*value, "s_FacebookID", socialUserId);
}

// The identity code is not included; ReadIdentity fetches it separately.
void KVRAccount::ReadAll(const KVRResultValue* value) {
  if (value == nullptr) return;
  ReadProfile(value);
  ReadSocial(value);
  int16_t read = 0;
  status = ReadInt16(*value, "i16_KVRStatus", &read) ? read : kDefaultStatus;
}

}  // namespace zyn
