#include "online/OLAPI.h"

#include <cstdio>

namespace zyn {

namespace {
OLAPI* g_online = nullptr;
}  // namespace

OLAPI* OLAPI::Get() { return g_online; }
void OLAPI::Set(OLAPI* layer) { g_online = layer; }

void OLAPI::TakeIdentity(const ProductIdentity& identity) {
  std::snprintf(title, sizeof title, "%s", identity.title);
  std::snprintf(projectCode, sizeof projectCode, "%s", identity.projectCode);
  std::snprintf(productId, sizeof productId, "%s", identity.productId);
  for (int i = 0; i < 3; ++i) identityWords[i] = identity.words[i];
}

OLAPI& OLAPIWin32::Create(const ProductIdentity& identity) {
  static OLAPIWin32 layer;
  if (g_online == nullptr) g_online = &layer;
  g_online->TakeIdentity(identity);
  return *g_online;
}

}  // namespace zyn
