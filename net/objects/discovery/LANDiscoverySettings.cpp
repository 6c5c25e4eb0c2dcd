/*
 * Holds the process's single, mutable settings object, built on the first call.
 */
#include "net/objects/discovery/LANDiscoverySettings.h"

namespace Corvane {

LANDiscoverySettings& GetLANDiscoverySettings() {
  static LANDiscoverySettings settings;
  return settings;
}

}  // namespace Corvane
