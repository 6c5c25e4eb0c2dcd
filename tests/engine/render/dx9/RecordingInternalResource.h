#pragma once
// A device-dependent resource for the Direct3D 9 tests: records each call it gets with its
// name, can fail its creation or reset (reporting the failed reset as a device error when
// asked), and can make another resource while it is being created.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCInternalResource.h"

namespace zyn {

/// The calls every recording resource got, in order.
inline std::vector<std::string>& RecordedResourceCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class RecordingInternalResource : public PCInternalResource {
 public:
  RecordingInternalResource(PCDeviceManager* manager, std::string name)
      : PCInternalResource(manager), name_(std::move(name)) {
    CreateIfReady();
  }
  bool OnCreateDevice() override {
    Record("create");
    ++creations;
    if (makeDuringCreate && child == nullptr) {
      child = std::make_unique<RecordingInternalResource>(GetManager(), name_ + ".child");
    }
    return !failCreate;
  }
  void OnReleaseDevice() override { Record("release"); }
  bool OnResetDevice() override {
    Record("reset");
    if (failReset && reportFailure) GetManager()->OnDeviceError();
    return !failReset;
  }
  void OnLostDevice() override { Record("lost"); }
  void OnDeviceChanged() override { Record("changed"); }

  int creations = 0;
  bool failCreate = false;
  bool failReset = false;
  bool reportFailure = false;  // a failed reset calls OnDeviceError, as a real resource does
  bool makeDuringCreate = false;
  std::unique_ptr<RecordingInternalResource> child;

 private:
  void Record(const char* what) { RecordedResourceCalls().push_back(std::string(what) + " " + name_); }
  std::string name_;
};

}  // namespace zyn
