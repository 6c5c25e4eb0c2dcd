#include "online/feldra/core/EResult.h"

namespace Feldra {
namespace {

// Indexed by code; the codes without a name (16 and 22) read "Undefined".
constexpr const char* kNames[] = {
    "Ok",           "Unknown",         "Null Ptr",       "Out of Memory",   "Invalid operation",
    "Operation failed", "Serialization failed", "Parsing failed", "Timeout",  "Connection failed",
    "Connection lost",  "Send failed",  "Receive failed", "Open failed",     "Read failed",
    "Write failed",     "Undefined",    "Access denied",  "Operation denied", "Out of Bounds",
    "EOF",              "Aborted",      "Undefined",      "Invalid Input",   "Not initialized",
};

}  // namespace

const char* GetResultName(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return "Undefined";
  return kNames[code];
}

}  // namespace Feldra
