#pragma once

#include <array>
#include <span>
#include <vector>

/// A weld point of a partner bone, and the first weld point of a bone that it matches.
struct TWeldMatch {
  int partner_point;
  int bone_point;

  bool operator==(const TWeldMatch&) const = default;
};

/// The weld points of a partner bone, sorted into a k-d tree for the bones that weld to it.
///
/// Unlike a grid, the tree needs no cell size, so no tolerance and no crowd of equal points makes
/// it slow. A box is only split when a search first enters it, so only what lies near a seam is
/// sorted.
class TWeldPointTree {
 public:
  /// Copies the points, three floats each.
  explicit TWeldPointTree(std::span<const float> points);

  /// Pairs each of the tree's points p, in order, with the first of `bone_points` b for which
  /// b - tolerance < p < b + tolerance on all three axes, where there is one.
  std::vector<TWeldMatch> Match(std::span<const float> bone_points, float tolerance);

 private:
  using Position = std::array<float, 3>;

  struct Box {
    /// Boxes that only touch don't overlap.
    bool Overlaps(const Box& other) const;
    /// Grows to hold `other` too.
    void Include(const Box& other);
    /// The axis along which the box is widest, which a branch is split across.
    int LongestAxis() const;

    Position low, high;
  };

  /// The reaches of a bone's weld points, in a tree of their own.
  class Reaches;

  struct Point {
    Position position;
    int index;
  };

  struct Branch {
    Box bounds;
    int begin, end;
    /// The two halves lie side by side; 0 until the branch is split.
    int first_half = 0;
  };

  void AddBranch(int begin, int end);
  void Split(int branch);
  /// Pairs each of the branch's points with the first bone point that reaches it. A search enters
  /// each branch once, however many bone points reach it, so each point is looked at once.
  void Claim(int branch, const Reaches& reaches, std::vector<TWeldMatch>& matches);

  std::vector<Point> points_;
  std::vector<Branch> branches_;
};
