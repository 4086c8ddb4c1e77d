#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kit/xml/arena.h"
#include "kit/xml/element.h"

/// Why a load or a save can't go on. It never leaves the kit.
class FUError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How deep the elements of a file may nest. It bounds every recursion over what was loaded.
inline constexpr std::size_t kMaxElementDepth = 1024;

/// The memory of many elements, which end together.
class FUTree {
 public:
  explicit FUTree(FCDocument& document) : document_(&document) {}
  FUTree(const FUTree&) = delete;
  FUTree& operator=(const FUTree&) = delete;

  FCDocument& GetDocument() const { return *document_; }
  void SetDocument(FCDocument& document) { document_ = &document; }

  /// A node that has no parent yet.
  FCDENode& NewNode(std::string_view name, FCDENode::Kind kind = FCDENode::Kind::kElement) {
    return New<FCDENode>(Intern(name), kind);
  }
  /// The tree frees the object's memory, but doesn't run its destructor.
  template <class T, class... Arguments>
  T& New(Arguments&&... arguments) {
    static_assert(alignof(T) <= alignof(void*));
    return *new (arena_.Cut(sizeof(T))) T{std::forward<Arguments>(arguments)...};
  }
  FUArena& GetArena() { return arena_; }
  /// A copy of `text` that lasts as long as the tree.
  const char* CopyText(std::string_view text);
  /// The same, but texts that a file repeats, such as the addresses of its few materials or a name
  /// that is the id, may share one copy.
  const char* ShareText(std::string_view text);
  /// The tree's one copy of the name of an element or attribute.
  const FUName& Intern(std::string_view name) {
    const FUName* recent = recent_names_[Hint(name)];
    return recent && IsSameName(recent->text, name) ? *recent : Enter(name);
  }
  /// The same for a name that a parser hands over as text of its own, which it tends to keep at
  /// one address.
  const FUName& InternAt(const char* name) {
    Spelled& spelled =
        spelled_names_[reinterpret_cast<std::uintptr_t>(name) / 8 % spelled_names_.size()];
    if (spelled.at != name || !IsSpelled(*spelled.name, name)) spelled = {name, &Intern(name)};
    return *spelled.name;
  }
  /// The name of ids, which the reader looks for among each element's attributes.
  const FUName& GetIdName() const { return *id_name_; }
  FUFloats& NewFloats() { return float_lists_.emplace_back(arena_); }
  FUInts& NewInts() { return int_lists_.emplace_back(arena_); }

  /// An element that was read with an id, and how deep in the file it stands.
  struct IdHolder {
    FCDENode* element;
    std::uint32_t depth;  // 0 for the root.
    /// FUIdTable::Hash of the id, taken while its text was at hand, while the ids are plain; 0 for
    /// an empty id and for the root's, which is nobody's.
    std::uint32_t hash;
  };
  /// `id` is the element's, and `is_foreign` tells that it stands in an extra or a technique, or
  /// is one.
  void NoteIdHolder(FCDENode& element, std::string_view id, std::size_t depth, bool is_foreign);
  /// Makes room ahead for the holders of a file of that many bytes, as many as a scene that names
  /// each of its nodes could have. A large scene's holders would otherwise be copied at each
  /// doubling, and the pages of every smaller copy touched; room that no holder takes is never
  /// touched. A denser file, or one beyond a few hundred megabytes, only grows the list as usual.
  void ExpectIdHolders(std::size_t file_size) {
    id_holders_.reserve(std::min(file_size / kBytesPerIdHolder, kMostIdHoldersAhead));
  }
  /// The elements that were read with an id, in the order of the file, so that entering their ids
  /// needs no walk of every element. They are answered once.
  std::vector<IdHolder> TakeIdHolders() { return std::exchange(id_holders_, {}); }
  /// Whether every id below the root stands outside extras and techniques, and could be held by a
  /// list or an address. Then the order of the claims to the ids matters only where one repeats.
  bool AreIdsPlain() const { return ids_are_plain_; }

 private:
  FCDocument* document_;
  FUArena arena_;
  FUArena texts_;
  struct SharedText {
    const char* text;
    std::uint32_t size;
    std::uint32_t hash;
  };
  // The latest of each hash. A large scene refers to thousands of meshes in turn, each some
  // thousands of texts after its last use; the few pages of a table that keeps them cost less
  // than the copies it spares.
  using SharedTexts = std::array<SharedText, 8192>;
  std::unique_ptr<SharedTexts> shared_texts_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
    std::size_t operator()(const FUName& name) const { return (*this)(name.text); }
  };
  struct NameEqual {
    using is_transparent = void;
    static std::string_view TextOf(std::string_view text) { return text; }
    static std::string_view TextOf(const FUName& name) { return name.text; }
    bool operator()(const auto& one, const auto& other) const {
      return TextOf(one) == TextOf(other);
    }
  };
  std::unordered_set<FUName, NameHash, NameEqual> names_;
  std::array<const FUName*, 256> recent_names_{};  // A file uses few names, over and over.
  struct Spelled {
    const char* at;
    const FUName* name;
  };
  std::array<Spelled, 64> spelled_names_{};
  const FUName* id_name_ = &Intern("id");  // After the names, which it is one of.

  /// Whether `text` ends where `name` does, and reads the same up to there. It reads no further
  /// into `text` than the first byte that differs, or its end.
  static bool IsSpelled(const FUName& name, const char* text) {
    const char* const own = name.text.c_str();
    for (std::size_t i = 0; own[i] == text[i]; ++i) {
      if (!own[i]) return i == name.text.size();
    }
    return false;
  }

  static std::size_t Hint(std::string_view name) {
    // Two letters at each end, or names alike at their ends, such as "node" and "name", would keep
    // taking each other's place. Their bytes and the size are mixed by one multiplication, whose
    // top bits pick the slot.
    const std::size_t size = name.size();
    std::uint16_t head = 0;
    std::uint16_t tail = 0;
    if (size >= sizeof(head)) {
      head = kit::ReadWord<std::uint16_t>(name.data());
      tail = kit::ReadWord<std::uint16_t>(name.data() + size - sizeof(tail));
    } else if (size) {
      head = static_cast<unsigned char>(name[0]);
    }
    const std::uint64_t key =
        std::uint64_t{head} << 32 | std::uint64_t{tail} << 16 | (size & 0xFFFF);
    static_assert(std::tuple_size_v<decltype(recent_names_)> == 1 << 8);
    return key * 0x9E3779B97F4A7C15 >> (64 - 8);
  }
  const FUName& Enter(std::string_view name);
  std::pmr::deque<FUFloats> float_lists_{&arena_};
  std::pmr::deque<FUInts> int_lists_{&arena_};
  // The fewest bytes that a file of many named elements spends on each: a node names itself and
  // holds its transforms and an instance; a mesh names its arrays, which hold numbers.
  static constexpr std::size_t kBytesPerIdHolder = 128;
  // Where a system commits the room it reserves, as Windows does, a file of a few ids mustn't ask
  // for a commit of an eighth of its size: the room made ahead stops at 32 MB.
  static constexpr std::size_t kMostIdHoldersAhead = (std::size_t{32} << 20) / sizeof(IdHolder);
  std::vector<IdHolder> id_holders_;
  bool ids_are_plain_ = true;
};
