#pragma once
// The service operation "GetOptionsSet": fetches an options set (the default one for -1)
// into the request's own GameOptions, which start as the defaults.
//
//   zyn::RCObjectRef<zyn::GameOptionsRequest> request = zyn::RequestGameOptions(-1, &onOptions);
//   ... onOptions(result, request): request->GetOptions()   (result 9: the service has no such set)

#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "online/GameOptions.h"
#include "online/OLRequest.h"

namespace zyn {

class GameOptionsRequest final : public OLRequest {
 public:
  static constexpr int32_t kRequestKind = 6;
  static constexpr int32_t kDefaultSet = -1;
  static constexpr const char* kOperationName = "GetOptionsSet";
  static constexpr const char* kVersionParameter = "version";

  GameOptionsRequest(int32_t setId, OLRequestCallback* completion)
      : OLRequest(kRequestKind, completion), setId_(setId) {}

  const char* GetServiceOperationName() const override { return kOperationName; }
  bool SetupCall(Feldra::ZQuery* query) override;
  void OnCompleted() override;

  int32_t GetSetId() const { return setId_; }
  const GameOptions& GetOptions() const { return options_; }

 private:
  GameOptions options_;
  int32_t setId_;
};

/// Makes and submits a request for the set (-1: the default set).
RCObjectRef<GameOptionsRequest> RequestGameOptions(int32_t setId, OLRequestCallback* completion);

}  // namespace zyn
