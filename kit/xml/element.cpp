#include "kit/xml/element.h"

#include <algorithm>

#include "kit/xml/tree.h"

void FCDENode::SetName(std::string_view name) {
  state_ = reinterpret_cast<std::uintptr_t>(&GetTree().Intern(name)) | (state_ & kStateBits);
}

FCDocument& FCDENode::GetDocument() const { return GetTree().GetDocument(); }

const char* FCDENode::FindAttribute(std::string_view name) const {
  for (const Attribute* attribute = attributes_; attribute; attribute = attribute->next) {
    if (*attribute->name == name) return attribute->value;
  }
  return nullptr;
}

const char* FCDENode::GetAttribute(std::string_view name) const {
  const char* value = FindAttribute(name);
  return value ? value : "";
}

bool FCDENode::HasAttribute(std::string_view name, std::string_view value) const {
  const char* found = FindAttribute(name);
  return found && found == value;
}

FCDENode& FCDENode::SetAttribute(std::string_view name, std::string_view value) {
  Attribute** link = &attributes_;
  while (*link && *(*link)->name != name) link = &(*link)->next;
  if (!*link) {
    // Entities get their ids late, and a reader looks for them first.
    if (name == "id" && object_) link = &attributes_;
    *link = &GetTree().New<Attribute>(&GetTree().Intern(name).text, "", *link);
  }
  if ((*link)->value != value) (*link)->value = GetTree().CopyText(value);
  return *this;
}

FCDENode& FCDENode::SetOptionalAttribute(std::string_view name, std::string_view value) {
  if (!value.empty()) return SetAttribute(name, value);
  RemoveAttribute(name);
  return *this;
}

void FCDENode::RemoveAttribute(std::string_view name) {
  Attribute** link = &attributes_;
  while (*link && *(*link)->name != name) link = &(*link)->next;
  if (*link) *link = (*link)->next;
}

void FCDENode::InitAttributes(const char** pairs) {
  FUTree& tree = GetTree();
  for (Attribute** link = &attributes_; *pairs; pairs += 2, link = &(*link)->next) {
    *link = &tree.New<Attribute>(&tree.Intern(pairs[0]).text, tree.CopyText(pairs[1]), nullptr);
  }
}

FCDENode& FCDENode::SetText(std::string_view text) {
  while (first_) first_->Release();
  if (GetContent() != Content::kText || text_ != text) text_ = GetTree().CopyText(text);
  SetContent(Content::kText);
  Clear(kMixed);
  return *this;
}

void FCDENode::SetMixedText(std::string_view text) {
  text_ = GetTree().CopyText(text);
  Set(kMixed);
}

std::span<const float> FCDENode::GetFloats() const {
  return HasFloats() ? *floats_ : std::span<const float>();
}

std::span<const int> FCDENode::GetInts() const {
  return HasInts() ? *ints_ : std::span<const int>();
}

FUFloats& FCDENode::EditFloats() {
  if (!HasFloats()) {
    SetText({});
    floats_ = &GetTree().NewFloats();
    SetContent(Content::kFloats);
  }
  return *floats_;
}

FUInts& FCDENode::EditInts() {
  if (!HasInts()) {
    SetText({});
    ints_ = &GetTree().NewInts();
    SetContent(Content::kInts);
  }
  return *ints_;
}

void FCDENode::SetFloats(std::span<const float> values) {
  FUFloats& list = EditFloats();
  if (values.size() > list.size()) return list.assign(values.begin(), values.end());
  if (values.data() != list.data()) std::ranges::copy(values, list.begin());
  list.resize(values.size());
}

FCDENode* FCDENode::FindChild(std::string_view name) const { return Seek(first_, name); }

FCDENode* FCDENode::FindChild(std::string_view name, std::string_view attribute,
                              std::string_view value) const {
  for (FCDENode& child : Children(name)) {
    if (child.HasAttribute(attribute, value)) return &child;
  }
  return nullptr;
}

FCDENode* FCDENode::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  FCDENode* child = FindChild(path.substr(0, slash));
  return child && slash != path.npos ? child->FindPath(path.substr(slash + 1)) : child;
}

FCDENode* FCDENode::FindAncestor(std::string_view name) const {
  FCDENode* ancestor = parent_;
  while (ancestor && !ancestor->Is(name)) ancestor = ancestor->parent_;
  return ancestor;
}

FCDENode* FCDENode::NextIn(const FCDENode* root, bool enter_children) const {
  if (FCDENode* child = enter_children ? Seek(first_, {}) : nullptr) return child;
  for (const FCDENode* node = this; node != root; node = node->parent_) {
    if (FCDENode* sibling = Seek(node->next_, {})) return sibling;
  }
  return nullptr;
}

FCDENode& FCDENode::AddChild(std::string_view name) { return Append(GetTree().NewNode(name)); }

FCDENode& FCDENode::Insert(FCDENode& child, FCDENode* previous) {
  if (previous == &child) return child;
  child.Remove();
  FCDENode* const last = GetLastNode();
  FCDENode*& link = previous ? previous->next_ : first_;
  child.parent_ = this;
  child.next_ = link;
  child.previous_ = previous ? previous : last;
  link = &child;
  (child.next_ ? child.next_ : first_)->previous_ = &child;
  return child;
}

FCDENode& FCDENode::Append(FCDENode& child) { return Insert(child, GetLastNode()); }

void FCDENode::Remove() {
  if (!parent_) return;
  (next_ ? next_ : parent_->first_)->previous_ = previous_;
  (parent_->first_ == this ? parent_->first_ : previous_->next_) = next_;
  parent_ = next_ = previous_ = nullptr;
}

void FCDENode::Release() {
  for (FCDENode& element : Subtree()) element.Set(kReleased);
  Remove();
}

void FCDENode::ReleaseChildren(std::string_view name) {
  for (FCDENode& child : Children(name)) child.Release();
}
