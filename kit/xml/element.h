#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/xml/list.h"
#include "kit/xml/words.h"

class FCDObject;
class FCDocument;
class FUTree;

/// A name of elements or attributes. Its tree keeps one copy of each, which also tells the elements
/// of that name whose tree they are, so that an element needn't hold that itself. The copy is
/// aligned so that an element keeps its small state in the low bits of the address.
struct alignas(128) FUName {
  std::string text;
  FUTree* tree;
};

/// Whether two names are equal. Names are short: comparing them in place, a word at a time, costs
/// less than a call. The last word of a name is read where it ends, over the one before it.
inline bool IsSameName(std::string_view name, std::string_view other) {
  const std::size_t size = name.size();
  if (size != other.size()) return false;
  const auto same = [&]<class Word>(Word, std::size_t at) {
    return kit::ReadWord<Word>(name.data() + at) == kit::ReadWord<Word>(other.data() + at);
  };
  if (size < sizeof(std::uint32_t)) {
    if (size < sizeof(std::uint16_t)) return size == 0 || name[0] == other[0];
    return same(std::uint16_t{}, 0) && same(std::uint16_t{}, size - sizeof(std::uint16_t));
  }
  if (size < sizeof(std::uint64_t)) {
    return same(std::uint32_t{}, 0) && same(std::uint32_t{}, size - sizeof(std::uint32_t));
  }
  for (std::size_t i = 0; i + sizeof(std::uint64_t) < size; i += sizeof(std::uint64_t)) {
    if (!same(std::uint64_t{}, i)) return false;
  }
  return same(std::uint64_t{}, size - sizeof(std::uint64_t));
}

using FUFloats = FUList<float>;
using FUInts = FUList<int>;

/// One element of a document. The tree of elements is all that the kit keeps of a file, and its
/// entities only interpret parts of it, so whatever they don't understand is simply still there
/// when the tree is written.
///
/// An element and every text it answers last as long as the tree, also after Remove.
class FCDENode {
 public:
  struct Attribute {
    const std::string* name;
    const char* value;
  };

  /// Besides elements the tree holds what stands between them. Only the writer sees those nodes.
  enum class Kind : std::uint8_t { kElement, kText, kComment, kInstruction };

  class ChildRange;
  class SubtreeRange;

  FCDENode(const FUName& name, Kind kind)
      : state_(reinterpret_cast<std::uintptr_t>(&name) | static_cast<std::uintptr_t>(kind)) {}
  FCDENode(const FCDENode&) = delete;
  FCDENode& operator=(const FCDENode&) = delete;

  std::string_view GetName() const { return Name().text; }
  bool Is(std::string_view name) const { return IsSameName(Name().text, name); }
  void SetName(std::string_view name);
  Kind GetKind() const { return static_cast<Kind>(state_ & kKindBits); }
  FUTree& GetTree() const { return *Name().tree; }
  FCDocument& GetDocument() const;

  /// The entity that interprets this element, or null.
  FCDObject* GetEntity() const { return reinterpret_cast<FCDObject*>(entity_ & ~kSlotBits); }
  void SetEntity(FCDObject* object) {
    entity_ = reinterpret_cast<std::uintptr_t>(object) | (entity_ & kSlotBits);
  }

  // Attributes.

