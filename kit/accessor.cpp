/*
 * Reads a source's values out of its array, and writes a source anew. Reading measures the array
 * first and then lays the accessor's offset, stride and parameters over it, so the count is held
 * to what the array has. Writing finds or makes an array of the source's own, fills it, and only
 * then rewrites the accessor to match. The two meet in the kShared flag: the reading constructor
 * puts it on an array that lies outside the source, and the writer then leaves that array's
 * contents alone.
 */
#include "kit/accessor.h"

#include <algorithm>
#include <numeric>

#include "kit/document.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

bool IsArray(const FCDENode& element) { return element.GetName().ends_with("_array"); }

FCDENode* FindOwnArray(const FCDENode& source) {
  for (FCDENode& child : source.Children()) {
    if (IsArray(child)) return &child;
  }
  return nullptr;
}

const FCDENode* AccessorOf(const FCDENode& source) {
  return source.FindPath("technique_common/accessor");
}

/// The array that the accessor names, else the source's own.
FCDENode* ArrayOf(const FCDENode& source, const FCDENode* accessor) {
  source.GetDocument().SpendOnSearch(source);
  const char* url = accessor ? accessor->GetAttribute("source") : "";
  FCDENode* array = source.GetDocument().GetIds().Resolve(url);
  // A url that leads to an element other than an array counts as no url.
  return array && IsArray(*array) ? array : FindOwnArray(source);
}

/// How many numbers a parameter of a type such as "float", "float3" or "float4x4" takes.
std::size_t SizeOfType(std::string_view type) {
  // Digits multiply, so "float3" gives 3 and "float4x4" gives 4 * 4 = 16. Once the size has passed
  // 4 no digit counts, which keeps the result at 16 or less whatever the file says.
  std::size_t size = 1;
  for (const char c : type.substr(0, std::string_view("double4x4").size())) {
    if (c >= '2' && c <= '4' && size <= 4) size *= c - '0';
  }
  return size;
}

}  // namespace

FUAccessor::FUAccessor(const FCDENode* source) {
  if (!source || !source->Is(kit::kSource)) return;
  const FCDENode* accessor = AccessorOf(*source);
  array_ = ArrayOf(*source, accessor);
  if (!array_) return;
  if (array_->GetParent() != source) array_->Set(FCDENode::kShared);

  const std::size_t size = ReadArray();
  ReadColumns(accessor);
  // The last value needs room only up to its last component, not for a whole stride. With 11
  // numbers, offset 0, stride 4 and width 3, the first value ends at 3 and the count is (11 - 3) /
  // 4 + 1 = 3, where 11 / 4 would lose one.
  const std::size_t end_of_first = IndexOf(0, width_ - 1) + 1;
  count_ = end_of_first > size ? 0 : (size - end_of_first) / stride_ + 1;
  if (accessor) count_ = std::min(count_, kit::ParseSize(accessor->GetAttribute("count"), count_));
  plain_ = offset_ == 0 && stride_ == width_ && count_ * stride_ == size;
  // No data bounds the width of an empty source, which a caller may go on to fill.
  if (count_ == 0) width_ = std::min<std::size_t>(width_, 16);
}

FCDENode* FUAccessor::FindArray(const FCDENode& source) {
  return ArrayOf(source, AccessorOf(source));
}

std::size_t FUAccessor::ReadArray() {
  if (array_->HasFloats()) return array_->GetFloats().size();
  const std::string_view text = array_->GetText();
  array_->GetDocument().Spend(text.size());
  // Other words are only counted. parsed_ stays empty, so Get gives 0 for them and CopyWords is
  // the way to read them.
  if (!array_->Is("int_array")) return kit::SplitWords(text).size();
  parsed_ = kit::ParseFloats(text);
  return parsed_.size();
}

void FUAccessor::ReadColumns(const FCDENode* accessor) {
  if (!accessor) return;
  std::size_t span = 0;
  std::size_t named = 0;
  for (const FCDENode& parameter : accessor->Children(kit::kParam)) {
    const bool is_named = *parameter.GetAttribute("name");
    for (std::size_t size = SizeOfType(parameter.GetAttribute("type")); size > 0; --size, ++span) {
      if (!is_named) continue;
      // While every component so far is named, each is its own column and needs no list. Most
      // sources are so.
      if (named++ == span) continue;
      // At the first gap, the columns before it are filled in as 0, 1, 2 and so on. For a named,
      // an unnamed and another named float, the list starts as {0} and becomes {0, 2}, with a
      // width of 2.
      if (columns_.empty()) {
        columns_.resize(named - 1);
        std::iota(columns_.begin(), columns_.end(), std::size_t{0});
      }
      columns_.push_back(span);
    }
  }
  accessor->GetDocument().Spend(span);
  offset_ = kit::ParseSize(accessor->GetAttribute("offset"), 0);
  // At least the span, so that values don't overlap, and at least 1, since the constructor divides
  // by it.
  stride_ = std::max({kit::ParseSize(accessor->GetAttribute("stride"), 1), span, std::size_t{1}});
  // A parameter without a name is to be skipped, unless the file names none at all.
  width_ = named ? named : span ? span : stride_;
}

