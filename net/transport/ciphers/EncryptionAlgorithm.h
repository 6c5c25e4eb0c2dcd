#pragma once
// A payload cipher of a stream type, keyed with a Corvane::Key of a length it accepts.
//
//   Corvane::RC4Encryption rc4;
//   rc4.SetKey(key);
//   rc4.Encrypt(payload);          // in place; 0 on success
//
// Statuses: 0 success, 2 not initialised, in a bad state or given a bad context, 3 an
// input whose length is not a multiple of the block.

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/streams/Buffer.h"
#include "net/transport/keys/LimitedKey.h"

namespace Corvane {

enum CipherStatus : uint32_t { kCipherSuccess = 0, kCipherBadState = 2, kCipherBadLength = 3 };

class EncryptionAlgorithm : public RootObject {
 public:
  /// The capacity of the buffer the in-place forms work into.
  static constexpr uint32_t kInPlaceCapacity = 1024;

  EncryptionAlgorithm(uint32_t minimumKeyLength, uint32_t maximumKeyLength)
      : key_(minimumKeyLength, maximumKeyLength) {}

  /// In place, through a temporary buffer: the content is replaced on success.
  virtual uint32_t Encrypt(Buffer& buffer);
  virtual uint32_t Encrypt(Buffer& in, Buffer& out, Buffer* context) = 0;
  virtual uint32_t Decrypt(Buffer& buffer);
  virtual uint32_t Decrypt(Buffer& in, Buffer& out, Buffer* context) = 0;
  /// "Encryption Error" when the capacity exceeds 16 characters.
  virtual bool GetErrorString(char16_t* text, uint32_t capacity);
  virtual bool AddPadding(Buffer& /*buffer*/) { return true; }
  virtual bool RemovePadding(Buffer& /*buffer*/) { return true; }
  /// Whether the cipher takes a context block per call.
  virtual bool UsesContext() const { return false; }

  /// Takes the key when its length is within the limits; else keeps the old one.
  bool SetKey(const Key& key);
  const Key& GetKey() const { return key_.Get(); }

 protected:
  virtual void KeyChanged() {}

 private:
  LimitedKey key_;
};

}  // namespace Corvane
