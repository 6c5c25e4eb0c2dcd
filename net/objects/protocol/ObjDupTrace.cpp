// The trace texts of object-duplication messages, as the processing job logs them when
// message tracing is on: the message is parsed without acting on it.

#include <cstdio>
#include <string>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"

namespace Corvane {

namespace {

// Size of the buffer for one line, terminator included: snprintf cuts text past 255 characters, so
// a long class name cannot overrun it.
constexpr size_t kLineBytes = 256;

/// Class and dataset names are ASCII; anything else shows as '?'.
std::string Narrow(const char16_t* text) {
  std::string narrow;
  // Works per UTF-16 unit: u"Zoë" gives "Zo?", and a surrogate pair gives two question marks. A
  // null text gives an empty string.
  for (; text != nullptr && *text != 0; ++text) narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return narrow;
}

// Returns by value, so c_str() on the result lives until the end of the full expression, which
// covers the Format call it is passed to.
std::string ClassOf(DOHandle handle) { return Narrow(DOClass::GetClassName(handle)); }

// The arguments go through C varargs, so each must be a plain value or pointer matching its
// conversion; a std::string has to be passed as c_str().
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char line[kLineBytes];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

// Takes the length from the start of the underlying buffer rather than from the stream's position,
// so it can be used after the type byte was read.
uint32_t BodyLength(ByteStream& message) {
  uint32_t length = 0;
  message.GetBuffer()->Read(&length, sizeof length, 0);
  return length;
}

std::string DescribeJoinRequest(ByteStream& in) {
  AuthenticationInfo authentication;
  // Without readable authentication data there are no numbers to show, so only the message name is
  // traced.
  if (!authentication.Read(in, false)) return "JOIN_REQUEST message. ";
  // The first three numbers are this build's own version constants, not values from the message;
  // the last three come from the info just read.
  return Format("JOIN_REQUEST message. Authentication info: %d,%d,%d,%d,%d,%d", AuthenticationInfo::kVersionMajor,
                AuthenticationInfo::kVersionMinor, AuthenticationInfo::kVersionThird,
                static_cast<int>(authentication.GetProductA()), static_cast<int>(authentication.GetProductB()),
                static_cast<int>(authentication.GetTagSum()));
}

}  // namespace

std::string DescribeMessage(ByteStream& message) {
  message.Seek(kMessageTypeOffset);
  uint8_t type = kMessageIgnored;
  message.ExtractValue(type);
  switch (type) {
    case kMessageJoinRequest:
      return DescribeJoinRequest(message);
    case kMessageJoinResponse: {
      uint8_t response = 0;
      message.ExtractValue(response);
      return Format("JOIN_RESPONSE message. Response is %d", response);
    }
    case kMessageUpdate: {
      UpdateHeader f;
      ReadUpdate(message, f);
      // Handles print in hexadecimal, indexes and ids in decimal: object value 26 shows as 1a,
      // dataset 26 as 26.
      return Format("UPDATE message for object %x (%s), dataset %d (%s)", f.object.GetValue(), ClassOf(f.object).c_str(),
                    f.datasetIndex, Narrow(DOClass::GetDataSetName(f.object, f.datasetIndex)).c_str());
    }
    case kMessageDelete: {
      DOHandle object;
      ReadDelete(message, object);
      return Format("DELETE message for object %s %x", ClassOf(object).c_str(), object.GetValue());
    }
    case kMessageAction: {
      ActionHeader f;
      ReadAction(message, f);
      return Format("ACTION message for object %s %x. MethodID: %d", ClassOf(f.object).c_str(), f.object.GetValue(),
                    f.methodId);
    }
    case kMessageCallOutcome: {
      CallOutcomeFields f;
      ReadCallOutcome(message, f);
      return Format("CALL_OUTCOME message for call %d. Outcome is %s", f.callId, GetOutcomeName(f.outcome));
    }
    case kMessageRMCCall: {
      RMCCallHeader f;
      ReadRMCCall(message, f);
      return Format("RMC_CALL message RMC_ID: %d, Flags: %d, Source: %x, TargetObject: %x, MethodID: %d", f.callId,
                    static_cast<int>(f.flags), f.source.GetValue(), f.target.GetValue(), f.methodId);
    }
    case kMessageRMCResponse: {
      uint16_t callId = 0;
      ReadRMCResponse(message, callId);
      return Format("RMC_RESPONSE message RMC_ID: %d", callId);
    }
    case kMessageFetch: {
      FetchFields f;
      ReadFetch(message, f);
      return Format("FETCH message for object %s %x, SourceStation: %x", ClassOf(f.object).c_str(), f.object.GetValue(),
                    f.station.GetValue());
    }
    case kMessageBundle:
      // Only the length field is shown; the messages inside the bundle are not described.
      return Format("MESSAGE_BUNDLE message. Size: %d", static_cast<int>(BodyLength(message)));
    case kMessageDOProtocol:
      return "DOPROTOCOL message";
    case kMessageParticipantsRequest:
      return "GET_PARTICIPANTS_REQUEST message.";
    case kMessageParticipantsResponse:
      return "GET_PARTICIPANTS_RESPONSE message.";
    case kMessageEndOfStream: {
      DOHandle station;
      ReadEndOfStream(message, station);
      return Format("EOS message for station %x", station.GetValue());
    }
    default:
      // The uint8_t is promoted to int in the varargs call, so %d prints its number.
      return Format("Unknown message type %d", type);
  }
}

}  // namespace Corvane
