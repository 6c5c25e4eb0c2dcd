#pragma once
// One store friend as the online layer hands it to scripts: its persona name (kept once
// read, or set) and whether it is online. WFriend is the store's kind.
//
//   zyn::RCObjectRef<zyn::OLFriend> buddy(new zyn::WFriend(storeId));
//   if (buddy->IsOnline()) ... buddy->GetDisplayName() ...

#include <cstdint>

#include "engine/core/refcount/RCObject.h"

namespace zyn {

class OLFriend : public RCObject {
 public:
  static constexpr uint32_t kNameSize = 193;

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
  explicit WFriend(uint64_t storeId) : storeId_(storeId) {}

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

 private:
  uint64_t storeId_;
  char name_[kNameSize] = {};
};

/// The process-wide friend standing for the services' test account (made by the shared
/// content's first creation; null before).
OLFriend* GetDefaultFriend();

}  // namespace zyn
