#pragma once
// What the station tool reads from its command line: numbers, and addresses, which must
// be dotted IPv4 addresses inside 127.0.0.0/8 (the tool talks to the loopback only).

#include <cstdint>
#include <string>

namespace station {

/// True for a dotted address inside 127.0.0.0/8.
bool IsLoopbackAddress(const std::string& address);
/// The text as plain characters (what is not ASCII becomes '?').
std::string Narrow(const char16_t* text);
/// A whole decimal number; false (value unchanged) for anything else.
bool ParseNumber(const char* text, uint32_t& value);

}  // namespace station
