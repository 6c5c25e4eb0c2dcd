#pragma once
// One store friend as the online layer hands it to scripts: its persona name (kept once
// read, or set) and whether it is online. WFriend is the store's kind. To the script
// natives it is an online friend record: its name is the display name, its id text the
// store id in decimal.
//
//   zyn::RCObjectRef<zyn::OLFriend> buddy(new zyn::WFriend(storeId));
//   if (buddy->IsOnline()) ... buddy->GetDisplayName() ...

#include <cstdint>

#include "engine/script/natives/online/OnlineLayer.h"

namespace zyn {

class OLFriend : public OnlineFriendRecord {
 public:
  static constexpr uint32_t kNameSize = 193;

  const char* Name() const override { return const_cast<OLFriend*>(this)->GetDisplayName(); }
  bool SameId(const OnlineFriendRecord& other) const override;

  virtual OLFriend* Clone() const = 0;
  virtual const char* GetName() = 0;
  virtual const char* GetDisplayName() = 0;
  virtual void SetName(const char* name) = 0;
  virtual void SetDisplayName(const char* name) = 0;
  virtual bool IsOnline() const = 0;

  /// False for an empty text, else whether it equals the display name.
  bool NameEquals(const char* text);
  bool Equals(OLFriend& other) { return NameEquals(other.GetDisplayName()); }
};

class WFriend final : public OLFriend {
 public:
  explicit WFriend(uint64_t storeId);

  /// The same store id with an empty name.
  OLFriend* Clone() const override { return new WFriend(storeId_); }
  /// The name once read or set, else the store's persona name of the id.
  const char* GetName() override;
  const char* GetDisplayName() override { return GetName(); }
  void SetName(const char* name) override;
  void SetDisplayName(const char* name) override { SetName(name); }
  /// The store's persona state of the id is not offline.
  bool IsOnline() const override;
  uint64_t GetStoreId() const { return storeId_; }
  const char* IdText() const override { return idText_; }

 private:
  static constexpr uint32_t kIdTextSize = 21;  // the longest 64-bit decimal and terminator

  uint64_t storeId_;
  char name_[kNameSize] = {};
  char idText_[kIdTextSize] = {};
};

/// The process-wide friend standing for the services' test account (made by the shared
/// content's first creation; null before).
OLFriend* GetDefaultFriend();

}  // namespace zyn
