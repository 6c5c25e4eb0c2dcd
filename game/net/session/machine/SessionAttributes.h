#pragma once
// The host's session attributes in the kit's discovery description, which LAN searches read
// back (NetSessionParams::ReadLanDescription): each a wide decimal text but the host's name.

namespace zyn {

class NetSessionParams;

/// "MapID", "GameMode", the three teams' filled public slots, "SessionHostState", "BuildId",
/// "MountedBuildFlags", "Flags" and "SessionUserName"; nothing without the kit's discovery.
void WriteSessionAttributes(const NetSessionParams& params);

}  // namespace zyn
