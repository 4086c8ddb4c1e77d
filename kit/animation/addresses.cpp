#include "kit/animation/addresses.h"

#include <algorithm>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/entities/transform.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

struct Member {
  std::string_view name;
  int index;
};

// The first four are the ones that are written.
constexpr Member kMembers[] = {{".X", 0}, {".Y", 1}, {".Z", 2}, {".ANGLE", 3}, {".W", 3}, {".R", 0},
                               {".G", 1}, {".B", 2}, {".A", 3}, {".S", 0},     {".T", 1}, {".P", 2},
                               {".Q", 3}, {".U", 0}, {".V", 1}, {".TIME", 0}};

/// Takes "(3)" off the front of a selector.
std::optional<int> TakeSubscript(std::string_view& selector) {
  const std::size_t close = selector.find(')');
  if (!selector.starts_with('(') || close == selector.npos) return std::nullopt;
  int index = -1;
  if (kit::ParseNumber(&selector[1], &selector[close], index) != &selector[close]) index = -1;
  selector.remove_prefix(close + 1);
  return index >= 0 ? std::optional(index) : std::nullopt;
}

std::size_t FindSelector(std::string_view address) {
  const std::size_t last_step = address.rfind('/') + 1;
  const std::size_t start =
      address.ends_with(')') ? address.find('(', last_step) : address.rfind('.');
  return start == address.npos || start < last_step ? address.size() : start;
}

}  // namespace

FUAddresses::Target FUAddresses::Resolve(std::string_view address) {
  address = kit::Trim(address);
  // Ids and sids may hold what looks like a selector, so both readings are tried.
  for (const std::size_t end : {FindSelector(address), address.size()}) {
    FCDENode* element = ResolvePath(address.substr(0, end));
    if (element && IndexOf(*element, address.substr(end))) return {element, address.substr(end)};
  }
  const std::size_t end = FindSelector(address);
  return {ResolvePath(address.substr(0, end)), address.substr(end)};
}

FCDENode* FUAddresses::ResolvePath(std::string_view path) {
  std::size_t slash = path.find('/');
  FCDENode* element = ids_.Find(path.substr(0, slash));
  if (!element && private_ids_) element = private_ids_->Find(path.substr(0, slash));
  while (element && slash != path.npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    element = FindSid(*element, path.substr(0, slash));
  }
  FCDENode* array =
      element && element->Is(kit::kSource) ? FUAccessor::FindArray(*element) : nullptr;
  return array ? array : element;
}

FCDENode* FUAddresses::FindSid(const FCDENode& scope, std::string_view sid) {
  const auto [entry, is_new] = searches_.try_emplace(&scope);
  Search& search = entry->second;
  if (is_new) search.met.push_back(&scope);
  while (!search.found.contains(sid)) {
    if (search.next == search.met.size()) return nullptr;
    for (FCDENode& child : search.met[search.next++]->Children()) {
      // Scopes nest, so an element can be met once for each of its ancestors.
      constexpr std::size_t kCostOfStep = 8;
      scope.GetDocument().Spend(kCostOfStep);
      if (const char* name = child.FindAttribute("sid")) search.found.try_emplace(name, &child);
      if (child.GetFirstNode()) search.met.push_back(&child);
    }
  }
  return search.found[sid];
}

std::string FUAddresses::AddressOf(FCDENode& element) {
  if (element.GetName().ends_with("_array")) {
    // Other programs expect the weights of a morph to be named by their source.
    const char* source = element.GetParent()->GetAttribute("id");
    return ResolvePath(source) == &element ? source : ids_.Require(element);
  }
  if (const auto path = FindPathTo(element)) return *path;
  auto* transform = EntityOf<FCDTransform>(&element);
  if (!transform) {
    // Some importers stumble over an address without a step, so the id goes to the parent if it
    // can.
    FCDENode& parent = *element.GetParent();
    if (parent.FindAttribute("sid") && !parent.FindAttribute("id")) ids_.Assign(parent, "animated");
    const auto path = FindPathTo(element);
    return path ? *path : ids_.Assign(element, "animated");
  }

  // A transform can't have an id.
  transform->SetSubId(element.GetName());
  searches_.erase(element.GetParent());
  return ids_.Require(*element.GetParent()) + std::string("/") + element.GetAttribute("sid");
}

std::optional<std::string> FUAddresses::FindPathTo(FCDENode& element) {
  std::string path;
  FCDENode* at = &element;
  for (; at && !at->Is(kit::kNode) && !*at->GetAttribute("id"); at = at->GetParent()) {
    const std::string_view sid = at->GetAttribute("sid");
    if (sid.empty() && at != &element) continue;
    // Transforms keep the sids that they have, as long as those serve.
    if (sid.empty() || (!element.HasFloats() && sid != kit::CleanSid(sid))) return std::nullopt;
    path.insert(0, '/' + std::string(sid));
  }
  if (!at) return std::nullopt;
  path.insert(0, ids_.Require(*at));
  const Target target = Resolve(path);
  return target.element == &element && target.selector.empty() ? std::optional(path) : std::nullopt;
}

std::optional<int> FUAddresses::IndexOf(const FCDENode& element, std::string_view selector) {
  if (selector.empty() || (selector == ".ANGLE" && element.Is(kit::kSkew))) return 0;
  const Member* member = std::ranges::find(kMembers, selector, &Member::name);
  if (member != std::end(kMembers)) return member->index;

  const std::optional<int> first = TakeSubscript(selector);
  if (!first || selector.empty()) return first;
  // Exporters put the column first: (3)(0) is the translation along X.
  const std::optional<int> row = TakeSubscript(selector);
  if (!row || *first > 3 || *row > 3 || !selector.empty()) return std::nullopt;
  return *row * 4 + *first;
}

std::string FUAddresses::SelectorOf(const FCDENode& element, int index) {
  const auto subscript = [](int value) { return '(' + std::to_string(value) + ')'; };
  if (element.Is(kit::kMatrix)) return subscript(index % 4) + subscript(index / 4);
  // A transform of a vector, and a rotation, name their numbers; those that hold more don't.
  const kit::TransformKind* transform = kit::FindTransform(element.GetName());
  const int members = transform && transform->size <= 4 ? static_cast<int>(transform->size) : 0;
  return index < members ? std::string(kMembers[index].name) : subscript(index);
}
