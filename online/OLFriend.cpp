/*
 * Keeps a friend's name and decimal id text inside the object, asking the store for the name once
 * it is needed and for the online state on every call.
 */
#include "online/OLFriend.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/store/StoreFriends.h"

namespace zyn {
namespace {

// Cuts at 192 bytes, leaving room for the terminator; null gives an empty name.
void CopyName(const char* text, char* destination) {
  const size_t length = text != nullptr ? strnlen(text, OLFriend::kNameSize - 1) : 0;
  if (length > 0) std::memcpy(destination, text, length);
  destination[length] = '\0';
}

}  // namespace

bool OLFriend::NameEquals(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  return std::strcmp(text, GetDisplayName()) == 0;
}

bool OLFriend::SameId(const OnlineFriendRecord& other) const { return std::strcmp(IdText(), other.IdText()) == 0; }

WFriend::WFriend(uint64_t storeId) : storeId_(storeId) {
  std::snprintf(idText_, sizeof idText_, "%" PRIu64, storeId_);
}

const char* WFriend::GetName() {
  // An empty buffer means not read yet, so after SetName with null or an empty text the next call
  // asks the store again.
  if (name_[0] == '\0') CopyName(platform::StoreFriends::GetFriendPersonaName(storeId_), name_);
  return name_;
}

void WFriend::SetName(const char* name) { CopyName(name, name_); }

bool WFriend::IsOnline() const { return platform::StoreFriends::GetFriendPersonaState(storeId_) != 0; }

}  // namespace zyn
