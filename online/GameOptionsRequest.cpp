/*
 * Sends the wanted set id as text and parses the returned entity over the request's default
 * options.
 */
#include "online/GameOptionsRequest.h"

#include <cstdio>

#include "online/feldra/service/ZQuery.h"

namespace zyn {
bool GameOptionsRequest::SetupCall(Feldra::ZQuery* query) {
  // Large enough for every 32-bit number: "-2147483648" takes 11 characters and the terminator.
  char version[16];
  std::snprintf(version, sizeof version, "%d", setId_);
  Feldra::ZQuery::TextMap parameters(kParameterBuckets);
  parameters.Set(kVersionParameter, version);
  query->SetFunctionImport(kOperationName, parameters);
  return true;
}

void GameOptionsRequest::OnCompleted() {
  if (GetResult() != zynOL::kResultSuccess) return;
  // The service answers an unknown set with a successful but empty reply; it becomes a not-found
  // result here, and the options keep their defaults.
  if (GetHttpStatus() == kHttpNoContent) {
    SetResult(zynOL::kResultNotFound);
    return;
  }
  options_.Parse(GetEntityResult());
}

RCObjectRef<GameOptionsRequest> RequestGameOptions(int32_t setId, OLRequestCallback* completion) {
  RCObjectRef<GameOptionsRequest> request(new GameOptionsRequest(setId, completion));
  OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation);
  return request;
}

}  // namespace zyn
