#pragma once

#include <cio/base.h>

/// One deep comparison. Objects refer to each other in chains of any length and in cycles, so a
/// comparison never descends: it queues each pair of objects that must be equal, once, and the
/// outermost IsEqual works the queue off.
class TComparison {
 public:
  /// Begins a comparison, or joins the one under way.
  TComparison();
  TComparison(const TComparison&) = delete;
  TComparison& operator=(const TComparison&) = delete;
  ~TComparison();

  /// Whether every queued pair is equal. True at once in all but the outermost comparison.
  bool Finish();

 private:
  friend bool AreEqual(ICioDom* own, ICioDom* other);
  struct Queue;
  static Queue* queue_;

  bool outermost_;
};

/// Requires two objects to be equal, or both null. Within a comparison true means only "not known
/// to differ yet", so the answer may be joined with && and nothing else.
bool AreEqual(ICioDom* own, ICioDom* other);
