#pragma once
// Descriptions of the kit's products, in one process-wide list ordered by product id. The
// kit's own product (id 1, "Corvane NetKit") is a static entry; the session description
// takes its version and build from the first entry.
//
//   const Corvane::ProductInfo* info = Corvane::ProductInfo::FindOrFirst(1);
//   info->GetProductCode();   // "NETKIT"

#include <cstdint>
#include <string>

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class ProductInfo : public RootObject {
 public:
  /// Characters kept of a product's name.
  static constexpr size_t kNameLimit = 128;

  /// Enters the list before the first entry with a greater id; the three values have no
  /// reader here.
  ProductInfo(uint32_t productId, const char16_t* name, int32_t first, int32_t second, int32_t third);
  /// Leaves the list.
  ~ProductInfo() override;
  ProductInfo(const ProductInfo&) = delete;
  ProductInfo& operator=(const ProductInfo&) = delete;

  virtual const char16_t* GetProductCode() const = 0;
  uint32_t GetProductID() const { return productId_; }
  const std::u16string& GetProductName() const { return name_; }

  /// The entry with the id, or null.
  static const ProductInfo* Find(uint32_t productId);
  /// The head of the list (the lowest id), or null.
  static const ProductInfo* First();
  /// The entry with the id, else the head.
  static const ProductInfo* FindOrFirst(uint32_t productId);
  /// The next entry in id order, or null.
  const ProductInfo* Next() const { return next_; }

 private:
  uint32_t productId_;
  std::u16string name_;
  [[maybe_unused]] int32_t values_[3];  // kept as given; nothing in this program reads them
  ProductInfo* next_ = nullptr;
};

/// The kit's own product: version 19.0, build 2267.2004.
class NetKitProductInfo final : public ProductInfo {
 public:
  static constexpr uint32_t kProductId = 1;
  static constexpr uint16_t kVersionMajor = 19;
  static constexpr uint16_t kVersionMinor = 0;
  static constexpr uint16_t kBuildMajor = 2267;
  static constexpr uint16_t kBuildMinor = 2004;
  /// Characters kept of the short description.
  static constexpr size_t kShortDescriptionLimit = 256;

  NetKitProductInfo();
  const char16_t* GetProductCode() const override { return u"NETKIT"; }
  /// Major in the high half, minor in the low one (0x00130000).
  static constexpr uint32_t kVersion = uint32_t{kVersionMajor} << 16 | kVersionMinor;
  /// 0x08DB07D4.
  static constexpr uint32_t kBuild = uint32_t{kBuildMajor} << 16 | kBuildMinor;
  uint32_t GetVersion() const { return kVersion; }
  uint32_t GetBuild() const { return kBuild; }
  const char* GetVersionText() const { return "Version 2011.3"; }
  /// "Version 2011.3 (Build 2267.2004)".
  const std::string& GetShortDescription() const { return shortDescription_; }
  /// "Version 2011.3 (Build 2267.2004, Unicode, Release)".
  const std::string& GetLongDescription() const { return longDescription_; }

  /// The process's entry.
  static const NetKitProductInfo& Get();

 private:
  std::string shortDescription_;
  std::string longDescription_;
};

}  // namespace Corvane
