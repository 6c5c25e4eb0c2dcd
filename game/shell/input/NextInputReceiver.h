#pragma once

namespace zyn {

/// Told about the next key or mouse button (the controls menu while it waits for a binding).
class IPCNextInputReceiver {
 public:
  virtual ~IPCNextInputReceiver() = default;
  /// `code` is a combination-device button: key index + 128, or mouse button + 96.
  virtual void OnNextInput(int code) = 0;
};

}  // namespace zyn
