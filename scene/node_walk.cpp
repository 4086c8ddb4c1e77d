#include "scene/node_walk.h"

#include "scene/node.h"
#include "scene/scene.h"

TNodeWalk::TNodeWalk(ICioScene& scene, Order order)
    : order_(order), path_{{nullptr, &static_cast<TScene&>(scene).Roots(), 0}} {}

TNodeWalk::TNodeWalk(ICioNode& top, Order order) : order_(order) {
  auto& node = static_cast<TNode&>(top);
  path_.push_back({&node, &node.Children(), kNotEntered});
}

ICioNode* TNodeWalk::Next() {
  while (!path_.empty()) {
    TNode* node = path_.back().node;
    const int position = path_.back().next++;
    if (position == kNotEntered) {
      if (order_ == Order::kParentsFirst) return node;
    } else if (TNode* child = path_.back().children->Get(position)) {
      path_.back().children->Prefetch(position + kAhead);
      // Only a node that has been appended somewhere can come up again.
      if (child->WasAppended() && !met_.insert(child).second) continue;
      // Either order has a leaf come up at once, and most nodes of a large scene are leaves.
      if (child->Children().Count() == 0) return child;
      path_.push_back({child, &child->Children(), kNotEntered});
    } else {
      path_.pop_back();
      if (node && order_ == Order::kChildrenFirst) return node;
    }
  }
  return nullptr;
}

ICioNode* TNodeWalk::Find(const char* id) {
  while (ICioNode* node = Next()) {
    if (static_cast<TNode*>(node)->HasId(id)) return node;
  }
  return nullptr;
}

void TNodeWalk::ResolveAll() {
  while (ICioNode* node = Next()) static_cast<TNode*>(node)->ResolveAlone();
}
