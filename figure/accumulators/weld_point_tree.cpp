#include "figure/accumulators/weld_point_tree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace {

constexpr int kLeafSize = 16;

/// A point's three floats, bit for bit.
using Bits = std::array<std::uint32_t, 3>;

struct HashBits {
  std::size_t operator()(const Bits& bits) const {
    return std::hash<std::uint64_t>()((std::uint64_t{bits[0]} << 32 | bits[1]) ^
                                      std::uint64_t{bits[2]} * 0x9E3779B97F4A7C15);
  }
};

}  // namespace

bool TWeldPointTree::Box::Overlaps(const Box& other) const {
  for (int axis = 0; axis < 3; ++axis) {
    if (!(low[axis] < other.high[axis] && other.low[axis] < high[axis])) return false;
  }
  return true;
}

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
  ++search_;
  // A point equal to an earlier one reaches only what that has claimed, so it claims nothing. Its
  // search would still walk every branch along the edge of its reach, and a crowd of equal points
  // would walk them again and again.
  std::unordered_set<Bits, HashBits> searched;
  for (std::size_t j = 0; j < bone_points.size() / 3; ++j) {
    const float* point = &bone_points[3 * j];
    if (!searched
             .insert({std::bit_cast<std::uint32_t>(point[0]),
                      std::bit_cast<std::uint32_t>(point[1]),
                      std::bit_cast<std::uint32_t>(point[2])})
             .second) {
      continue;
    }
    Box reach;
    for (int axis = 0; axis < 3; ++axis) {
      reach.low[axis] = bone_points[3 * j + axis] - tolerance;
      reach.high[axis] = bone_points[3 * j + axis] + tolerance;
    }
    Claim(0, reach, static_cast<int>(j), matches);
  }
  std::ranges::sort(matches, {}, &TWeldMatch::partner_point);
  return matches;
}

void TWeldPointTree::AddBranch(int begin, int end) {
  Box bounds{points_[begin].position, points_[begin].position};
  for (int i = begin + 1; i < end; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      bounds.low[axis] = std::min(bounds.low[axis], points_[i].position[axis]);
      bounds.high[axis] = std::max(bounds.high[axis], points_[i].position[axis]);
    }
  }
  branches_.push_back({bounds, begin, end});
}

void TWeldPointTree::Split(int branch) {
  const Branch whole = branches_[branch];
  const auto extent = [&](int axis) { return whole.bounds.high[axis] - whole.bounds.low[axis]; };
  const int longest = std::max({0, 1, 2}, [&](int a, int b) { return extent(a) < extent(b); });
  const int middle = whole.begin + (whole.end - whole.begin) / 2;
  std::nth_element(
      points_.begin() + whole.begin, points_.begin() + middle, points_.begin() + whole.end,
      [&](const Point& a, const Point& b) { return a.position[longest] < b.position[longest]; });
  branches_[branch].first_half = static_cast<int>(branches_.size());
  AddBranch(whole.begin, middle);
  AddBranch(middle, whole.end);
}

bool TWeldPointTree::Claim(int branch, const Box& reach, int bone_point,
                           std::vector<TWeldMatch>& matches) {
  if (branches_[branch].matched_in == search_) return true;
  if (!reach.Overlaps(branches_[branch].bounds)) return false;

  bool all_matched = true;
  const int begin = branches_[branch].begin, end = branches_[branch].end;
  if (end - begin > kLeafSize) {
    if (branches_[branch].first_half == 0) Split(branch);
    const int first = branches_[branch].first_half;
    for (int half : {first, first + 1}) all_matched &= Claim(half, reach, bone_point, matches);
  } else {
    for (Point& point : std::span(points_).subspan(begin, end - begin)) {
      if (point.matched_in != search_ && reach.Overlaps({point.position, point.position})) {
        point.matched_in = search_;
        matches.push_back({point.index, bone_point});
      }
      all_matched &= point.matched_in == search_;
    }
  }
  if (all_matched) branches_[branch].matched_in = search_;
  return all_matched;
}
