/*
 * Logs a sample cut short and answers false, which ReadDataSet passes on as its own result.
 */
#include "game/net/extrapolation/LegacyUpdateProtocol.h"

#include <string>

#include "net/kit/log/Log.h"

namespace Corvane::LegacySample {

bool RefuseCut(const char16_t* typeName) {
  const std::u16string name(typeName);
  // Each UTF-16 unit is cut to one char, which keeps ASCII names intact.
  const std::string narrow(name.begin(), name.end());
  Corvane::Trace(kLogWarning, "A sample of %s ends before its fields: ignored", narrow.c_str());
  return false;
}

}  // namespace Corvane::LegacySample
