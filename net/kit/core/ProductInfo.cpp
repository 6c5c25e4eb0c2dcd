#include "net/kit/core/ProductInfo.h"

#include <cstdio>


namespace Corvane {

namespace {

// Entries come and go at static initialisation and exit, one thread at a time.
ProductInfo*& ProductListHead() {
  static ProductInfo* head = nullptr;
  return head;
}

std::string DescribeKitVersion(const char* version, bool longForm, size_t limit) {
  char buffer[512];
  if (longForm) {
    std::snprintf(buffer, sizeof buffer, "%s (Build %d.%d, %s, %s)", version, NetKitProductInfo::kBuildMajor,
                  NetKitProductInfo::kBuildMinor, "Unicode", "Release");
  } else {
    std::snprintf(buffer, sizeof buffer, "%s (Build %d.%d)", version, NetKitProductInfo::kBuildMajor,
                  NetKitProductInfo::kBuildMinor);
  }
  std::string result(buffer);
  if (result.size() > limit) result.resize(limit);
  return result;
}

}  // namespace

ProductInfo::ProductInfo(uint32_t productId, const char16_t* name, int32_t first, int32_t second, int32_t third)
    : productId_(productId), name_(name), values_{first, second, third} {
  if (name_.size() > kNameLimit) name_.resize(kNameLimit);
  ProductInfo** link = &ProductListHead();
  while (*link != nullptr && (*link)->productId_ <= productId_) link = &(*link)->next_;
  next_ = *link;
  *link = this;
}

ProductInfo::~ProductInfo() {
  for (ProductInfo** link = &ProductListHead(); *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      return;
    }
  }
}

const ProductInfo* ProductInfo::Find(uint32_t productId) {
  for (const ProductInfo* info = ProductListHead(); info != nullptr; info = info->next_) {
    if (info->productId_ == productId) return info;
  }
  return nullptr;
}

const ProductInfo* ProductInfo::First() { return ProductListHead(); }

const ProductInfo* ProductInfo::FindOrFirst(uint32_t productId) {
  const ProductInfo* info = Find(productId);
  return info != nullptr ? info : First();
}

NetKitProductInfo::NetKitProductInfo()
    : ProductInfo(kProductId, u"Corvane NetKit", -1, 0, -1),
      shortDescription_(DescribeKitVersion(GetVersionText(), false, kShortDescriptionLimit)),
      longDescription_(DescribeKitVersion(GetVersionText(), true, std::string::npos)) {}

const NetKitProductInfo& NetKitProductInfo::Get() {
  static const NetKitProductInfo info;
  return info;
}

}  // namespace Corvane
