// The two ends of a TextOut.
#pragma once

#include <string>
#include <string_view>

#include "reentrust/abi.h"

namespace reentrust {

// For the caller: a TextOut that fills `text`.
inline TextOut TextInto(std::string& text) {
  return {&text, [](void* owner, const char* data, std::size_t size) {
            static_cast<std::string*>(owner)->assign(data, size);
          }};
}

// For the callee.
inline void Assign(TextOut* out, std::string_view text) { out->assign(out->owner, text.data(), text.size()); }

}  // namespace reentrust
