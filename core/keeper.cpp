#include "core/keeper.h"

#include <deque>
#include <memory>
#include <unordered_set>

#include "core/object.h"
#include "kit/document.h"

namespace {

/// Hangs on the kit document, and so ends with it.
struct TKeeper final : FUTrackable {
  /// One for each node of a large scene: blocks of them, so that growing copies none, and the
  /// room that waits to be used is one block at most.
  std::deque<CioSmartPtr<ICioUnknown>> objects;
  std::unordered_set<ICioDom*> targets;  // So that setting one a million times holds it once.
  bool lent = false;
};

TKeeper* KeeperOf(ICioDocument* document) {
  auto* native = NativeOf<FCDocument>(document);
  if (!native) return nullptr;
  std::unique_ptr<FUTrackable>& keeper = native->GetUserData();
  if (!keeper) keeper = std::make_unique<TKeeper>();
  return static_cast<TKeeper*>(keeper.get());
}

}  // namespace

void KeepInDocument(ICioDocument& document, ICioUnknown& object) {
  if (TKeeper* keeper = KeeperOf(&document)) keeper->objects.emplace_back(&object);
}

void KeepFor(ICioDom& holder, ICioDom* target) {
  TKeeper* keeper = KeeperOf(holder.GetDocument());
  if (!target || (keeper && !keeper->targets.insert(target).second)) return;
  ICioDocument* home = target->GetDocument();
  // A document that held itself would never end.
  if (keeper && target != home) keeper->objects.emplace_back(target);
  TKeeper* lender = KeeperOf(home);
  if (lender && lender != keeper) lender->lent = true;
}

void KeepOwnerFor(ICioDom& home, ICioDom* owner) {
  KeepFor(home, owner);
  TKeeper* keeper = KeeperOf(home.GetDocument());
  if (keeper && DocumentOf(owner) != home.GetDocument()) keeper->lent = true;
}

bool IsLent(ICioDocument& document) {
  const TKeeper* keeper = KeeperOf(&document);
  return keeper && keeper->lent;
}
