#pragma once

namespace zyn {

/// Told about the next key or mouse button (the controls menu while it waits for a binding).
class IPCNextInputReceiver {
 public:
  virtual ~IPCNextInputReceiver() = default;
  /// `code` is a combination-device button: key index + 128, or mouse button + 96. True when
  /// the code was taken: the device then drops the receiver; false keeps it for the next input.
  virtual bool OnNextInput(int code) = 0;
};

}  // namespace zyn
