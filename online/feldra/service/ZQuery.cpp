/*
 * Fills in a query piece by piece: the last call with a non-null name decides its name and kind,
 * while options and parameters gather in their own maps.
 */
#include "online/feldra/service/ZQuery.h"

#include "online/feldra/odata/UriLiteral.h"
#include "online/feldra/odata/ZFilter.h"

namespace Feldra {

// Parameters from an earlier SetFunctionImport stay stored.
void ZQuery::SetEntitySet(const ZString& name) {
  if (name.IsNull()) return;
  name_ = name;
  kind_ = kEntitySet;
}

void ZQuery::SetFilter(const ZString& text) {
  if (text.IsNull()) return;
  options_.Set(kFilterOption, EscapeUriLiteral(text, true));
}

void ZQuery::SetFilter(const ZFilterCondition& filter) { SetFilter(filter.GetText()); }

void ZQuery::SetFunctionImport(const ZString& name, const TextMap& parameters) {
  if (name.IsNull()) return;
  name_ = name;
  kind_ = kFunctionImport;
  parameters.ForEach([&](const ZString& key, const ZString& value) { parameters_.Set(key, value); });
}

}  // namespace Feldra
