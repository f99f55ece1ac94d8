// The two sides of the messaging library's reference counting.
#pragma once

#include <atomic>
#include <memory>

#include "reentrust/messaging_sdk.h"

namespace reentrust {

struct ReleaseReference {
  void operator()(IReferenceCounted* object) const { object->Release(); }
};

// Holds one reference.
template <typename Interface>
using SdkRef = std::unique_ptr<Interface, ReleaseReference>;

// The base of an object that implements `Interface`. It is made with one reference and goes with its last.
template <typename Interface>
class ReferenceCounted : public Interface {
 public:
  std::int32_t QueryInterface(const void*, void** object) final {
    *object = nullptr;
    return -1;
  }

  std::int32_t AddRef() final { return ++references_; }

  std::int32_t Release() final {
    const std::int32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ReferenceCounted() = default;

 private:
  std::atomic<std::int32_t> references_ = 1;
};

}  // namespace reentrust
