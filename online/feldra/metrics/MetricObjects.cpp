/*
 * Fills JSON objects member by member and prints them into a text builder.
 */
#include "online/feldra/metrics/MetricObjects.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/odata/JsonTextWriter.h"

namespace Feldra {

bool SetMember(ZJsonObject& object, const ZString& name, const ZString& text, bool quoted) {
  // The value is made before the object is touched, so a failed allocation leaves the object
  // unchanged.
  auto* value = New<ZJsonValue>(text, quoted);
  if (!value) return false;
  object.Set(name, value);
  return true;
}

bool PrintObject(ZStringBuilder& text, const ZJsonObject& object) {
  if (WriteJsonText(&text, object)) return true;
  ZErrorContext::Get().SetLastError(kResultSerializationFailed);
  return false;
}

}  // namespace Feldra
