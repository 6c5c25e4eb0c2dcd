#pragma once
// An empty instance array and empty instance component tables for one test's lifetime,
// with a helper that makes a live instance the way birth leaves it (unique id filed,
// object component with the given handlers).
//
//   ::test::InstanceWorld world;
//   zyn::Instance& door = world.Add(100, &RecordMessage);

#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"

namespace test {

class InstanceWorld {
 public:
  InstanceWorld() : savedRandom_(zyn::GlobalRandom()) {
    zyn::InitInstanceArray();  // draws the first id from the shared stream: put back below
    zyn::ConstructInstanceComponentTables();
  }
  ~InstanceWorld() {
    zyn::ConstructInstanceComponentTables();
    zyn::DrawableTable().RemoveAll();  // keyed by handle: the next world's instances reuse them
    zyn::FreeAllInstances();
    zyn::GlobalRandom() = savedRandom_;
  }
  InstanceWorld(const InstanceWorld&) = delete;
  InstanceWorld& operator=(const InstanceWorld&) = delete;

  /// A live instance with `uniqueId` filed and an object component holding the handlers.
  zyn::Instance& Add(uint32_t uniqueId, zyn::ObjectFamilyHandlers::MessageHandler message = nullptr,
                     zyn::ObjectFamilyHandlers::QueryHandler query = nullptr) {
    zyn::Instance* instance = zyn::AllocateInstance();
    instance->uniqueId = uniqueId;
    zyn::InsertUniqueId(*instance);
    zyn::ObjectComponent* object = zyn::CreateObjectComponent(*instance);
    object->handlers.message = message;
    object->handlers.query = query;
    return *instance;
  }

 private:
  zyn::Random savedRandom_;
};

}  // namespace test