  /// Null when there is none.
  const char* FindAttribute(std::string_view name) const;
  /// Empty when there is none.
  const char* GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name, std::string_view value) const;
  /// Replaces the value or appends the attribute. Answers this element.
  FCDENode& SetAttribute(std::string_view name, std::string_view value);
  /// As SetAttribute, but an empty value removes the attribute.
  FCDENode& SetOptionalAttribute(std::string_view name, std::string_view value);
  FCDENode& SetCount(std::size_t count) { return SetAttribute("count", std::to_string(count)); }
  void RemoveAttribute(std::string_view name);
  /// Gives a new element its attributes: names and values in turn. Answers the value of its id, or
  /// null when it has none.
  const char* InitAttributes(std::span<const char* const> pairs) {
    // Most elements of a file have none, and are spared the call.
    return pairs.empty() ? nullptr : InitSomeAttributes(pairs);
  }
  /// In their order. Changing a value keeps the span good; adding or removing an attribute doesn't.
  std::span<const Attribute> GetAttributes() const {
    if (!HasBlock()) return {};
    return {block_->Items(), block_->size};
  }

  // Content: a text, a list of floats or a list of ints.

  /// Empty when there is none, and for a list of numbers.
  const char* GetText() const { return GetContent() == Content::kText ? GetPayload().text : ""; }
  /// Replaces all content, and releases the children. Answers this element.
  FCDENode& SetText(std::string_view text);
  /// For an element whose children include text nodes: `text` is all of those together.
  void SetMixedText(std::string_view text);
  bool HasFloats() const { return GetContent() == Content::kFloats; }
  bool HasInts() const { return GetContent() == Content::kInts; }
  /// Empty unless the content is such a list.
  std::span<const float> GetFloats() const;
  std::span<const int> GetInts() const;
  /// The list, to be changed. Content of another sort gives way to an empty list.
  FUFloats& EditFloats();
  FUInts& EditInts();
  /// `values` may be the element's own.
  void SetFloats(std::span<const float> values);
  void SetInts(std::span<const int> values) { EditInts().assign(values.begin(), values.end()); }

  // The tree.

  FCDENode* GetParent() const { return parent_; }
  /// The child elements, or those of one name. The one at hand may be removed on the way.
  ChildRange Children(std::string_view name = {}) const;
  /// This element and all beneath it, each before its children.
  SubtreeRange Subtree();
  /// The first child of exactly that name, or null.
  FCDENode* FindChild(std::string_view name) const;
  /// The first child of that name whose attribute has that value, or null.
  FCDENode* FindChild(std::string_view name, std::string_view attribute,
                      std::string_view value) const;
  /// Follows FindChild through names joined by "/".
  FCDENode* FindPath(std::string_view path) const;
  /// The nearest element of that name above this one, or null.
  FCDENode* FindAncestor(std::string_view name) const;
  /// The element after this one in a walk of `root`'s subtree, or null at its end.
  FCDENode* NextIn(const FCDENode* root, bool enter_children = true) const;
  /// Nodes of every kind.
  FCDENode* GetFirstNode() const {
    if (entity_ & kFirstBit) return first_;
    return HasBlock() ? block_->first : nullptr;
  }
  FCDENode* GetLastNode() const {
    FCDENode* const first = GetFirstNode();
    return first ? first->previous_ : nullptr;
  }
  FCDENode* GetNextNode() const { return next_; }
  FCDENode* GetPreviousNode() const {
    return parent_->GetFirstNode() == this ? nullptr : previous_;
  }

  /// Appends a new element and answers it.
  FCDENode& AddChild(std::string_view name);
  /// Moves `child` here, behind `previous`, or to the front when that is null.
  FCDENode& Insert(FCDENode& child, FCDENode* previous);
  FCDENode& Append(FCDENode& child);
  /// Takes the element out of its parent.
  void Remove();
  /// Takes it out for good, and marks its subtree kReleased for whatever still points there.
  void Release();
  void ReleaseChildren(std::string_view name = {});

  enum Mark : std::uint8_t {
    kReleased = 1,  ///< Taken out of the document for good, alone or with an ancestor.
    kShared = 2,    ///< An array that more than its own source reads.
    kMixed = 4,     ///< Text stands between its children, so white space counts.
  };
  bool Has(Mark mark) const { return state_ >> kMarksShift & mark; }
  void Set(Mark mark) { state_ |= std::uintptr_t{mark} << kMarksShift; }
  void Clear(Mark mark) { state_ &= ~(std::uintptr_t{mark} << kMarksShift); }

 private:
  enum class Content : std::uint8_t { kText, kFloats, kInts };

  union Payload {
    const char* text = "";
    FUFloats* floats;
    FUInts* ints;
  };

  /// An element with attributes keeps them in a block of its tree, with its payload and its first
  /// child: most elements have none, and those that do are given them all at once. So does an
  /// element whose children stand beside a payload, which is rare.
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    Payload payload;
    FCDENode* first;
    Attribute* Items() { return reinterpret_cast<Attribute*>(this + 1); }
  };
  static_assert(sizeof(Block) % alignof(Attribute) == 0);

  /// The first element of that name, or of any, from `node` on among its siblings.
  static FCDENode* Seek(FCDENode* node, std::string_view name) {
    while (node && (node->GetKind() != Kind::kElement || !(name.empty() || node->Is(name)))) {
      node = node->next_;
    }
    return node;
  }

  // The name's address, and below it the kind (2 bits), the content (2) and the marks (3).
  static constexpr std::uintptr_t kKindBits = 3;
  static constexpr int kContentShift = 2;
  static constexpr std::uintptr_t kContentBits = 3 << kContentShift;
  static constexpr int kMarksShift = 4;
  static constexpr std::uintptr_t kStateBits = alignof(FUName) - 1;
  static_assert(7 << kMarksShift <= kStateBits);
  // The entity's address, and below it what the slot holds besides a payload.
  static constexpr std::uintptr_t kBlockBit = 1;
  static constexpr std::uintptr_t kFirstBit = 2;  // The first child, and the payload is empty text.
  static constexpr std::uintptr_t kSlotBits = 3;

  const FUName& Name() const { return *reinterpret_cast<const FUName*>(state_ & ~kStateBits); }
  Content GetContent() const {
    return static_cast<Content>((state_ & kContentBits) >> kContentShift);
  }
  void SetContent(Content content) {
    state_ = (state_ & ~kContentBits) | static_cast<std::uintptr_t>(content) << kContentShift;
  }
  bool HasBlock() const { return entity_ & kBlockBit; }
  const Payload& GetPayload() const {
    static constexpr Payload kEmptyText{};
    if (HasBlock()) return block_->payload;
    return entity_ & kFirstBit ? kEmptyText : payload_;
  }
  /// The payload, to be changed.
  Payload& EditPayload() {
    if (entity_ & kFirstBit) MakeBlock(0);
    return HasBlock() ? block_->payload : payload_;
  }
  void SetFirstNode(FCDENode* first);
  /// Releases the children and leaves empty text, for content of another sort.
  void ClearContent();
  const char* InitSomeAttributes(std::span<const char* const> pairs);
  /// Gives the element a new block with room for `header.capacity` attributes, of which the
  /// first `header.size` are for the caller to fill.
  Block& SetBlock(const Block& header);
  /// Moves what the slot holds into a new block with room for that many attributes.
  Block& MakeBlock(std::uint32_t capacity);
  Attribute* FindEntry(std::string_view name);
  /// Makes room for one more attribute at `place`, and answers it.
  Attribute& InsertEntry(std::size_t place);

  std::uintptr_t state_;
  std::uintptr_t entity_ = 0;
  FCDENode* parent_ = nullptr;
  FCDENode* next_ = nullptr;
  FCDENode* previous_ = nullptr;  // That of the first child is the last child.
  union {
    Payload payload_{};
    Block* block_;
    FCDENode* first_;
  };
};

