#include "net/kit/settings/NamedParameter.h"

#include <string_view>

namespace Corvane {

namespace {

// Constant-initialised, so records of any file can link before dynamic initialisation.
NamedParameter* gFirstNamedParameter = nullptr;

}  // namespace

NamedParameter::NamedParameter(const char16_t* name, int32_t value) : name_(name), value_(value) {
  NamedParameter** link = &gFirstNamedParameter;
  while (*link != nullptr) link = &(*link)->next_;
  *link = this;
}

NamedParameter::~NamedParameter() {
  for (NamedParameter** link = &gFirstNamedParameter; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

const NamedParameter* FindNamedParameter(const char16_t* name) {
  // Compared in place, no copy of the name: messages look the encoding up per string field.
  const std::u16string_view wanted(name != nullptr ? name : u"");
  for (const NamedParameter* parameter = gFirstNamedParameter; parameter != nullptr; parameter = parameter->GetNext()) {
    const char16_t* own = parameter->GetName().GetText();
    if (std::u16string_view(own != nullptr ? own : u"") == wanted) return parameter;
  }
  return nullptr;
}

namespace {

// The kit's parameters.
NamedParameter gConnectionEncodingParameter(u"ConnectionEncoding", 1);
NamedParameter gCallRegisterExpiryParameter(u"CallRegisterCheckExpiredCalls", 100);
NamedParameter gCallContextRegisterExpiryParameter(u"CallContextRegisterCheckExpiredCalls", 100);
NamedParameter gBandwidthCountersParameter(u"EnableBandwidthCounters", 0);

}  // namespace

}  // namespace Corvane
