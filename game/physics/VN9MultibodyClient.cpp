#include "game/physics/VN9MultibodyClient.h"

namespace zyn {

namespace {
VN9MultibodyClient g_leastClient;
VN9MultibodyClient* g_client = &g_leastClient;
}  // namespace

VN9MultibodyClient& GetMultibodyClient() { return *g_client; }
void SetMultibodyClient(VN9MultibodyClient* client) { g_client = client != nullptr ? client : &g_leastClient; }

}  // namespace zyn