class FCDENode::ChildRange {
 public:
  ChildRange(FCDENode* first, std::string_view name) : name_(name), next_(Seek(first, name)) {
    ++*this;
  }
  ChildRange begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return !at_; }
  FCDENode& operator*() const { return *at_; }
  ChildRange& operator++() {
    at_ = next_;
    if (at_) next_ = Seek(at_->next_, name_);
    return *this;
  }

  /// Null when the range is empty.
  FCDENode* First() const { return at_; }

 private:
  std::string_view name_;
  FCDENode* at_ = nullptr;
  FCDENode* next_;
};

class FCDENode::SubtreeRange {
 public:
  explicit SubtreeRange(FCDENode* root) : root_(root), at_(root) {}
  SubtreeRange begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return !at_; }
  FCDENode& operator*() const { return *at_; }
  SubtreeRange& operator++() {
    at_ = at_->NextIn(root_);
    return *this;
  }

 private:
  FCDENode* root_;
  FCDENode* at_;
};

inline FCDENode::ChildRange FCDENode::Children(std::string_view name) const {
  return {GetFirstNode(), name};
}

inline FCDENode::SubtreeRange FCDENode::Subtree() { return SubtreeRange(this); }

inline FCDENode& FCDENode::Append(FCDENode& child) {
  // As Insert behind the last child, by the shortest way, which each element of a file takes.
  if (child.parent_) child.Remove();
  FCDENode* const first = GetFirstNode();
  child.parent_ = this;
  child.next_ = nullptr;
  if (!first) {
    child.previous_ = &child;
    SetFirstNode(&child);
  } else {
    child.previous_ = first->previous_;
    first->previous_->next_ = &child;
    first->previous_ = &child;
  }
  return child;
}
