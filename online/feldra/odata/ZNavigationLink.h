#pragma once
// One deferred navigation member of an entry ("Friends": {"__deferred": {"uri": ...}}):
// the metadata's navigation property and the link's URL relative to the service root.
//
//   for (const Feldra::ZNavigationLink* link : entity.GetNavigationLinks())
//     service.MakeServiceUrl(link->GetRelativeUrl());

#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZMetadataNavigationProperty;

class ZNavigationLink : public ZDataObject {
 public:
  ZNavigationLink(const ZMetadataNavigationProperty* navigationProperty, const ZString& memberName,
                  const ZString& relativeUrl, const ZString& serviceRoot)
      : ZDataObject(serviceRoot), memberName_(memberName), relativeUrl_(relativeUrl),
        navigationProperty_(navigationProperty) {}

  const ZString& GetMemberName() const { return memberName_; }
  const ZString& GetRelativeUrl() const { return relativeUrl_; }
  const ZMetadataNavigationProperty* GetNavigationProperty() const { return navigationProperty_; }

 private:
  ZString memberName_;
  ZString relativeUrl_;
  const ZMetadataNavigationProperty* navigationProperty_;
};

}  // namespace Feldra
