/*
 * Collects joint contributions for each vertex and reduces them to weights that sum to at most 1.
 * Gather walks the vertex's chain in the order of adding, sums by joint in the list and then
 * normalises it.
 */
#include "figure/accumulators/weight_map.h"

#include <algorithm>

void TVertexWeightList::Add(int joint, float weight) {
  if (joint >= std::ssize(places_)) places_.resize(joint + 1, -1);
  if (places_[joint] < 0) {
    places_[joint] = static_cast<int>(entries_.size());
    entries_.push_back({.joint = joint});
  }
  TVertexWeight& entry = entries_[places_[joint]];
  entry.weight += weight;
  ++entry.contributions;
}

void TVertexWeightList::Normalize() {
  float sum = 0;
  for (TVertexWeight& entry : entries_) {
    entry.weight /= static_cast<float>(entry.contributions);
    sum += entry.weight;
  }
  float excess = sum - 1;
  for (TVertexWeight& entry : entries_) {
    // Averages 1, 1 and 0.4 exceed 1 by 1.4: the first entry drops to 0, the second to 0.6, and
    // 0.4 stays. A sum below 1 isn't raised.
    if (!(excess > 0)) break;
    const float taken = std::min(excess, entry.weight);
    entry.weight -= taken;
    excess -= taken;
  }
}

void TVertexWeightList::Clear() {
  // Resets just the places in use, so clearing costs no more than the entries it removes.
  for (const TVertexWeight& entry : entries_) places_[entry.joint] = -1;
  entries_.clear();
}

TWeightMap::TWeightMap(int vertex_count) : chains_(std::max(vertex_count, 0)) {
  // Most vertices lie between a bone and its parent.
  contributions_.reserve(2 * chains_.size());
}

void TWeightMap::Add(int vertex, int joint, float weight) {
  // Links are indices, which stay valid when the array grows.
  const int added = static_cast<int>(contributions_.size());
  contributions_.push_back({joint, weight});
  Chain& chain = chains_[vertex];
  (chain.last < 0 ? chain.first : contributions_[chain.last].next) = added;
  chain.last = added;
}

void TWeightMap::Gather(int vertex, TVertexWeightList& list) const {
  list.Clear();
  for (int i = chains_[vertex].first; i >= 0; i = contributions_[i].next) {
    list.Add(contributions_[i].joint, contributions_[i].weight);
  }
  list.Normalize();
}
