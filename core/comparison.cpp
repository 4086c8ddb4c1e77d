/*
 * One static queue serves a whole comparison: the outermost TComparison creates, drains and
 * deletes it, while the AreEqual calls made inside IsEqual only add pairs.
 */
#include "core/comparison.h"

#include <set>
#include <utility>
#include <vector>

struct TComparison::Queue {
  using Pair = std::pair<ICioDom*, ICioDom*>;
  std::set<Pair> seen;
  std::vector<Pair> waiting;
};

TComparison::Queue* TComparison::queue_ = nullptr;

TComparison::TComparison() : outermost_(!queue_) {
  if (outermost_) queue_ = new Queue;
}

TComparison::~TComparison() {
  if (outermost_) delete std::exchange(queue_, nullptr);
}

bool TComparison::Finish() {
  while (outermost_ && !queue_->waiting.empty()) {
    // Copied before the pop, and popped before IsEqual, which may itself queue pairs and so move
    // the vector's storage.
    const auto [own, other] = queue_->waiting.back();
    queue_->waiting.pop_back();
    if (!own->IsEqual(other)) return false;
  }
  return true;
}

bool AreEqual(ICioDom* own, ICioDom* other) {
  if (!own || !other) return own == other;
  TComparison comparison;
  TComparison::Queue& queue = *TComparison::queue_;
  if (queue.seen.emplace(own, other).second) queue.waiting.emplace_back(own, other);
  return comparison.Finish();
}
