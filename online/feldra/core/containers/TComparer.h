#pragma once
// How the containers compare elements and keys: by the type's own Equals and Less where
// it has them (library strings: null first, then the bytes as unsigned; lists: element
// by element), otherwise by its operators.

namespace Feldra {

template <typename T>
struct TOperatorComparer {
  bool Equals(const T& a, const T& b) const {
    if constexpr (requires { a.Equals(b); })
      return a.Equals(b);
    else
      return a == b;
  }
  bool Less(const T& a, const T& b) const {
    if constexpr (requires { a.Less(b); })
      return a.Less(b);
    else
      return a < b;
  }
};

}  // namespace Feldra
