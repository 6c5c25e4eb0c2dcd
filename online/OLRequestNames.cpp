/*
 * Turns status numbers into fixed names for log lines. Request errors are searched by code, while
 * completion states and server errors index their tables directly.
 */
#include "online/OLRequestNames.h"

namespace zyn {
namespace {

// Returned for unknown numbers, so callers always get printable text and never null.
constexpr const char* kUndefinedName = "Undefined";

struct CodeName {
  int32_t code;
  const char* name;
};

// The codes have gaps, so each entry carries its own; 9, for example, has no entry and gives
// "Undefined".
constexpr CodeName kRequestErrorNames[] = {
    {0, "OK"},
    {1, "Request Send Failed"},
    {2, "Response Receive Failed"},
    {3, "Data Processing Failed"},
    {4, "Data Send Failed"},
    {5, "Data Receive Failed"},
    {6, "Socket Connection Failed"},
    {7, "Socket Connection Lost"},
    {8, "Connection Creation Failed"},
    {10, "Response Status Code"},
    {11, "Aborted"},
    {13, "Invalid"},
    {17, "Unknown"},
};

// Position is the state number: 4 gives "Finished".
constexpr const char* kCompletionStateNames[] = {"None",     "Unauthorized Error", "Resource Error",
                                                 "Server Error", "Finished",      "Aborted"};
constexpr const char* kServerErrorNames[] = {"OK", "Invalid Ticket", "Expired Ticket", "Bad Environment"};

template <typename Table>
const char* NameAt(const Table& table, int32_t index) {
  // The count comes from the table's type, so a longer table needs no change here.
  constexpr int32_t kCount = static_cast<int32_t>(sizeof(Table) / sizeof(table[0]));
  return index >= 0 && index < kCount ? table[index] : kUndefinedName;
}

}  // namespace

const char* RequestErrorName(int32_t requestError) {
  for (const CodeName& entry : kRequestErrorNames) {
    if (entry.code == requestError) return entry.name;
  }
  return kUndefinedName;
}

const char* CompletionStateName(int32_t state) { return NameAt(kCompletionStateNames, state); }
const char* ServerErrorName(int32_t serverError) { return NameAt(kServerErrorNames, serverError); }

}  // namespace zyn
