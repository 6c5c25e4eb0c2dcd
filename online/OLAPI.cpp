#include "online/OLAPI.h"

#include <cstdio>

namespace zyn {
namespace {

constexpr uint32_t kIdentityTextSize = 64;

class LeastOLAPI final : public OLAPI {
 public:
  void TakeIdentity(const ProductIdentity& identity) override {
    std::snprintf(title_, sizeof title_, "%s", identity.title);
    std::snprintf(projectCode_, sizeof projectCode_, "%s", identity.projectCode);
    std::snprintf(productId_, sizeof productId_, "%s", identity.productId);
    for (int i = 0; i < 3; ++i) identityWords_[i] = identity.words[i];
  }
  void Start() override { started_ = true; }
  void* GetMetricsSession() const override { return nullptr; }

 private:
  char title_[kIdentityTextSize] = {};
  char projectCode_[kIdentityTextSize] = {};
  char productId_[kIdentityTextSize] = {};
  uint32_t identityWords_[3] = {};
  bool started_ = false;
};

}  // namespace

ServiceSlot<OLAPI>& OLAPISlot() {
  static LeastOLAPI least;
  static ServiceSlot<OLAPI> slot(least);
  return slot;
}

OLAPI& GetOLAPI() { return OLAPISlot().Get(); }

OLAPI& OLAPIWin32::Create(const ProductIdentity& identity) {
  OLAPI& online = GetOLAPI();
  online.TakeIdentity(identity);
  return online;
}

}  // namespace zyn
