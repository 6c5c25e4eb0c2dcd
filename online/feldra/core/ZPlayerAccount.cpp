#include "online/feldra/core/ZPlayerAccount.h"

#include "online/feldra/core/containers/Hash.h"
#include "online/feldra/core/ZGameInterface.h"

namespace Feldra {

uint32_t IPlayerAccount::ZUserInfo::GetHashCode() const {
  uint32_t hash = HashSeed();
  hash = HashAdd(hash, name.HasContent() ? 1u : 0u);
  hash = HashAdd(hash, userId.HasContent() ? 1u : 0u);
  hash = HashAdd(hash, isFriend);
  return HashFinish(hash);
}

bool ZPlayerAccount::IsLoggedOn() { return alwaysOnline_ || ZGameInterface::IsUserLoggedOn(); }

ZString ZPlayerAccount::GetUserId() {
  ZGameInterface::GetStoreUserIdText(&userId_);
  return userId_;
}

int32_t ZPlayerAccount::GetFriendCount() { return ZGameInterface::GetFriendCount(); }

bool ZPlayerAccount::GetFriends(ZUserInfo* friends, int32_t firstIndex, int32_t count) {
  return ZGameInterface::GetFriends(friends, firstIndex, count);
}

bool ZPlayerAccount::GetCurrentUserInfo(ZUserInfo* info) { return ZGameInterface::GetCurrentUserInfo(info); }

}  // namespace Feldra
