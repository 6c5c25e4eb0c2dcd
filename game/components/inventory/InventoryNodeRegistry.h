#pragma once
// The registrations of the action-graph inventory nodes and of the item grants
// (InventoryGrants.h) that wait for a resource to resolve or watch an object: one global list,
// in order of arrival. The resource loader's resolve callback marks the registrations of the
// resolved resource; an object going away is forgotten by every registration that watches it.
//
//   zyn::InventoryNodeRegistration waiting{.resourceId = id, .watchedObject = node};
//   zyn::InventoryNodeRegistry::Add(waiting);
//   zyn::ResolveRequest request{.path = path, .callback = &zyn::InventoryNodeRegistry::OnResolve,
//                               .user1 = id};
//   ... waiting.state == zyn::kInventoryNodeResolved once the file has loaded ...
//   zyn::InventoryNodeRegistry::Remove(waiting);
//
// Main thread only (the loader calls back from the file system's update).

#include <cstdint>

namespace zyn {

class ResolveObject;

/// The state a registration takes when its resource has resolved.
inline constexpr uint32_t kInventoryNodeResolved = 2;
/// Kinds of registrations: a node's own wait, an item grant (InventoryGrants.h).
inline constexpr uint8_t kInventoryNodeWait = 0;
inline constexpr uint8_t kInventoryNodeGrant = 1;

/// One registration; its owner keeps it alive while it is listed.
struct InventoryNodeRegistration {
  uint32_t resourceId = 0;
  const void* watchedObject = nullptr;
  uint32_t state = 0;
  uint8_t kind = kInventoryNodeWait;
  InventoryNodeRegistration* next = nullptr;  ///< list links, kept by the registry
  InventoryNodeRegistration* previous = nullptr;
};

class InventoryNodeRegistry {
 public:
  /// Lists the registration at the end (once; listing it again does nothing).
  static void Add(InventoryNodeRegistration& registration);
  /// Takes the registration out of the list (nothing when it is not listed).
  static void Remove(InventoryNodeRegistration& registration);
  /// The resolve callback: the default resolve, then every registration whose resource id is
  /// the request's first user word takes kInventoryNodeResolved.
  static void OnResolve(void* primaryData, uintptr_t user1, uintptr_t user2, ResolveObject* object);
  /// Clears the watched object of every registration that watches `object`.
  static void ForgetObject(const void* object);
  /// Registrations listed.
  static uint32_t Count();
  /// The first registration in list order (order of arrival), or null.
  static InventoryNodeRegistration* First();
};

}  // namespace zyn
