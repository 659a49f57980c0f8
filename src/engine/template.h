#pragma once
// A template is a factory: each call builds a fresh copy of a node tree
// under the given parent and returns its main component. A template is
// never a live object.
#include <functional>
#include <utility>

namespace engine {

class Node;

template <typename T>
class Template {
 public:
  using Factory = std::function<T*(Node* parent)>;
  Template() = default;
  Template(Factory factory) : factory_(std::move(factory)) {}  // NOLINT: implicit for easy authoring
  T* Instantiate(Node* parent) const { return factory_ ? factory_(parent) : nullptr; }
  explicit operator bool() const { return static_cast<bool>(factory_); }

 private:
  Factory factory_;
};

}  // namespace engine
