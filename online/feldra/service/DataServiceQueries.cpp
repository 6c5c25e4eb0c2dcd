// The data service's queries: an entity set with its options or a function import with its
// parameters becomes a path under the root, loaded through the cache for a one-shot path
// listener.

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/odata/UriLiteral.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/service/ZDataService.h"
#include "online/feldra/service/ZQuery.h"

namespace Feldra {
namespace {

constexpr uint32_t kPathRoom = 256;
constexpr int32_t kQueryNotFoundStatus = 404;
constexpr const char* kQueryContentType = "application/json";
constexpr const char* kGetMethod = "GET";

/// The entity set's name followed by its options: "?a=b&c=d" in the options' map order.
ZString EntitySetPath(const ZQuery& query) {
  ZStringBuilder path(kPathRoom);
  path.AppendText(query.GetName());
  bool first = true;
  query.GetOptions().ForEach([&](const ZString& name, const ZString& value) {
    path.AppendByte(first ? '?' : '&');
    path.AppendText(name);
    path.AppendByte('=');
    path.AppendText(value);
    first = false;
  });
  return path.ToString();
}

/// The function import's name followed by its arguments in the parameters' map order. The
/// first parameter must be one of the import's; a later one it does not have is left out.
/// False when the first is not the import's.
bool FunctionImportPath(const ZQuery& query, const ZMetadataFunctionImport& import, ZString& pathOut) {
  ZStringBuilder path(kPathRoom);
  path.AppendText(query.GetName());
  bool first = true;
  bool known = true;
  query.GetParameters().ForEach([&](const ZString& name, const ZString& value) {
    if (!known) return;
    const ZFunctionParameter* parameter = import.FindParameter(name);
    if (!parameter) {
      known = !first;
      return;
    }
    path.AppendByte(first ? '?' : '&');
    path.AppendText(parameter->FormatArgument(EscapeUriLiteral(value, false)));
    first = false;
  });
  if (!known) return false;
  pathOut = path.ToString();
  return true;
}

/// The import's HTTP method; a service that names none is called with GET, so the request
/// never goes out without a method.
ZString MethodOf(const ZMetadataFunctionImport& import) {
  return import.GetHttpMethod().HasContent() ? import.GetHttpMethod() : ZString(kGetMethod);
}

}  // namespace

bool ZDataService::ExecuteQuery(const ZQuery& query, const ZPathListener& listener) {
  const ZServiceMetadata* metadata = metadata_.load();
  if (!metadata) return FailQuery(listener);
  if (query.GetKind() == ZQuery::kEntitySet) {
    if (!metadata->FindEntitySet(query.GetName())) return FailQuery(listener);
    return LoadFeedAt(EntitySetPath(query), listener, kGetMethod);
  }
  if (query.GetKind() != ZQuery::kFunctionImport) return FailQuery(listener);
  const ZMetadataFunctionImport* import = metadata->FindFunctionImport(query.GetName());
  ZString path;
  if (!import || !FunctionImportPath(query, *import, path)) return FailQuery(listener);
  const ZString method = MethodOf(*import);
  switch (import->GetReturnKind()) {
    case ZMetadataFunctionImport::kEntityCollection:
      return LoadFeedAt(path, listener, method);
    case ZMetadataFunctionImport::kEntity:
      return LoadEntryAt(path, listener, method);
    default:
      return LoadServiceOperationResultAt(path, listener, method);
  }
}

bool ZDataService::FailQuery(const ZPathListener& listener) {
  ZRequestStatus failed;
  failed.httpStatus = kQueryNotFoundStatus;
  failed.serverError = 0;
  failed.result = kResultOpenFailed;
  failed.state = ZRequestStatus::kPending;
  listener(failed, this);
  return false;
}

bool ZDataService::LoadFeedAt(const ZString& path, const ZPathListener& listener, const ZString& method) {
  return LoadAt(&ZObjectCache::LoadFeed, path, listener, method);
}

bool ZDataService::LoadEntryAt(const ZString& path, const ZPathListener& listener, const ZString& method) {
  return LoadAt(&ZObjectCache::LoadEntry, path, listener, method);
}

bool ZDataService::LoadServiceOperationResultAt(const ZString& path, const ZPathListener& listener,
                                                const ZString& method) {
  return LoadAt(&ZObjectCache::LoadServiceOperationResult, path, listener, method);
}

bool ZDataService::LoadAt(CacheLoad load, const ZString& path, const ZPathListener& listener, const ZString& method) {
  ZString relative = path;
  const ZUrl url = MakeServiceUrl(relative);
  AddPathListener(RelativePath(url), listener);
  (cache_.*load)(url, ZCachedObjectListener::Of<&ZDataService::OnCachedObject>(this), kQueryContentType, method);
  return true;
}

void ZDataService::OnCachedObject(const ZRequestStatus& status) {
  if (IsClosing()) return;
  NotifyPathListeners(status);
}

}  // namespace Feldra
