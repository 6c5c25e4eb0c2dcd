#include "online/feldra/odata/ZMetadataElement.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {
namespace {

constexpr uint32_t kFullNameRoom = 64;

}  // namespace

bool ParsingFailed() { return ZErrorContext::Get().GetLastError().code == kResultParsingFailed; }

void MarkParsingFailed() { ZErrorContext::Get().SetLastError(kResultParsingFailed); }

void MarkOutOfMemory() { ZErrorContext::Get().SetLastError(kResultOutOfMemory); }

void ZMetadataElement::OnMember(const ZString&, const ZJsonValue&) {}

void ZMetadataElement::OnResolved() {}

void ZMetadataElement::ReadMembers(const ZJsonObject& object) {
  if (ParsingFailed()) return;
  bool stopped = false;
  object.ForEach([&](const ZString& name, const ZJsonValue* value) {
    if (stopped || !value) return;
    OnMember(name, *value);
    stopped = ParsingFailed();
  });
}

ZString ZMetadataElement::GetFullName() const {
  ZStringBuilder text(kFullNameRoom);
  if (namespace_.HasContent()) {
    text.AppendString(namespace_);
    text.AppendByte('.');
  }
  text.AppendString(name_);
  return text.ToString();
}

}  // namespace Feldra
