#pragma once
// What differs between the kit's products at start-up: the product's id, the extension
// declarations it links before the classes are built and the extensions it adds to the
// component groups.
//
//   Corvane::NetKitSpecifics specifics;
//   specifics.LinkExtensionDeclarations();          // before DDLDeclarations::InitAll
//   specifics.CreateExtensions(*core->GetSystemComponents());   // once the DOCore stands

#include <cstdint>

#include "net/kit/core/ProductInfo.h"
#include "net/kit/memory/RootObject.h"

namespace Corvane {

class SystemComponents;

class ProductSpecifics : public RootObject {
 public:
  virtual uint32_t GetProductID() const = 0;
  virtual void LinkExtensionDeclarations() {}
  /// Adds the product's extensions to the groups of the components; true when made.
  virtual bool CreateExtensions(SystemComponents& /*components*/) { return true; }
};

/// The network kit's: product 1 with the session-clock and global-discovery extensions.
class NetKitSpecifics final : public ProductSpecifics {
 public:
  uint32_t GetProductID() const override { return NetKitProductInfo::kProductId; }
  /// Links the session clock's declarations.
  void LinkExtensionDeclarations() override;
  /// Global discovery in the "DOCore" group, then the session clock in the "Session" group.
  bool CreateExtensions(SystemComponents& components) override;
};

}  // namespace Corvane
