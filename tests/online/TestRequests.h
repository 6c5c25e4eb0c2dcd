#pragma once
// Requests for the online layer's tests: a create on "Players" and a service-operation
// call, each told what to answer for its set-up.

#include <string>

#include "online/OLRequest.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/service/ZQuery.h"

namespace online_test {

/// The service's answer to the create.
inline constexpr const char* kCreatedPlayer = R"json({"d":{"__metadata":{"uri":"Players('p1')"},"s_PlayerID":"p1"}})json";

class PlayerCreate final : public zyn::OLRequest {
 public:
  explicit PlayerCreate(zyn::OLRequestCallback* completion, bool fills = true)
      : OLRequest(1, completion), fills_(fills) {}
  const char* GetEntitySetName() const override { return "Players"; }
  bool FillNewEntity(Feldra::ZEntity* entity) override {
    if (!fills_) return false;
    Feldra::ZProperty* id = entity->FindProperty("s_PlayerID");
    return id != nullptr && id->SetString("p1");
  }

 private:
  bool fills_;
};

/// "GetOptionsSet" (a complex value) with its set's name; OnCompleted notes what it read.
class OptionsCall final : public zyn::OLRequest {
 public:
  explicit OptionsCall(zyn::OLRequestCallback* completion, bool setsUp = true)
      : OLRequest(2, completion), setsUp_(setsUp) {}
  const char* GetServiceOperationName() const override { return "GetOptionsSet"; }
  bool SetupCall(Feldra::ZQuery* query) override {
    if (!setsUp_) return false;
    Feldra::ZQuery::TextMap parameters;
    parameters.Set("s_Set", "default");
    query->SetFunctionImport("GetOptionsSet", parameters);
    return true;
  }
  void OnCompleted() override {
    ++completions;
    hadValueResult = GetValueResult() != nullptr;
    char text[16] = {};
    if (FindValueText(FindResultValue(), "i32_Volume", text, sizeof text)) volume = text;
  }
  int completions = 0;
  bool hadValueResult = false;
  std::string volume;

 private:
  bool setsUp_;
};

}  // namespace online_test
