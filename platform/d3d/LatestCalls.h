#pragma once
// The call logs of the recording devices: a long run keeps its latest calls only, so a log
// never outgrows the heap; when a log is full its older half goes.
//
//   AppendKeepingLatest(calls_, record, kLoggedCalls9);

#include <cstddef>
#include <vector>

namespace platform::d3d {

/// Appends `call` to `log`, first dropping the older half of a log that holds `most` calls.
template <typename Call>
void AppendKeepingLatest(std::vector<Call>& log, const Call& call, size_t most) {
  if (log.size() >= most) log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(most / 2));
  log.push_back(call);
}

}  // namespace platform::d3d
