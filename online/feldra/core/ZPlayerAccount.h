#pragma once
// A player's account as the game's online layer keeps one per user slot: whether the user
// is logged on, their store id, their friends and their own user record, all answered by
// the store through the game interface.
//
//   Feldra::ZPlayerAccount account("", true);
//   Feldra::ZString id = account.GetUserId();
//   Feldra::IPlayerAccount::ZUserInfo friends[4];
//   if (account.GetFriends(friends, 0, 4)) ...

#include <cstdint>

#include "online/feldra/core/ZObject.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class IPlayerAccount {
 public:
  /// One user as the store knows them.
  class ZUserInfo : public ZObject, public IHashable {
   public:
    ZString name;
    ZString userId;
    uint8_t isFriend = 0;
    uint8_t online = 0;
    /// Mixes whether the name and the id have content, then the is-friend byte.
    uint32_t GetHashCode() const override;
  };

  virtual ~IPlayerAccount() = default;
  virtual bool IsLoggedOn() = 0;
  virtual ZString GetUserId() = 0;
  virtual int32_t GetFriendCount() = 0;
  /// Fills `count` records from the first index; false, filling nothing, when the friends
  /// do not reach that far.
  virtual bool GetFriends(ZUserInfo* friends, int32_t firstIndex, int32_t count) = 0;
  virtual bool GetCurrentUserInfo(ZUserInfo* info) = 0;
};

class ZPlayerAccount : public IPlayerAccount, public ZObject {
 public:
  ZPlayerAccount(const ZString& name, bool alwaysOnline) : name_(name), alwaysOnline_(alwaysOnline) {}

  /// True when made always online, else the store's logged-on state.
  bool IsLoggedOn() override;
  /// The store's user id text, kept in the account; empty without a valid id.
  ZString GetUserId() override;
  int32_t GetFriendCount() override;
  bool GetFriends(ZUserInfo* friends, int32_t firstIndex, int32_t count) override;
  bool GetCurrentUserInfo(ZUserInfo* info) override;
  const ZString& GetName() const { return name_; }

 private:
  ZString name_;
  bool alwaysOnline_;
  ZString userId_;
};

}  // namespace Feldra
