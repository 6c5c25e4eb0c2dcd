#pragma once
// A members-service account: the store user it belongs to, the texts the service keeps
// (identity code, e-mail, birth date, names, country), the social-network connection, the
// members-service status and the error codes of the last answer. The password and e-mail
// address are the user's own: they travel only as request parameters and are never logged.
//
//   zyn::KVRAccount account;
//   account.Reset(userId);
//   account.SetEmail(typed);  account.SetPassword(secret);
//   if (!account.IsEmailValid()) { /* error 102 recorded */ }

#include <cstddef>
#include <cstdint>

#include "game/player/profile/KVRErrors.h"

namespace zyn {

class KVRAccount {
 public:
  static constexpr uint64_t kNilUserId = 0;
  /// Status of an account the service has not reported on.
  static constexpr int32_t kDefaultStatus = 2;
  // Client-side error codes.
  static constexpr int32_t kErrorNoUserId = 2;
  static constexpr int32_t kErrorNoDateOfBirth = 3;
  static constexpr int32_t kErrorNoNickname = 4;
  static constexpr int32_t kErrorNoCountryCode = 5;
  static constexpr int32_t kErrorNoIdentityCode = 6;
  static constexpr int32_t kErrorEmail = 102;
  static constexpr int32_t kErrorPassword = 107;
  static constexpr size_t kMinPassword = 6;
  static constexpr size_t kMaxPassword = 128;
  // Field widths, terminator included.
  static constexpr size_t kIdentityCodeSize = 125;
  static constexpr size_t kPasswordSize = 128;
  static constexpr size_t kEmailSize = 257;
  static constexpr size_t kDateOfBirthSize = 11;
  static constexpr size_t kNicknameSize = 21;
  static constexpr size_t kNameSize = 130;
  static constexpr size_t kCountryCodeSize = 5;
  static constexpr size_t kSocialTokenSize = 256;
  static constexpr size_t kSocialUserIdSize = 21;

  KVRAccount() { Reset(kNilUserId); }
  virtual ~KVRAccount() = default;
  KVRAccount(const KVRAccount&) = default;
  KVRAccount& operator=(const KVRAccount&) = default;

  /// For the user: every text cleared, not connected, status 2, no errors.
  void Reset(uint64_t user);
  /// Copies the text (at most 127 characters); false, nothing changed, for no text.
  bool SetPassword(const char* text);
  /// Copies the text (at most 256 characters); false, nothing changed, for no text.
  bool SetEmail(const char* text);
  /// A non-empty address of at most 257 characters with exactly one "@", something before
  /// it, and its last "." at least two characters after the "@" and not the last one.
  /// Otherwise records error 102 and answers false.
  bool IsEmailValid();

  bool HasErrors() const { return errors.HasCodes(); }
  bool HasError(int32_t code) const { return errors.HasCode(code); }

  /// The texts of the service's profile answer: e-mail, nickname, names, country, birth date.
  void ReadProfile(const KVRResultValue* value);
  /// The identity code.
  void ReadIdentity(const KVRResultValue* value);
  /// The social-network connection, token and user id.
  void ReadSocial(const KVRResultValue* value);
  /// Profile and social texts, then the status (2 when the answer has none).
  void ReadAll(const KVRResultValue* value);

  uint64_t userId = kNilUserId;
  char identityCode[kIdentityCodeSize] = {};
  char password[kPasswordSize] = {};
  char email[kEmailSize] = {};
  char dateOfBirth[kDateOfBirthSize] = {};
  char nickname[kNicknameSize] = {};
  char firstName[kNameSize] = {};
  char lastName[kNameSize] = {};
  char countryCode[kCountryCodeSize] = {};
  uint8_t socialConnected = 0;
  char socialToken[kSocialTokenSize] = {};
  char socialUserId[kSocialUserIdSize] = {};
  int32_t status = kDefaultStatus;
  KVRErrors errors;
};

}  // namespace zyn
