#pragma once
// What the game asks a data service for: an entity set with query options (such as
// "$filter"), or a function import (a service operation) with its parameters. The data
// service checks it against its metadata, builds the path and loads it.
//
//   Feldra::ZQuery query;
//   query.SetEntitySet("Players");
//   query.SetFilter(filter);                    // a ZFilterExpression, or a text
//   service->ExecuteQuery(query, listener);     // the listener hears on the game thread

#include <cstdint>

#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZFilterCondition;

class ZQuery : public ZObject {
 public:
  enum Kind : int32_t { kNone = 0, kEntitySet = 1, kFunctionImport = 2 };
  using TextMap = TMap<ZString, ZString>;
  static constexpr const char* kFilterOption = "$filter";

  /// Queries the entity set; a null name changes nothing.
  void SetEntitySet(const ZString& name);
  /// The "$filter" option, escaped for the URL with its quotes kept; a null text changes nothing.
  void SetFilter(const ZString& text);
  void SetFilter(const ZFilterCondition& filter);
  /// Calls the function import with the parameters (raw value texts), added to those set
  /// before; a null name changes nothing.
  void SetFunctionImport(const ZString& name, const TextMap& parameters);

  int32_t GetKind() const { return kind_; }
  const ZString& GetName() const { return name_; }
  /// Option name to value, already escaped; the caller may fill it directly.
  TextMap& GetOptions() { return options_; }
  const TextMap& GetOptions() const { return options_; }
  const TextMap& GetParameters() const { return parameters_; }

 private:
  static constexpr uint32_t kBuckets = 16;

  int32_t kind_ = kNone;
  ZString name_;
  TextMap options_{kBuckets};
  TextMap parameters_{kBuckets};
};

}  // namespace Feldra
