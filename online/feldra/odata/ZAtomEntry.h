#pragma once
// The part of an entry that every entry has: the URL it was built for, the service root
// cut from it, and the entity tag the service gave for optimistic concurrency.
//
//   Feldra::ZAtomEntry entry("https://h:443/svc/Players('x')");
//   entry.GetServiceRoot();                     // "https://h:443/svc/"

#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZAtomEntry : public ZDataObject {
 public:
  /// An entry for the printed URL; its service root is the URL up to its last '/'.
  explicit ZAtomEntry(const ZString& urlText);

  /// Entries of both kinds are of the entity class.
  bool IsKindOf(int32_t classNumber) const override;

  virtual bool HasEntityTag() const { return entityTag_.HasContent(); }
  virtual const ZString& GetEntityTag() const { return entityTag_; }
  virtual void SetEntityTag(const ZString& tag) { entityTag_ = tag; }
  const ZString& GetUrlText() const { return urlText_; }

 private:
  ZString entityTag_{""};
  ZString urlText_;
};

}  // namespace Feldra
