#pragma once
// Who receives which duplicated object: every station of a session holds the station
// object of every other participating station, and every object of the session's space
// goes from its master to every connected station, when it is published and when a
// station joins. One operation callback watches the operations run on duplicated objects
// and adds stations to duplication sets; nothing else decides who holds an ordinary object.
//
//   Corvane::GlobalDiscoveryExtension::Create(*components->GetDOCoreGroup());
//   components->GetDOCoreGroup()->Initialize();   // the callback is registered
//
// It runs inside the operation it watches, after the object's state machine and before
// the object's own completion hooks.

#include <cstdint>

#include "net/kit/components/SystemComponent.h"
#include "net/objects/OperationRegistry.h"

namespace Corvane {

class DuplicatedObject;
class Station;
class SystemComponentGroup;

class GlobalDiscovery final : public OperationCallback {
 public:
  static constexpr int kPriority = 500;

  GlobalDiscovery() : OperationCallback(kPriority) {}
  /// A station object arrives, changes master or is updated: it is connected with the
  /// others (on the session master) and sent the local masters of the session's space;
  /// a master of the session's space arriving or taken over is sent to every station.
  void OnOperation(Operation& operation) override;

  /// The station receives the object unless it holds it already or may not yet: only a
  /// participating station receives anything, a joining one only well-known objects and
  /// those duplicated to joining stations.
  static void DuplicateTo(DuplicatedObject& object, Station& station);
  /// Every local master of the session's space to the station (nothing for the local
  /// station or one not connected).
  static void DiscoverObjectsFor(Station& station);
  /// The object to every station whose station object is held here as a duplica.
  static void DuplicateToAllStations(DuplicatedObject& object);
  /// On the session master: a participating station that masters its own object and
  /// every other participating station are asked to receive each other's station object.
  static void ConnectStations(Station& station);
  /// Well-known, or of the session's space and not exempt from it.
  static bool IsSessionSpaceObject(DuplicatedObject& object);
};

/// The system component of the "DOCore" group that holds the callback and registers it
/// with the DOCore when initialised.
class GlobalDiscoveryExtension final : public SystemComponent {
 public:
  static constexpr const char16_t* kComponentName = u"GlobalDiscovery extension";

  GlobalDiscoveryExtension() : SystemComponent(kComponentName) {}
  ~GlobalDiscoveryExtension() override;
  const char16_t* GetTypeName() const override { return u"GlobalDiscoveryExtension"; }
  /// Makes the extension and adds it to the group, which holds it from then on.
  static GlobalDiscoveryExtension* Create(SystemComponentGroup& doCoreGroup);
  GlobalDiscovery& GetCallback() { return discovery_; }

 protected:
  /// Registers the callback with the DOCore's operations; ready at once.
  bool BeginInitialization() override;

 private:
  GlobalDiscovery discovery_;
  OperationRegistry* registry_ = nullptr;  // where the callback was registered
};

}  // namespace Corvane
