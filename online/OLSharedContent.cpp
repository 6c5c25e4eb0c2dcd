/*
 * Lists the store's friends, and steps, cancels and frees the content items put on its list. One
 * instance serves the process through g_sharedContent, set on the first request and cleared by the
 * destructor. Items are owned bare pointers, so the calls that take one look it up in the list
 * before they touch it. The friends enumeration runs its steps inside the call that starts it, and
 * leaves the friends and step results to be read afterwards.
 */
#include "online/OLSharedContent.h"

#include <algorithm>

#include "engine/script/natives/online/OnlineObjects.h"
#include "online/OLAPI.h"
#include "platform/store/StoreFriends.h"

namespace zyn {
namespace {

// The services' test account the default friend stands for.
constexpr const char* kDefaultFriendAccount = "online-test";
constexpr const char* kAnyName = "*";

OLSharedContent* g_sharedContent = nullptr;  // main thread only

RCObjectRef<OLFriend>& DefaultFriendRef() {
  static RCObjectRef<OLFriend> held;
  return held;
}

}  // namespace

OLFriend* GetDefaultFriend() { return DefaultFriendRef().Get(); }

OLSharedContent* GetSharedContent(OLAPI& owner) {
  if (g_sharedContent == nullptr) {
    g_sharedContent = new OLSharedContentWin32(owner);
    // Tested apart from the shared content, because the default friend outlives it: a second
    // instance made after the first was destroyed finds the friend already there.
    if (!DefaultFriendRef()) {
      auto* standIn = new WFriend(0);
      standIn->SetName(kDefaultFriendAccount);
      DefaultFriendRef() = standIn;
    }
  }
  return g_sharedContent;
}

void ForgetSharedContent(const OLSharedContent* content) {
  // The comparison keeps the destruction of some other instance from clearing the registered one.
  if (g_sharedContent == content) g_sharedContent = nullptr;
}

void ContentListenerThread::Update() {
  if (owner_ != nullptr) owner_->StepItems();
}

OLSharedContent::~OLSharedContent() {
  ClearItems();
  if (listener_) {
    listener_->Stop();
    // The listener is counted and may outlive this object through another reference; without an
    // owner its Update does nothing.
    listener_->DropOwner();
    listener_ = nullptr;
  }
  friends_.clear();
  ForgetSharedContent(this);
}

bool OLSharedContent::Initialise() {
  listener_ = new ContentListenerThread(this);
  step_ = kIdle;
  friends_.clear();
  return true;
}

void OLSharedContent::StopContentListener() {
  if (!listener_) return;
  listener_->Stop();
  listener_->DropOwner();
  listener_ = nullptr;
}

void OLSharedContent::NotifyContentChanged() { QueueOnlineContentChanged(); }

void OLSharedContent::UpdateContentListener() {
  if (listener_) listener_->Update();
}

void OLSharedContent::StepItems() {
  // Finished entries are set to null and removed after the loop, so nothing shifts while it runs.
  // An item's Update must not add or remove items, as that would invalidate the loop's iterators.
  for (OLContentItem*& item : items_) {
    if (item == nullptr) continue;
    item->Update();
    if (item->GetStatus() == kContentFinished) {
      delete item;
      item = nullptr;
    }
  }
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

bool OLSharedContent::HasItem(const OLContentItem* item) const {
  return item != nullptr && std::find(items_.begin(), items_.end(), item) != items_.end();
}

int32_t OLSharedContent::GetItemStatus(const OLContentItem* item) const {
  return HasItem(item) ? item->GetStatus() : kContentNotAvailable;
}

int32_t OLSharedContent::GetItemValue(const OLContentItem* item) const {
  return HasItem(item) && item->GetStatus() != kContentNotAvailable ? item->GetValue() : -1;
}

void OLSharedContent::CancelItem(OLContentItem* item) {
  if (!HasItem(item) || item->GetStatus() == kContentNotAvailable) return;
  item->Cancel();
  // An item not yet finished after Cancel stays on the list, and StepItems destroys it once its
  // status is -5.
  if (item->GetStatus() != kContentFinished) return;
  items_.erase(std::find(items_.begin(), items_.end(), item));
  delete item;
}

void OLSharedContent::ClearItems() {
  // The member list is emptied before the items' Cancel runs. Unlike CancelItem, this destroys
  // them whatever their status.
  std::vector<OLContentItem*> items;
  items.swap(items_);
  for (OLContentItem* item : items) {
    item->Cancel();
    delete item;
  }
}

int32_t OLSharedContent::RequestContent(uint8_t userIndex) const {
  return owner_.GetSigninState(userIndex) == OLAPI::kSignedInOnline ? kContentNotAvailable : kContentNotSignedIn;
}

bool OLSharedContent::FindFriendByName(const char* name, RCObjectRef<OLFriend>* found, uint8_t userIndex) {
  *found = nullptr;
  if (name == nullptr || name[0] == '\0') return false;
  // Pages start at 0, 20, 40 and so on. Only a friend found or a refusal ends the loop, so
  // EnumerateFriends must refuse an index past the last friend.
  for (uint32_t first = 0;; first += kFriendSearchPage) {
    FriendList page;
    if (!EnumerateFriends(first, kFriendSearchPage, name, &page, userIndex)) return false;
    if (!page.empty()) {
      *found = page.front().Get();
      return true;
    }
  }
}

int32_t OLSharedContent::RunEnumerationStep(int32_t step) {
  const bool listed = !friends_.empty();
  // The second step lists again only if the first left no friends; otherwise it answers from the
  // sign-in state alone.
  if (step == kFirstStep || !listed) {
    friends_.clear();
    return EnumerateFriends(0, kEnumerationPage, kAnyName, &friends_, OLAPI::kNoUser) ? kContentSuccess
                                                                                      : kContentNotAvailable;
  }
  return owner_.GetSigninState(OLAPI::kNoUser) == OLAPI::kSignedInOnline ? kContentNotAvailable : kContentNotSignedIn;
}

bool OLSharedContent::StartFriendsEnumeration() {
  // Both idle and stopped allow a new start.
  if (step_ == kFirstStep || step_ == kSecondStep) return false;
  step_ = kIdle;
  std::fill(std::begin(stepResults_), std::end(stepResults_), kContentNotAvailable);
  friends_.clear();
  for (int32_t step = kFirstStep; step <= kSecondStep; ++step) {
    step_ = step;
    const int32_t result = RunEnumerationStep(step);
    // Steps count from 1 and slots from 0, so step 2 fills slot 1; the third slot keeps the -6 set
    // above.
    stepResults_[step - kFirstStep] = result;
    if (result == kContentFinished) return true;
  }
  step_ = kIdle;
  return true;
}

void OLSharedContent::StopFriendsEnumeration() {
  ClearItems();
  step_ = kStopped;
}

bool OLSharedContentWin32::EnumerateFriends(uint32_t firstIndex, uint32_t count, const char*, FriendList* list,
                                            uint8_t userIndex) {
  uint8_t user = userIndex == OLAPI::kNoUser ? owner_.GetActiveUserIndex() : userIndex;
  // Also catches an active user index that is itself out of range, such as 255.
  if (user >= owner_.GetConfig().maxLocalUsers) user = 0;
  if (owner_.GetSigninState(user) == OLAPI::kSignedInOffline) return false;
  const int32_t friendCount = platform::StoreFriends::GetFriendCount(kImmediateFriends);
  if (friendCount <= 0 || firstIndex >= static_cast<uint32_t>(friendCount)) return false;
  // The test above keeps the subtraction from wrapping. With 45 friends, first 40 and count 20, 5
  // are taken.
  const uint32_t taken = std::min(count, static_cast<uint32_t>(friendCount) - firstIndex);
  for (uint32_t i = 0; i < taken; ++i) {
    const uint64_t id =
        platform::StoreFriends::GetFriendByIndex(static_cast<int32_t>(firstIndex + i), kImmediateFriends);
    list->emplace_back(new WFriend(id));
  }
  return true;
}

}  // namespace zyn
