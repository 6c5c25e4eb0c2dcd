#pragma once
// The library's root object, one per start-up: the game's interface object and the way
// to the data services, by URL or by a path under the service root.
//
//   Feldra::ZDataService* service = Feldra::GetClient()->GetDataService("kolv", handler);

#include "online/feldra/core/IServiceRegistry.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZClient : public ZObject {
 public:
  explicit ZClient(const ZString& rootUrl) : rootUrl_(rootUrl) {}

  ZGameInterface& GetGameInterface() { return gameInterface_; }
  /// The data service of a URL; a text not starting with "http" is a path under the
  /// service root ("/" put between them unless it starts with one).
  ZDataService* GetDataService(const ZString& urlOrPath, const ZDataServiceHandler& handler);
  void ReleaseDataService(ZDataService* service);
  ZDataService* FindDataService(const ZString& url);
  /// The absolute URL GetDataService uses for the text.
  ZString MakeServiceUrl(const ZString& urlOrPath) const;

 private:
  ZString rootUrl_;
  ZGameInterface gameInterface_;
};

}  // namespace Feldra
