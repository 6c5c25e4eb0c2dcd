#pragma once
// "ProxyComponentArray": the proxy components, at most 100, found by their owner's handle;
// the frame's proxy pass runs each one's PreUpdate with the frame's step.
//
//   zyn::ProxyComponent* proxy = zyn::CreateProxyComponent(instance, definition);
//   zyn::RunFramePass(zyn::FrameArray::kProxy, zyn::ComponentPass::kUpdate, dt);
//   zyn::RemoveProxyComponent(instance);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/ProxyComponent.h"

namespace zyn {

inline constexpr uint32_t kProxyComponentCapacity = 100;

using ProxyComponentStore = SparseArray<ProxyComponent, kProxyComponentCapacity>;

/// The array.
ProxyComponentStore& ProxyComponentArray();
/// Names and empties the array.
void ConstructProxyComponentArray();
/// Adds the instance's proxy and creates it from the definition; null when full or it has one.
ProxyComponent* CreateProxyComponent(Instance& instance, const ProxyDef* definition);
/// The instance's proxy, or null.
ProxyComponent* FindProxyComponent(const Instance* instance);
/// Destroys the instance's proxy when it has one.
void RemoveProxyComponent(const Instance& instance);

}  // namespace zyn
