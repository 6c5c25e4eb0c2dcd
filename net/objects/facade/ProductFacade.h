#pragma once
// The kit's product facade: constructing it starts the whole kit (core, declarations and
// classes, network, component groups, DOCore with its protocols, extensions, LAN
// discovery) and terminating it takes the kit down again as scheduler jobs.
//
//   Corvane::NetKit kit;                   // a ProductFacade
//   if (!kit.IsValid()) ...                // a second facade, for one, is not
//   kit.Terminate();                       // waits for the teardown; or Terminate(context)
//
// One facade per instance (slot 0). The first facade's start builds every class; the end
// of the last start deletes them again.

#include <cstdint>
#include <memory>

#include "net/kit/instances/InstanceControl.h"
#include "net/kit/memory/RootObject.h"

namespace Corvane {

class CallContext;
class Core;
class KitDOCore;
class LANSessionDiscovery;
class ProductSpecifics;

class ProductFacade : public RootObject {
 public:
  /// The instance slot the facade stands in.
  static constexpr uint32_t kSlot = 0;

  /// Starts the kit; takes the specifics.
  explicit ProductFacade(ProductSpecifics* specifics);
  /// Terminates first when nobody asked, then lets go of the network and the core.
  ~ProductFacade() override;
  ProductFacade(const ProductFacade&) = delete;
  ProductFacade& operator=(const ProductFacade&) = delete;

  /// Begins the teardown; the context completes when it is over. False when termination
  /// was asked before or the context cannot begin.
  virtual bool Terminate(CallContext* context);
  /// Terminates and waits without limit; true when the teardown succeeded.
  virtual bool Terminate();
  /// True once the kit has started.
  virtual bool IsValid() const { return valid_; }

  bool IsTerminating() const { return terminating_; }
  ProductSpecifics& GetSpecifics() { return *specifics_; }
  /// The DOCore with its protocols, null before the start or after the teardown.
  KitDOCore* GetKitDOCore() { return doCore_.get(); }
  /// The teardown's DeleteDOCore step.
  void DeleteKitDOCore();

  /// The facade of the instance, or null.
  static ProductFacade* GetInstance();
  /// Kit starts not yet ended by a teardown.
  static uint32_t GetStartCount();
  /// The teardown's end of one start; true when it was the last.
  static bool EndStart();
  /// Facades alive now.
  static uint32_t GetFacadeCount();

 private:
  void Start();
  /// The discovery table's description, before any session: the product's name, version
  /// and build, so that a search's product filter compares with them.
  void DescribeProduct();
  /// Adds a LAN discovery to the DOCore's session discovery table (not as the current
  /// protocol) when the LAN setting allows it; Stop takes it out and deletes it.
  void StartLANDiscovery();
  void StopLANDiscovery();
  void LinkAndBuildClasses();

  PseudoSingleton registration_{kSlot};
  std::unique_ptr<ProductSpecifics> specifics_;
  bool valid_ = false;
  bool terminating_ = false;
  bool networkAcquired_ = false;
  Core* core_ = nullptr;
  std::unique_ptr<KitDOCore> doCore_;
  std::unique_ptr<LANSessionDiscovery> lanDiscovery_;
};

}  // namespace Corvane
