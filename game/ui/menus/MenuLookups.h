#pragma once
// The small lookups the screens' panel setters share.
//
//   const char* survivors = zyn::GetTeamName(4);   // "Unknown Team" without such a team

#include <cstdint>

namespace zyn {

/// The name shown for an unknown team.
inline constexpr const char* kUnknownTeamName = "Unknown Team";

/// The localised name of the team of that key in the global UI information's team table (its
/// raw name when it has no text); kUnknownTeamName when the data is not loaded or has no such
/// team.
const char* GetTeamName(int32_t key);

}  // namespace zyn
