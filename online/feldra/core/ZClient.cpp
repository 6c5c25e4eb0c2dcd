#include "online/feldra/core/ZClient.h"

namespace Feldra {

ZString ZClient::MakeServiceUrl(const ZString& urlOrPath) const {
  if (urlOrPath.StartsWith("http")) return urlOrPath;
  ZString url(rootUrl_.CStr());
  if (!urlOrPath.StartsWith("/")) url.Append("/");
  url.Append(urlOrPath);
  return url;
}

ZDataService* ZClient::GetDataService(const ZString& urlOrPath, const ZDataServiceHandler& handler) {
  return GetServiceRegistry().GetDataService(MakeServiceUrl(urlOrPath), handler);
}

void ZClient::ReleaseDataService(ZDataService* service) { GetServiceRegistry().ReleaseDataService(service); }

ZDataService* ZClient::FindDataService(const ZString& url) { return GetServiceRegistry().FindDataService(url); }

}  // namespace Feldra
