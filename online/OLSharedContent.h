#pragma once
// The shared content of the online layer: a list of content items that script objects
// follow, stepped each frame by the content listener, and the friends enumeration. This
// platform shares no content: a content request answers "not available" (-6) or "user not
// signed in" (-8), so the item operations work on a list that stays empty.
//
//   zyn::OLSharedContent* content = zyn::GetSharedContent(layer);   // made once
//   content->StartFriendsEnumeration();
//   content->EnumerateFriends(0, 100, "", &friends, 255);

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "online/OLFriend.h"

namespace zyn {

class OLAPI;
class OLSharedContent;

/// Status codes of content items and of the friends enumeration's steps.
enum ContentStatus : int32_t {
  kContentSuccess = 0,
  kContentFinished = -5,
  kContentNotAvailable = -6,
  kContentNotSignedIn = -8,
};

/// A content item a script follows; its status is read under its own lock.
class OLContentItem {
 public:
  virtual ~OLContentItem() = default;
  int32_t GetStatus() const {
    std::lock_guard<std::mutex> guard(lock_);
    return status_;
  }
  int32_t GetValue() const { return value_; }
  virtual void Update() = 0;
  virtual void Cancel() = 0;

 protected:
  void SetStatus(int32_t status) {
    std::lock_guard<std::mutex> guard(lock_);
    status_ = status;
  }
  int32_t value_ = 0;

 private:
  mutable std::mutex lock_;
  int32_t status_ = kContentNotAvailable;
};

using FriendList = std::vector<RCObjectRef<OLFriend>>;

/// Steps the owner's items each frame; counted.
class ContentListenerThread final : public RCObject {
 public:
  explicit ContentListenerThread(OLSharedContent* owner) : owner_(owner) {}
  bool IsRunning() const { return running_; }
  void Stop() { running_ = false; }
  void Update();
  void DropOwner() { owner_ = nullptr; }

 private:
  OLSharedContent* owner_;
  bool running_ = true;
};

class OLSharedContent {
 public:
  static constexpr uint32_t kFriendSearchPage = 20;
  static constexpr uint32_t kEnumerationPage = 50;
  static constexpr uint32_t kImmediateFriends = 4;

  explicit OLSharedContent(OLAPI& owner) : owner_(owner) {}
  /// Cancels and destroys the items, stops and releases the listener, releases the friends.
  virtual ~OLSharedContent();
  OLSharedContent(const OLSharedContent&) = delete;
  OLSharedContent& operator=(const OLSharedContent&) = delete;

  /// Starts the content listener and makes the friends enumeration; true.
  virtual bool Initialise();
  virtual void StopContentListener();
  /// The content-changed notice of every online script object.
  virtual void NotifyContentChanged();
  /// Appends up to `count` friends from the first index to the list; false when there are
  /// none there. The name filter is not applied on this platform.
  virtual bool EnumerateFriends(uint32_t firstIndex, uint32_t count, const char* nameFilter, FriendList* list,
                                uint8_t userIndex) {
    (void)firstIndex, (void)count, (void)nameFilter, (void)list, (void)userIndex;
    return false;
  }

  /// The listener's step, run by the online layer's Update while there is a listener.
  void UpdateContentListener();
  /// Steps every item; one that has finished is destroyed and its entry cleared.
  void StepItems();

  int32_t GetItemStatus(const OLContentItem* item) const;
  int32_t GetItemValue(const OLContentItem* item) const;
  void CancelItem(OLContentItem* item);
  void ClearItems();
  /// Takes an item onto the list (owned).
  void AddItem(OLContentItem* item) { items_.push_back(item); }
  /// -6 when the user is signed in online, else -8: nothing is shared here.
  int32_t RequestContent(uint8_t userIndex) const;
  /// Releases the friend given in; the first friend of the pages of 20, or false.
  bool FindFriendByName(const char* name, RCObjectRef<OLFriend>* found, uint8_t userIndex);
  /// False while one runs; otherwise runs the steps and answers true.
  bool StartFriendsEnumeration();
  void StopFriendsEnumeration();

  int32_t GetEnumerationStep() const { return step_; }
  const int32_t* GetEnumerationResults() const { return stepResults_; }
  const FriendList& GetEnumeratedFriends() const { return friends_; }
  bool HasContentListener() const { return static_cast<bool>(listener_); }
  uint32_t ItemCount() const { return static_cast<uint32_t>(items_.size()); }

 protected:
  OLAPI& owner_;

 private:
  enum Step : int32_t { kIdle = 0, kFirstStep = 1, kSecondStep = 2, kStopped = 3 };
  bool HasItem(const OLContentItem* item) const;
  int32_t RunEnumerationStep(int32_t step);

  RCObjectRef<ContentListenerThread> listener_;
  std::vector<OLContentItem*> items_;
  int32_t step_ = kIdle;
  FriendList friends_;
  int32_t stepResults_[3] = {kContentNotAvailable, kContentNotAvailable, kContentNotAvailable};
};

class OLSharedContentWin32 final : public OLSharedContent {
 public:
  using OLSharedContent::OLSharedContent;
  void StopContentListener() override {}
  bool EnumerateFriends(uint32_t firstIndex, uint32_t count, const char* nameFilter, FriendList* list,
                        uint8_t userIndex) override;
};

/// Makes the process's OLSharedContentWin32 on the first call (and the default friend) and
/// returns it; the online layer owns and destroys it.
OLSharedContent* GetSharedContent(OLAPI& owner);
/// Forgets the process's shared content (its owner destroys it).
void ForgetSharedContent(const OLSharedContent* content);

}  // namespace zyn