FUAccessor FUAccessor::OfWholeStride(const FCDENode* source) {
  FUAccessor accessor(source);
  if (accessor.count_ == 0) return accessor;
  const std::size_t size = accessor.GetNumbers().size();
  // The count was worked out for the narrower width, so the last value may lack the end of its
  // stride. The columns then stay as they were read.
  if (accessor.offset_ + accessor.count_ * accessor.stride_ <= size) {
    accessor.columns_.clear();
    accessor.width_ = accessor.stride_;
  }
  return accessor;
}

float FUAccessor::Get(std::size_t value, std::size_t component) const {
  if (value >= count_ || component >= width_) return 0;
  const std::size_t index = IndexOf(value, component);
  // The array may have been edited since it was measured.
  return index < GetNumbers().size() ? GetNumbers()[index] : 0;
}

std::vector<float> FUAccessor::CopyFloats(std::size_t width) const {
  if (array_) array_->GetDocument().Spend(count_ * width);
  std::vector<float> values;
  values.reserve(count_ * width);
  for (std::size_t value = 0; value < count_; ++value) {
    for (std::size_t component = 0; component < width; ++component) {
      values.push_back(Get(value, component));
    }
  }
  return values;
}

std::vector<std::string_view> FUAccessor::CopyWords() const {
  if (!array_) return {};
  const std::vector<std::string_view> all = kit::SplitWords(array_->GetText());
  std::vector<std::string_view> words;
  // The text is split afresh and may have changed since the count was taken, hence the second
  // bound.
  for (std::size_t value = 0; value < count_ && IndexOf(value, 0) < all.size(); ++value) {
    words.push_back(all[IndexOf(value, 0)]);
  }
  return words;
}

namespace kit {

FCDENode* FindInput(const FCDENode* group, std::string_view semantic) {
  if (!group) return nullptr;
  group->GetDocument().SpendOnSearch(*group);
  return group->FindChild(kit::kInput, "semantic", semantic);
}

FCDENode* FindInputSource(const FCDENode* group, std::string_view semantic) {
  const FCDENode* input = FindInput(group, semantic);
  return input ? input->GetDocument().GetIds().Resolve(input->GetAttribute("source")) : nullptr;
}

FCDENode& RequireInput(FCDENode& group, std::string_view semantic, FCDENode& source) {
  FCDENode* input = FindInput(&group, semantic);
  if (!input) input = &AddInOrder(group, kit::kInput).SetAttribute("semantic", semantic);
  return input->SetAttribute("source", ReferenceTo(source));
}

std::string ReferenceTo(FCDENode& element) {
  return '#' + std::string(element.GetDocument().GetIds().Require(element));
}

FCDENode& RequireOwnArray(FCDENode& source, std::string_view name) {
  FUIdTable& ids = source.GetDocument().GetIds();
  const std::string id = ids.Require(source);
  FCDENode* array = FindOwnArray(source);
  if (array && array->Has(FCDENode::kShared)) {
    // Its other readers keep it, in a source that only holds it.
    FCDENode& holder = source.GetTree().NewNode(kit::kSource);
    if (FCDENode* parent = source.GetParent()) parent->Insert(holder, &source);
    ids.Assign(holder, id + "-shared");
    // The old array takes its id along, so accessors that name it still find it. The exchange
    // leaves `array` null, which makes the code below add a new one here. This source's accessor
    // is not updated until DescribeArray runs.
    holder.Append(*std::exchange(array, nullptr));
  }
  if (!array) array = &AddInOrder(source, name);
  array->SetName(name);
  if (!*array->GetAttribute("id")) ids.Assign(*array, id + "-array");
  return *array;
}

// The array must already sit in its source, the stride must not be 0, and there must be a name to
// repeat: "X Y" with a stride of 4 floats gives X, Y, X, Y. With "float4x4", a stride of 16 makes
// one parameter, as 16 / 16 = 1.
void DescribeArray(FCDENode& array, std::size_t size, const SourceLayout& layout) {
  array.SetCount(size);
  FCDENode& accessor =
      RequireChild(RequireChild(*array.GetParent(), kit::kTechniqueCommon), kit::kAccessor);
  accessor.SetAttribute("source", ReferenceTo(array)).SetCount(size / layout.stride);
  accessor.SetAttribute("stride", std::to_string(layout.stride)).RemoveAttribute("offset");

  const std::vector<std::string_view> names = SplitWords(layout.parameters);
  auto parameters = accessor.Children(kit::kParam);
  for (std::size_t i = 0; i < layout.stride / SizeOfType(layout.type); ++i) {
    FCDENode* parameter = parameters.First();
    (parameter ? *parameter : accessor.AddChild(kit::kParam))
        .SetAttribute("name", names[i % names.size()])
        .SetAttribute("type", layout.type);
    ++parameters;
  }
  for (FCDENode& surplus : parameters) surplus.Release();
}

void StoreFloats(FCDENode& source, std::span<const float> values, const SourceLayout& layout) {
  FCDENode& array = RequireOwnArray(source, kit::kFloatArray);
  array.SetFloats(values);
  DescribeArray(array, values.size(), layout);
}

void StoreWords(FCDENode& source, std::string_view array_name, std::span<const std::string> words,
                const SourceLayout& layout) {
  std::string text;
  // A word must not be empty or hold a space, because the array is split into words again when it
  // is read.
  for (const std::string& word : words) text.append(text.empty() ? "" : " ").append(word);
  DescribeArray(RequireOwnArray(source, array_name).SetText(text), words.size(), layout);
}

}  // namespace kit
