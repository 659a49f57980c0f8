#pragma once
// The language choice of the settings screen: a row with the language in
// use (its own name, from the second table), which opens a list of the
// twenty languages, each written in itself; a tap chooses and remembers it.
namespace engine {
class Node;
}

namespace language_settings {
// Adds the row to the settings `content` at `top` (layout units from its top)
// and the list over `screen`.
void AddRow(engine::Node* content, engine::Node* screen, float top);
}  // namespace language_settings
