#pragma once
// The four kinds of cached object, each decoding its answer into one class of data object:
// the metadata document, a feed of entries, one entry and a service-operation result.

#include "online/feldra/service/ZCachedObject.h"

namespace Feldra {

class ZCachedMetadata final : public ZCachedObject {
 public:
  using ZCachedObject::ZCachedObject;

 protected:
  ZDataObject* CreateObject(IInputStream& body) override;
};

class ZCachedFeed final : public ZCachedObject {
 public:
  using ZCachedObject::ZCachedObject;

 protected:
  ZDataObject* CreateObject(IInputStream& body) override;
};

/// The entry's type is looked up for the URL in the metadata of its service; without one
/// the entry stays not valid and the body is not read.
class ZCachedEntry final : public ZCachedObject {
 public:
  using ZCachedObject::ZCachedObject;

 protected:
  ZDataObject* CreateObject(IInputStream& body) override;
};

class ZCachedOperationResult final : public ZCachedObject {
 public:
  using ZCachedObject::ZCachedObject;

 protected:
  ZDataObject* CreateObject(IInputStream& body) override;
};

}  // namespace Feldra
