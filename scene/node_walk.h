#pragma once

#include <cio/scene.h>

#include <unordered_set>
#include <vector>

class TNode;
class TNodeList;

/// Goes through trees of nodes, depth first:
///
///     for (TNodeWalk walk(scene); ICioNode* node = walk.Next();) ...
///
/// It needs no call stack, however deep the trees are, and meets each node once, however often
/// AppendChild has listed it. The lists of children must not change while it runs.
class TNodeWalk {
 public:
  enum class Order { kParentsFirst, kChildrenFirst };

  /// Every node of a scene that the library made.
  explicit TNodeWalk(ICioScene& scene, Order order = Order::kParentsFirst);
  /// A node that the library made, and all below it.
  explicit TNodeWalk(ICioNode& top, Order order = Order::kParentsFirst);

  /// Null at the end.
  ICioNode* Next();
  /// Walks on to the next node that has this id; null when there is none.
  ICioNode* Find(const char* id);
  /// Walks to the end, and resolves the references of each node on the way.
  void ResolveAll();

 private:
  struct Level {
    TNode* node;  // Null for the scene.
    const TNodeList* children;
    int next;
  };

  static constexpr int kNotEntered = -1;
  /// How many siblings ahead a node is fetched from memory.
  static constexpr int kAhead = 8;

  Order order_;
  std::vector<Level> path_;
  std::unordered_set<const TNode*> met_;
};
