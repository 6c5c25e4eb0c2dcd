#include "online/feldra/net/NetLayer.h"

#include <curl/curl.h>

#include <cstdlib>

#include "online/feldra/net/ProxySettings.h"
#include "online/feldra/net/TlsRoots.h"

namespace Feldra {
namespace {

const char* ReadEnvironment(const char* name) { return std::getenv(name); }

}  // namespace

bool NetStartup() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
  ReadProxySettings(&ReadEnvironment);
  return true;
}

void NetShutdown() {
  ClearProxySettings();
  ClearRootCertificates();
  curl_global_cleanup();
}

}  // namespace Feldra
