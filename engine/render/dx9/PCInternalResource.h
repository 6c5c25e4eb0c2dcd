#pragma once
// Base of every Direct3D 9 object that holds device objects. Each one is listed with the
// device manager for its whole life, so the manager can tell all of them, oldest first, to make
// their device objects when a device is made or reset, and newest first to drop them before a
// release or a reset.
//
//   class MyTexture : public zyn::PCInternalResource {
//    public:
//     explicit MyTexture(zyn::PCDeviceManager* manager) : PCInternalResource(manager) { CreateIfReady(); }
//     bool OnCreateDevice() override { ...make the device objects...; return true; }
//     void OnReleaseDevice() override { ...release them... }
//   };

namespace zyn {

class PCDeviceManager;

class PCInternalResource {
 public:
  /// Appends the resource at the tail of the manager's list (none: the resource is unlisted).
  explicit PCInternalResource(PCDeviceManager* manager);
  virtual ~PCInternalResource();
  PCInternalResource(const PCInternalResource&) = delete;
  PCInternalResource& operator=(const PCInternalResource&) = delete;

  /// Makes every device object; false stops the walk that called it.
  virtual bool OnCreateDevice() = 0;
  /// Releases every device object.
  virtual void OnReleaseDevice() = 0;
  /// After a reset. Resources that keep managed objects across resets restore only their
  /// default-pool objects.
  virtual bool OnResetDevice() { return OnCreateDevice(); }
  /// Before a reset.
  virtual void OnLostDevice() { OnReleaseDevice(); }
  /// The settings changed.
  virtual void OnDeviceChanged() {}

  PCDeviceManager* GetManager() const { return manager_; }
  /// False before the resource is listed and after it was taken off.
  bool IsLinked() const { return previous != Unlinked() && next != Unlinked(); }
  /// The value of both links while the resource is not in the list (null ends the list).
  static PCInternalResource* Unlinked();

  // The manager's list links.
  PCInternalResource* previous = Unlinked();
  PCInternalResource* next = Unlinked();

 protected:
  /// Runs OnCreateDevice now when the device is ready and no walk is running; derived
  /// constructors end with it. A resource made during a walk is reached by the walk itself.
  void CreateIfReady();

 private:
  PCDeviceManager* manager_;
};

}  // namespace zyn
