#pragma once
// The session's public description as store lobby data: the keys the host writes, and a
// found lobby read back as session parameters.
//
//   zyn::WriteLobbyData(writer, params, personaName, skillScore);
//   zyn::NetSessionParams found = zyn::SearchResultOf(reader, lobbyId);

#include <cstdint>
#include <functional>
#include <string>

#include "game/net/session/NetSessionParams.h"
#include "game/net/session/pc/LobbyKeys.h"

namespace zyn {

/// Writes one lobby data key.
using LobbyDataWriter = std::function<void(const char* key, const std::string& value)>;

/// The host's lobby data in its order: host name, mode, type, build, host state, flags,
/// mounted mask, and for a ranked session the skill score.
void WriteLobbyData(const LobbyDataWriter& writer, const NetSessionParams& params, const char* hostName,
                    int32_t skillScore);

/// A found lobby as session parameters (missing keys read as 0).
NetSessionParams SearchResultOf(const LobbyDataReader& reader, uint64_t lobbyId);

}  // namespace zyn
