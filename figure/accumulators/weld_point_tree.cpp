#include "figure/accumulators/weld_point_tree.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeafSize = 16;

}  // namespace

bool TWeldPointTree::Box::Overlaps(const Box& other) const {
  for (int axis = 0; axis < 3; ++axis) {
    if (!(low[axis] < other.high[axis] && other.low[axis] < high[axis])) return false;
  }
  return true;
}

void TWeldPointTree::Box::Include(const Box& other) {
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = std::min(low[axis], other.low[axis]);
    high[axis] = std::max(high[axis], other.high[axis]);
  }
}

int TWeldPointTree::Box::LongestAxis() const {
  const auto extent = [&](int axis) { return high[axis] - low[axis]; };
  return std::max({0, 1, 2}, [&](int a, int b) { return extent(a) < extent(b); });
}

/// The open box about each of a bone's weld points that a partner's point must lie inside, and
/// the first point whose box holds a given place. Each branch knows the box around its points'
/// boxes and the first of its points, so a search goes first where the earlier points are, and
/// leaves any branch whose points all come after the one it has found.
class TWeldPointTree::Reaches {
 public:
  Reaches(std::span<const float> bone_points, float tolerance) {
    for (std::size_t j = 0; j < bone_points.size() / 3; ++j) {
      Box reach;
      for (int axis = 0; axis < 3; ++axis) {
        reach.low[axis] = bone_points[3 * j + axis] - tolerance;
        reach.high[axis] = bone_points[3 * j + axis] + tolerance;
      }
      // A box that holds nothing would only upset the sorting, as a NaN would.
      if (reach.Overlaps(reach)) reaches_.push_back({reach, static_cast<int>(j)});
    }
    if (reaches_.empty()) return;
    AddBranch(0, static_cast<int>(reaches_.size()));
    for (std::size_t branch = 0; branch < branches_.size(); ++branch) {
      if (branches_[branch].end - branches_[branch].begin > kLeafSize) Split(branch);
    }
  }

  /// Whether any of the boxes overlaps `bounds`.
  bool Overlap(const Box& bounds) const { return !branches_.empty() && Overlap(0, bounds); }

  /// The first bone point whose box holds `place`, or -1.
  int FirstHolding(const Position& place) const {
    int first = -1;
    if (!branches_.empty()) FirstHolding(0, {place, place}, first);
    return first;
  }

 private:
  struct Reach {
    Box box;
    int index;
  };
  struct Branch {
    Box bounds;  // Around the boxes of its points.
    int begin, end;
    int first_index;
    int first_half = 0;  // As in the tree of the partner's points.
  };

  void AddBranch(int begin, int end) {
    Branch branch{reaches_[begin].box, begin, end, reaches_[begin].index};
    for (int i = begin + 1; i < end; ++i) {
      branch.bounds.Include(reaches_[i].box);
      branch.first_index = std::min(branch.first_index, reaches_[i].index);
    }
    branches_.push_back(branch);
  }

  void Split(std::size_t branch) {
    const Branch whole = branches_[branch];
    const int longest = whole.bounds.LongestAxis();
    const int middle = whole.begin + (whole.end - whole.begin) / 2;
    // Boxes of one size sort by their low sides as by their centres.
    std::nth_element(
        reaches_.begin() + whole.begin, reaches_.begin() + middle, reaches_.begin() + whole.end,
        [&](const Reach& a, const Reach& b) { return a.box.low[longest] < b.box.low[longest]; });
    branches_[branch].first_half = static_cast<int>(branches_.size());
    AddBranch(whole.begin, middle);
    AddBranch(middle, whole.end);
  }

  bool Overlap(int branch, const Box& bounds) const {
    const Branch& here = branches_[branch];
    if (!here.bounds.Overlaps(bounds)) return false;
    if (here.first_half == 0) {
      return std::ranges::any_of(std::span(reaches_).subspan(here.begin, here.end - here.begin),
                                 [&](const Reach& reach) { return reach.box.Overlaps(bounds); });
    }
    return Overlap(here.first_half, bounds) || Overlap(here.first_half + 1, bounds);
  }

  void FirstHolding(int branch, const Box& place, int& first) const {
    const Branch& here = branches_[branch];
    if ((first >= 0 && here.first_index >= first) || !here.bounds.Overlaps(place)) return;
    if (here.first_half == 0) {
      for (const Reach& reach : std::span(reaches_).subspan(here.begin, here.end - here.begin)) {
        if ((first < 0 || reach.index < first) && reach.box.Overlaps(place)) first = reach.index;
      }
      return;
    }
    int earlier = here.first_half, later = here.first_half + 1;
    if (branches_[later].first_index < branches_[earlier].first_index) std::swap(earlier, later);
    FirstHolding(earlier, place, first);
    FirstHolding(later, place, first);
  }

  std::vector<Reach> reaches_;
  std::vector<Branch> branches_;
};

TWeldPointTree::TWeldPointTree(std::span<const float> points) {
  points_.reserve(points.size() / 3);
  for (std::size_t i = 0; i < points.size() / 3; ++i) {
    const Position position{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    // Any other point lies strictly between no two bounds, and a NaN would upset the sorting.
    if (std::ranges::all_of(position, [](float value) { return std::isfinite(value); })) {
      points_.push_back({position, static_cast<int>(i)});
    }
  }
  if (!points_.empty()) AddBranch(0, static_cast<int>(points_.size()));
}

std::vector<TWeldMatch> TWeldPointTree::Match(std::span<const float> bone_points, float tolerance) {
  std::vector<TWeldMatch> matches;
  if (branches_.empty()) return matches;
  Claim(0, Reaches(bone_points, tolerance), matches);
  std::ranges::sort(matches, {}, &TWeldMatch::partner_point);
  return matches;
}

void TWeldPointTree::AddBranch(int begin, int end) {
  Box bounds{points_[begin].position, points_[begin].position};
  for (int i = begin + 1; i < end; ++i) bounds.Include({points_[i].position, points_[i].position});
  branches_.push_back({bounds, begin, end});
}

void TWeldPointTree::Split(int branch) {
  const Branch whole = branches_[branch];
  const int longest = whole.bounds.LongestAxis();
  const int middle = whole.begin + (whole.end - whole.begin) / 2;
  std::nth_element(
      points_.begin() + whole.begin, points_.begin() + middle, points_.begin() + whole.end,
      [&](const Point& a, const Point& b) { return a.position[longest] < b.position[longest]; });
  branches_[branch].first_half = static_cast<int>(branches_.size());
  AddBranch(whole.begin, middle);
  AddBranch(middle, whole.end);
}

void TWeldPointTree::Claim(int branch, const Reaches& reaches, std::vector<TWeldMatch>& matches) {
  if (!reaches.Overlap(branches_[branch].bounds)) return;
  const int begin = branches_[branch].begin, end = branches_[branch].end;
  if (end - begin > kLeafSize) {
    if (branches_[branch].first_half == 0) Split(branch);
    const int first = branches_[branch].first_half;
    for (int half : {first, first + 1}) Claim(half, reaches, matches);
    return;
  }
  for (const Point& point : std::span(points_).subspan(begin, end - begin)) {
    if (const int bone_point = reaches.FirstHolding(point.position); bone_point >= 0) {
      matches.push_back({point.index, bone_point});
    }
  }
}
