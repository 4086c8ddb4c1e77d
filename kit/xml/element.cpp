/*
 * Keeps an element's attributes, content and links, with the low bits of `entity_` telling what
 * its one slot holds: a payload, a first child, or the address of a block that has both beside the
 * attributes. SetBlock and SetFirstNode move the slot from one use to another. InsertEntry and
 * EditPayload may put a new block in place, after which pointers into the old one are stale.
 * Siblings are linked both ways, and the first one's `previous_` is the last, so that appending
 * needs no walk. Names, texts, lists and blocks come from the tree, which an element reaches
 * through its name.
 */
#include "kit/xml/element.h"

#include <algorithm>
#include <cstring>

#include "kit/xml/tree.h"

void FCDENode::SetName(std::string_view name) {
  // `FUName` is aligned to 128, so the low 7 bits of its address are free for the kind, content
  // and marks, which outlast the change.
  state_ = reinterpret_cast<std::uintptr_t>(&GetTree().Intern(name)) | (state_ & kStateBits);
}

FCDocument& FCDENode::GetDocument() const { return GetTree().GetDocument(); }

const char* FCDENode::FindAttribute(std::string_view name) const {
  for (const Attribute& attribute : GetAttributes()) {
    if (IsSameName(*attribute.name, name)) return attribute.value;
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

FCDENode::Attribute* FCDENode::FindEntry(std::string_view name) {
  if (!HasBlock()) return nullptr;
  Attribute* const items = block_->Items();
  Attribute* const end = items + block_->size;
  Attribute* found =
      std::find_if(items, end, [&](const Attribute& at) { return IsSameName(*at.name, name); });
  return found == end ? nullptr : found;
}

FCDENode::Block& FCDENode::SetBlock(const Block& header) {
  auto* block = static_cast<Block*>(
      GetTree().GetArena().Cut(sizeof(Block) + header.capacity * sizeof(Attribute)));
  *block = header;
  block_ = block;
  // The entity's address stays. A first child that the slot held must already be in `header`,
  // since `block_` shares its memory.
  entity_ = (entity_ & ~kFirstBit) | kBlockBit;
  return *block;
}

FCDENode::Block& FCDENode::MakeBlock(std::uint32_t capacity) {
  if (!HasBlock()) return SetBlock({0, capacity, GetPayload(), GetFirstNode()});
  // The old block stays with the tree.
  Block& old = *block_;
  Block& block = SetBlock({old.size, capacity, old.payload, old.first});
  std::copy_n(old.Items(), old.size, block.Items());
  return block;
}

FCDENode::Attribute& FCDENode::InsertEntry(std::size_t place) {
  const std::uint32_t size = HasBlock() ? block_->size : 0;
  // A block grows as a vector would.
  if (!HasBlock() || size == block_->capacity) MakeBlock(std::max<std::uint32_t>(2 * size, 2));
  Attribute* const items = block_->Items();
  // With 3 attributes and a `place` of 1, entries 1 and 2 move to 2 and 3, and the caller
  // overwrites what is left at 1.
  std::copy_backward(items + place, items + size, items + size + 1);
  ++block_->size;
  return items[place];
}

FCDENode& FCDENode::SetAttribute(std::string_view name, std::string_view value) {
  Attribute* found = FindEntry(name);
  if (!found) {
    // Entities get their ids late, and a reader looks for them first.
    const std::size_t place = name == "id" && GetEntity() ? 0 : GetAttributes().size();
    found = &InsertEntry(place);
    *found = {&GetTree().Intern(name).text, ""};
  }
  if (found->value != value) found->value = GetTree().CopyText(value);
  return *this;
}

FCDENode& FCDENode::SetOptionalAttribute(std::string_view name, std::string_view value) {
  if (!value.empty()) return SetAttribute(name, value);
  RemoveAttribute(name);
  return *this;
}

void FCDENode::RemoveAttribute(std::string_view name) {
  Attribute* const found = FindEntry(name);
  if (!found) return;
  std::copy(found + 1, block_->Items() + block_->size, found);
  --block_->size;
}

const char* FCDENode::InitSomeAttributes(std::span<const char* const> pairs) {
  const auto size = static_cast<std::uint32_t>(pairs.size() / 2);
  // A new element has no payload or child for the block to take over.
  Block& block = SetBlock({size, size, {}, nullptr});
  FUTree& tree = GetTree();
  std::string_view id;  // Its data is null until the id is met.
  // An id of "box" and then a name of "box" share the id's copy. In the other order the name goes
  // through ShareText, as no id is known yet.
  for (Attribute& item : std::span(block.Items(), size)) {
    const FUName& name = tree.InternAt(pairs[0]);
    const std::string_view value = pairs[1];
    if (&name == &tree.GetIdName()) {
      // An id is seldom repeated: in the table of shared texts it would only push out one that is.
      id = {tree.CopyText(value), value.size()};
      item = {&name.text, id.data()};
    } else {
      // Such as a name that is the id.
      item = {&name.text, id.data() && IsSameName(value, id) ? id.data() : tree.ShareText(value)};
    }
    pairs = pairs.subspan(2);
  }
  return id.data();
}

FCDENode& FCDENode::SetText(std::string_view text) {
  while (FCDENode* child = GetFirstNode()) child->Release();
  Payload& payload = EditPayload();
  // The content is checked first, since `payload.text` is the union's member in use only while the
  // content is text.
  if (GetContent() != Content::kText || payload.text != text) {
    payload.text = GetTree().CopyText(text);
  }
  SetContent(Content::kText);
  Clear(kMixed);
  return *this;
}

void FCDENode::SetMixedText(std::string_view text) {
  EditPayload().text = GetTree().CopyText(text);
  Set(kMixed);
}

std::span<const float> FCDENode::GetFloats() const {
  return HasFloats() ? *GetPayload().floats : std::span<const float>();
}

std::span<const int> FCDENode::GetInts() const {
  return HasInts() ? *GetPayload().ints : std::span<const int>();
}

void FCDENode::ClearContent() {
  // A bare element, as a file's reader makes each list, has nothing to give way.
  if (GetFirstNode() || *GetText() || Has(kMixed)) SetText({});
}

FUFloats& FCDENode::EditFloats() {
  if (!HasFloats()) {
    ClearContent();
    EditPayload().floats = &GetTree().NewFloats();
    SetContent(Content::kFloats);
  }
  return *GetPayload().floats;
}

FUInts& FCDENode::EditInts() {
  if (!HasInts()) {
    ClearContent();
    EditPayload().ints = &GetTree().NewInts();
    SetContent(Content::kInts);
  }
  return *GetPayload().ints;
}

void FCDENode::SetFloats(std::span<const float> values) {
  FUFloats& list = EditFloats();
  // A span longer than the list can't be part of it. Any other may be, and copying forward is
  // right even where they overlap: the last three of 1 2 3 4 leave 2 3 4.
  if (values.size() > list.size()) return list.assign(values.begin(), values.end());
  if (values.data() != list.data()) std::ranges::copy(values, list.begin());
  list.resize(values.size());
}

FCDENode* FCDENode::FindChild(std::string_view name) const { return Seek(GetFirstNode(), name); }

FCDENode* FCDENode::FindChild(std::string_view name, std::string_view attribute,
                              std::string_view value) const {
  for (FCDENode& child : Children(name)) {
    if (child.HasAttribute(attribute, value)) return &child;
  }
  return nullptr;
}

FCDENode* FCDENode::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  // Takes the first child of each name and never turns back: "a/b" gives null if the first `a` has
  // no `b`, even when a second has one.
  FCDENode* child = FindChild(path.substr(0, slash));
  return child && slash != path.npos ? child->FindPath(path.substr(slash + 1)) : child;
}

FCDENode* FCDENode::FindAncestor(std::string_view name) const {
  FCDENode* ancestor = parent_;
  while (ancestor && !ancestor->Is(name)) ancestor = ancestor->parent_;
  return ancestor;
}

FCDENode* FCDENode::NextIn(const FCDENode* root, bool enter_children) const {
  if (FCDENode* child = enter_children ? Seek(GetFirstNode(), {}) : nullptr) return child;
  // Climbs until a node has an element behind it, and stops at `root` so that its siblings stay
  // out. `root` must be this element, one above it, or null for the whole tree.
  for (const FCDENode* node = this; node != root; node = node->parent_) {
    if (FCDENode* sibling = Seek(node->next_, {})) return sibling;
  }
  return nullptr;
}

FCDENode& FCDENode::AddChild(std::string_view name) { return Append(GetTree().NewNode(name)); }

void FCDENode::SetFirstNode(FCDENode* first) {
  if (HasBlock()) {
    block_->first = first;
  } else if (!first) {
    // The slot held the child's address, so it must become empty text again before the bit that
    // tells so is cleared.
    if (entity_ & kFirstBit) payload_ = {};
    entity_ &= ~kFirstBit;
  } else if (entity_ & kFirstBit || (GetContent() == Content::kText && !*payload_.text)) {
    // Empty text needs no room beside the children.
    first_ = first;
    entity_ |= kFirstBit;
  } else {
    MakeBlock(0).first = first;
  }
}

FCDENode& FCDENode::Insert(FCDENode& child, FCDENode* previous) {
  if (previous == &child) return child;
  // Must come before GetFirstNode, since `child` may be the first child here already.
  child.Remove();
  FCDENode* first = GetFirstNode();
  child.parent_ = this;
  // A new first child takes over the link to the last: C put before A and B gets B as its
  // `previous_`, and A then gets C.
  child.previous_ = previous ? previous : first ? first->previous_ : nullptr;
  if (previous) {
    child.next_ = previous->next_;
    previous->next_ = &child;
  } else {
    child.next_ = first;
    SetFirstNode(&child);
    first = &child;
  }
  (child.next_ ? child.next_ : first)->previous_ = &child;
  return child;
}

void FCDENode::Remove() {
  if (!parent_) return;
  // A last child hands its `previous_` to the first one, which has to point to the new last.
  FCDENode* const first = parent_->GetFirstNode();
  (next_ ? next_ : first)->previous_ = previous_;
  if (first == this) {
    parent_->SetFirstNode(next_);
  } else {
    previous_->next_ = next_;
  }
  parent_ = next_ = previous_ = nullptr;
}

void FCDENode::Release() {
  for (FCDENode& element : Subtree()) element.Set(kReleased);
  Remove();
}

void FCDENode::ReleaseChildren(std::string_view name) {
  // Without a name this releases the child elements but leaves text and comment nodes, unlike
  // SetText.
  for (FCDENode& child : Children(name)) child.Release();
}
