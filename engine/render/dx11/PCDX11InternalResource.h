#pragma once
// Bases of the Direct3D 11 back end's resources. An internal resource is listed with its
// device manager and told when the device is created, released or the settings change; an
// asynchronously created one has its device object made on the manager's worker thread.
//
//   class MyShader : public zyn::PCDX11AsyncCreateResource {
//     bool OnCreateDevice() override { RequestCreate(0); return true; }
//     void ASyncCreate(uintptr_t) override { ...make the device object... }
//   };

#include <atomic>
#include <cstdint>

namespace zyn {

class PCDX11DeviceManager;

/// Not in the create queue.
constexpr uint32_t kNotQueued = 1024;

class PCDX11InternalResource {
 public:
  /// Links the resource at the tail of the manager's list; when the manager is not walking
  /// the list and has a device, runs OnCreateDevice at once.
  explicit PCDX11InternalResource(PCDX11DeviceManager* manager);
  virtual ~PCDX11InternalResource();
  PCDX11InternalResource(const PCDX11InternalResource&) = delete;
  PCDX11InternalResource& operator=(const PCDX11InternalResource&) = delete;

  /// The device was made; false stops the walk.
  virtual bool OnCreateDevice() { return true; }
  /// The device is going away.
  virtual void OnDestroyDevice() {}
  /// The settings changed.
  virtual void OnSettingsChanged() {}

  PCDX11DeviceManager* GetManager() const { return manager_; }

  // The manager's list links.
  PCDX11InternalResource* previous = nullptr;
  PCDX11InternalResource* next = nullptr;

 protected:
  /// Runs the creation call for a resource made while the device exists (from derived
  /// constructors, where the object is complete enough).
  void CreateIfDeviceExists();

 private:
  PCDX11DeviceManager* manager_;
};

/// A resource whose device object the worker thread makes.
class PCDX11AsyncCreateResource : public PCDX11InternalResource {
 public:
  using PCDX11InternalResource::PCDX11InternalResource;
  ~PCDX11AsyncCreateResource() override;

  /// Sets the pending flag and queues the creation.
  void RequestCreate(uintptr_t argument);
  /// Moves a queued request to the front and waits (1 ms sleeps) until it is done.
  void WaitForCreate();
  /// Drops a request the worker has not taken, or waits for the one it took.
  void CancelOrWaitForCreate();
  /// True from the request until the worker made the object (or the request was cancelled).
  bool IsCreatePending() const { return pending_.load(std::memory_order_acquire); }
  /// Called on the worker thread.
  virtual void ASyncCreate(uintptr_t argument) = 0;

  // For the manager's create queue (under its lock).
  uint32_t queueIndex = kNotQueued;
  void ClearPending() {
    // Release: the object ASyncCreate made is visible to the thread that sees the flag clear.
    pending_.store(false, std::memory_order_release);
  }

 private:
  std::atomic<bool> pending_{false};
};

}  // namespace zyn
