// The <source> element: reading one through its accessor, and writing one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/xml/element.h"

/// Where a source's values lie in their array. It believes no count beyond what the array holds.
class FUAccessor {
 public:
  /// Of no values.
  FUAccessor() = default;
  /// `source` may be null, or no source at all.
  explicit FUAccessor(const FCDENode* source);

  /// For matrices and keys, whose parameters exporters describe carelessly: a value is all the
  /// numbers of its stride.
  static FUAccessor OfWholeStride(const FCDENode* source);

  /// The array that a source reads, or null.
  static FCDENode* FindArray(const FCDENode& source);

  /// Null when there is none.
  FCDENode* GetArray() const { return array_; }
  std::size_t GetCount() const { return count_; }
  /// The number of components of a value; at least 1.
  std::size_t GetWidth() const { return width_; }
  /// Whether the values are the whole array, in order.
  bool IsPlain() const { return plain_; }

  /// The place of a component in the array.
  std::size_t IndexOf(std::size_t value, std::size_t component) const {
    return offset_ + value * stride_ + (columns_.empty() ? component : columns_[component]);
  }
  /// 0 beyond the values.
  float Get(std::size_t value, std::size_t component = 0) const;
  /// All values, each cut or filled up to `width` components.
  std::vector<float> CopyFloats(std::size_t width) const;
  /// The first component of each value of an array of names or ids.
  std::vector<std::string_view> CopyWords() const;

 private:
  std::size_t ReadArray();
  void ReadColumns(const FCDENode* accessor);

  std::span<const float> GetNumbers() const {
    return array_->HasFloats() ? array_->GetFloats() : parsed_;
  }

  FCDENode* array_ = nullptr;
  std::vector<float> parsed_;  // The numbers of an array of ints, which is kept as text.
  std::size_t count_ = 0;
  std::size_t offset_ = 0;
  std::size_t stride_ = 1;
  std::size_t width_ = 1;
  std::vector<std::size_t> columns_;  // Of the components, when unnamed parameters leave gaps.
  bool plain_ = true;
};

namespace kit {

/// What the accessor of a source that is written says of its values.
struct SourceLayout {
  std::string_view parameters;  ///< Their names, with spaces between; repeated as needed.
  std::string_view type = "float";
  std::size_t stride = 1;
};

/// The `<input>` of that semantic in `group`, which may be null; or null.
FCDENode* FindInput(const FCDENode* group, std::string_view semantic);
/// The element that this input names, or null.
FCDENode* FindInputSource(const FCDENode* group, std::string_view semantic);
/// Points the group's input of that semantic at `source`, adding the input when it is missing.
FCDENode& RequireInput(FCDENode& group, std::string_view semantic, FCDENode& source);
/// The reference "#id" to an element, which is given an id when it has none.
std::string ReferenceTo(FCDENode& element);

/// The source's own array of that name, which nothing else reads, to be filled.
FCDENode& RequireOwnArray(FCDENode& source, std::string_view name);
/// Makes the source's accessor and the count of its array agree with `size` entries.
void DescribeArray(FCDENode& array, std::size_t size, const SourceLayout& layout);
void StoreFloats(FCDENode& source, std::span<const float> values, const SourceLayout& layout);
void StoreWords(FCDENode& source, std::string_view array_name, std::span<const std::string> words,
                const SourceLayout& layout);

}  // namespace kit
