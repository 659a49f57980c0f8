#pragma once
// The layout step of the UI frame, run by the draw pass before its walk:
// content size fitters first (deepest first, so a parent sees its children's
// new sizes), then layout groups (outermost first, so a group arranges
// children whose size its own parent already settled), then the listeners
// that react to a finished layout (scroll views). Call Run() directly to
// read positions of freshly made children in the same frame.
#include <vector>

#include "engine/math.h"

namespace engine {

class Node;
class LayoutGroup;
class ContentSizeFitter;

struct ILayoutListener {
  virtual ~ILayoutListener() = default;
  virtual void OnUiLayoutDone() = 0;
};

class UiLayout {
 public:
  static void Run();

  // Preferred size of a node in layout units: its layout group's, else its
  // graphics', with a LayoutElement's overrides; the current size where none says.
  static Vector2 PreferredSizeOf(const Node* node);

  static void Register(LayoutGroup* group);
  static void Unregister(LayoutGroup* group);
  static void Register(ContentSizeFitter* fitter);
  static void Unregister(ContentSizeFitter* fitter);
  static void AddListener(ILayoutListener* listener);
  static void RemoveListener(ILayoutListener* listener);

  // Places a child by its top-left corner, in layout units from the parent's
  // top-left corner (x right, y down), with the given size. Anchors go to the
  // parent's top left, as layout groups do.
  static void SetChildRect(Node* child, float x, float yFromTop, Vector2 size);
};

}  // namespace engine
