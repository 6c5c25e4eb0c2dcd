#include "online/feldra/odata/ODataRead.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

void ReadObject(ZDataObject& target, const ZJsonObject& object) {
  if (ParsingFailed()) return;
  bool stopped = false;
  object.ForEach([&](const ZString& name, const ZJsonValue* value) {
    if (stopped || !value) return;
    target.ReadMember(name, *value);
    if (ParsingFailed()) {
      target.SetValid(false);
      stopped = true;
    }
  });
}

bool ReadAnswer(ZDataObject& target, const ZJsonDocument& document) {
  // The last error outlives the answer that set it: an earlier malformed answer must not
  // make this one unreadable.
  if (ParsingFailed()) ZErrorContext::Get().SetLastError(kResultOk);
  target.SetValid(document.ok && target.CanRead());
  if (target.IsValid()) ReadObject(target, document);
  return target.IsValid();
}

}  // namespace Feldra
