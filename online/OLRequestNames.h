#pragma once
// The names the online layer's log lines give a response's codes: its request error, its
// completion state and the services' own error; "Undefined" for any other value.

#include <cstdint>

namespace zyn {

const char* RequestErrorName(int32_t requestError);
const char* CompletionStateName(int32_t state);
const char* ServerErrorName(int32_t serverError);

}  // namespace zyn
