/*
 * Keeps even an invalid type after reporting it, and looks the settings record up at each call,
 * for the kit instance current then.
 */
#include "net/transport/streams/Stream.h"

#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/log/Log.h"

namespace Corvane {

Stream::Stream(uint32_t type) : type_(type) {
  if (type > kMaxValidStreamType && EventLog::GetInstance().Passes(kLogFatal)) {
    Trace(kLogFatal, "Invalid stream type provided to Stream::Stream, oStreamType=%u", type);
  }
}

StreamSettings& Stream::GetSettings() const { return StreamSettings::ForInstance(type_, GetCurrentKitInstance()); }

}  // namespace Corvane
