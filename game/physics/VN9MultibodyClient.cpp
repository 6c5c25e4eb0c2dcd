#include "game/physics/VN9MultibodyClient.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<VN9MultibodyClient> g_client;
}  // namespace

VN9MultibodyClient& GetMultibodyClient() { return g_client.Get(); }
void SetMultibodyClient(VN9MultibodyClient* client) { g_client.Set(client); }

}  // namespace zyn
