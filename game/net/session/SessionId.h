#pragma once
// A new session's id: a random (version 4) UUID in its text form,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex, y one of 8, 9, a and b.

#include <string>

namespace zyn {

/// Characters of the text form.
inline constexpr size_t kSessionIdLength = 36;

std::u16string NewSessionId();

}  // namespace zyn
