/*
 * Keeps an end point findable through its stream: each id setter withdraws the old id from the
 * stream's index and enters the new one, with 0 standing for no id. The destructor uses the same
 * setters to leave the index.
 */
#include "net/transport/prudp/EndPoint.h"

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/text/StringStream.h"
#include "net/transport/prudp/PRUDPStream.h"

namespace Corvane {

namespace {

// Ids set on an end point that has no stream are reported at this level.
constexpr uint32_t kNoStreamLogLevel = kLogError;

}  // namespace

const char* GetFaultReasonName(uint32_t reason) {
  switch (reason) {
    case NET_FAULT_CONNRESET: return "NET_FAULT_CONNRESET";
    case NET_FAULT_TIMEOUT: return "NET_FAULT_TIMEOUT";
    case NET_FAULT_UNREACHABLE: return "NET_FAULT_UNREACHABLE";
    case NET_FAULT_UNKNOWN: return "NET_FAULT_UNKNOWN";
    case NET_FAULT_SIMULATED: return "NET_FAULT_SIMULATED";
    default: return "NET_FAULT_????";
  }
}

EndPoint::EndPoint(PRUDPStream* stream, const StationURL& url) : stream_(stream), url_(url) {}

EndPoint::~EndPoint() {
  SetConnectionID(0);
  SetPrincipalID(0);
}

void EndPoint::Trace(uint32_t flags) const {
  TraceLog& log = TraceLog::GetInstance();
  if (!log.IsEnabled(flags)) return;
  StringStream line;
  line.Append("EndPoint ").Append(url_.GetURL()).Append(" references ").Append(refCount_);
  // Only the two ids are printed in hexadecimal; the reference count before them is decimal.
  line.SetHex();
  line.Append(" connection ").Append(connectionId_).Append(" principal ").Append(principalId_);
  line.ClearHex();
  DescribeState(line);
  log.PrintText(0, line.GetText());
}

Result EndPoint::SetEventHandler(EndPointEventHandler* handler) {
  // Once set, a handler can be neither replaced nor cleared, not even by passing null.
  if (handler_ != nullptr) return Result(kHandlerAlreadySet);
  handler_ = handler;
  return Result(kOutcomeSuccess);
}

void EndPoint::SetConnectionID(uint32_t id) {
  if (stream_ != nullptr) {
    // Going from 5 to 7 unregisters 5, then registers 7; going to 0 only unregisters.
    if (connectionId_ != 0) stream_->UnregisterConnectionID(connectionId_, this);
    if (id != 0) stream_->RegisterConnectionID(id, this);
  } else if (EventLog::GetInstance().Passes(kNoStreamLogLevel)) {
    // The qualifier is needed because plain Trace would name the member function here.
    Corvane::Trace(kNoStreamLogLevel, "EndPoint::SetConnectionID: m_pStream is NULL, connection ID=%u", id);
  }
  // The id is stored even without a stream; it can then be read back but is not indexed.
  connectionId_ = id;
}

void EndPoint::SetPrincipalID(uint32_t id) {
  if (stream_ != nullptr) {
    if (principalId_ != 0) stream_->UnregisterPrincipalID(principalId_, this);
    if (id != 0) stream_->RegisterPrincipalID(id, this);
  } else if (EventLog::GetInstance().Passes(kNoStreamLogLevel)) {
    Corvane::Trace(kNoStreamLogLevel, "EndPoint::SetPrincipalID: m_pStream is NULL, principal ID=%u", id);
  }
  principalId_ = id;
}

}  // namespace Corvane
