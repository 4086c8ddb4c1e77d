// The weights of a figure's vertices while they are being gathered.
#pragma once

#include <span>
#include <vector>

/// One joint's influence on one vertex.
struct TVertexWeight {
  int joint = 0;
  int contributions = 0;
  /// The sum of the contributions, until the list is normalised.
  float weight = 0;
};

/// The influences on one vertex, in the order in which their joints first reached it. Clear keeps
/// the memory, so one list serves all vertices in turn.
class TVertexWeightList {
 public:
  void Add(int joint, float weight);
  /// Averages each joint's contributions. What the averages exceed 1 by is taken off the earliest
  /// entries, which is how a bent joint takes a vertex over from its parent.
  void Normalize();
  void Clear();

  std::span<const TVertexWeight> Entries() const { return entries_; }

 private:
  std::vector<TVertexWeight> entries_;
  /// By joint: its place in `entries_`, or -1.
  std::vector<int> places_;
};

/// The contributions to all vertices, chained vertex by vertex through one array.
class TWeightMap {
 public:
  explicit TWeightMap(int vertex_count);

  int VertexCount() const { return static_cast<int>(chains_.size()); }
  void Add(int vertex, int joint, float weight);
  /// Fills `list` with the normalised influences on `vertex`.
  void Gather(int vertex, TVertexWeightList& list) const;

 private:
  struct Contribution {
    int joint;
    float weight;
    int next = -1;
  };

  struct Chain {
    int first = -1;
    int last = -1;
  };

  std::vector<Chain> chains_;
  std::vector<Contribution> contributions_;
};
