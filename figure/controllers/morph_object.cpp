#include "figure/controllers/morph_object.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/text.h"
#include "geometry/extra_source.h"
#include "geometry/int_source.h"
#include "kit/document.h"
#include "kit/id_table.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kInputs = "sparse_targets";
constexpr std::string_view kInput = "input";
constexpr std::string_view kSemantic = "semantic";
constexpr std::string_view kSource = "source";

/// One of the four lists: its input, the end of its source's id, and the form of that source.
struct List {
  std::string_view semantic;
  const char* id_suffix;
  TExtraSourceFormat format;
};

constexpr List kTargets{
    "MORPH_TARGET", "-sparse-morph-targets", {"IDREF_array", "MORPH_TARGET", "IDREF"}};
constexpr List kIndices{
    "MORPH_SPARSE", "-sparse-morph-indices", {"IDREF_array", "MORPH_SPARSE", "IDREF"}};
constexpr List kWeights{
    "MORPH_WEIGHT", "-sparse-morph-weights", {"float_array", "MORPH_WEIGHT", "float"}};
constexpr List kVertexCounts{"MORPH_VERT_COUNT", "-sparse-vertcount", kIntSourceFormat};

/// Stands in the list of targets for a geometry without an id. No geometry can be called so.
constexpr std::string_view kNoGeometry = "?";

/// Cuts the list to `count` entries, or fills it up.
template <class T>
void FitTo(int count, TArray<T>& list, const T& filler) {
  list.RemoveRange(count, list.Count());
  while (list.Count() < count) list.Push(filler);
}

}  // namespace

class TMorphObject::Reader {
 public:
  Reader(TMorphObject& object, const FCDENode& element) : object_(object) {
    for (FCDENode& child : element.Children()) {
      const std::string_view id = TExtraSourceFormat::IdOf(child);
      if (!id.empty()) sources_.try_emplace(id, Source{&child, 0, nullptr});
    }
  }

  void ReadInput(const FCDENode& input) {
    Source* found = Find(input.GetAttribute(kSource));
    if (!found || !TExtraSourceFormat::IsSource(*found->element)) return;
    const FCDENode& source = *found->element;
    const std::string_view semantic = input.GetAttribute(kSemantic);
    const auto reads = [&](const List& list) {
      return semantic == list.semantic && ++found->reads <= kMostReads;
    };
    if (reads(kTargets)) {
      for (const std::string& id : ReadIds(kTargets, source)) object_.targets_.Push({nullptr, id});
    } else if (reads(kIndices)) {
      for (const std::string& id : ReadIds(kIndices, source)) object_.indices_.Push(IndicesOf(id));
    } else if (reads(kWeights)) {
      AppendNumbers(kWeights.format.Read(source), object_.weights_);
    } else if (reads(kVertexCounts)) {
      object_.vertex_counts_id_ = TExtraSourceFormat::IdOf(source);
      AppendNumbers(kVertexCounts.format.Read(source), object_.vertex_counts_);
    }
  }

 private:
  /// Every input appends its source again. Without a limit a small file could ask for any amount of
  /// memory that way.
  static constexpr int kMostReads = 4;

  struct Source {
    FCDENode* element;
    int reads;
    CioSmartPtr<ICioIntSource> indices;  // Made once, however many targets name it.
  };

  Source* Find(std::string_view reference) {
    const auto found = sources_.find(WithoutHash(reference));
    return found == sources_.end() ? nullptr : &found->second;
  }

  static TArray<std::string> ReadIds(const List& list, const FCDENode& source) {
    TArray<std::string> ids;
    SplitOnWhitespace(list.format.Read(source), ids);
    return ids;
  }

  ICioIntSource* IndicesOf(std::string_view id) {
    Source* source = Find(id);
    if (!source) return nullptr;
    if (!source->indices) {
      source->indices = new TIntSource(nullptr, nullptr);
      source->indices->ReadExtra(source->element);
    }
    return source->indices;
  }

  TMorphObject& object_;
  std::unordered_map<std::string_view, Source> sources_;
};

/// A reader finds the sources by their ids, and the host may have given any. The schema knows a
/// source and its array in any technique, and wants their ids valid and unique in the whole file.
/// So each is written under a valid id that nothing else in the document has.
class TMorphObject::Writer {
 public:
  Writer(const TMorphObject& object, FCDENode& element)
      : object_(object), element_(element), document_ids_(element.GetDocument().GetIds()) {}

  void Write() {
    const std::string weights = Claim(UsualId(kWeights));
    const std::string targets = Claim(UsualId(kTargets));
    const std::string indices = Claim(UsualId(kIndices));
    const std::string& read_id = object_.vertex_counts_id_;
    const std::string counts = Claim(read_id.empty() ? UsualId(kVertexCounts) : read_id);

    kWeights.format.Write(element_, weights, object_.weights_.Count(),
                          FloatsToString(object_.weights_.Span()));
    WriteInts(counts, object_.vertex_counts_.Span());
    WriteTargets(targets);
    WriteIndices(indices);

    FCDENode& inputs = element_.AddChild(kInputs);
    WriteInput(inputs, kTargets, targets);
    WriteInput(inputs, kIndices, indices);
    WriteInput(inputs, kWeights, weights);
    WriteInput(inputs, kVertexCounts, counts);
    // What the document names later in this save must avoid these. The save forgets them again.
    for (FCDENode& source : element_.Subtree()) {
      if (const char* id = source.FindAttribute("id")) document_ids_.Enter(source, id);
    }
  }

 private:
  std::string UsualId(const List& list) const { return object_.morph_id_ + list.id_suffix; }

  /// An id for a source, whose array's id is that and kArraySuffix.
  std::string Claim(std::string_view wish) {
    if (wish.empty()) wish = "indices";
    const auto is_free = [&](const std::string& id) {
      return !ids_.contains(id) && !document_ids_.Find(id);
    };
    const auto is_taken = [&](const std::string& id) {
      return !is_free(id) || !is_free(id + std::string(TExtraSourceFormat::kArraySuffix));
    };
    std::string id = suffixes_.MakeUnique(kit::CleanId(wish), is_taken);
    ids_.insert(id + std::string(TExtraSourceFormat::kArraySuffix));
    return *ids_.insert(std::move(id)).first;
  }

  void WriteInts(const std::string& id, std::span<const int> values) {
    kIntSourceFormat.Write(element_, id, static_cast<int>(values.size()), IntsToString(values));
  }

  void WriteTargets(const std::string& id) {
    std::string text;
    for (const auto& [geometry, id_in_file] : object_.targets_) {
      const std::string_view word = geometry ? TextOrEmpty(geometry->GetId()) : id_in_file;
      text.append(" ").append(word.empty() ? kNoGeometry : word);
    }
    kTargets.format.Write(element_, id, object_.targets_.Count(), text);
  }

  /// A source that targets share is written once. A missing one gets an id that names nothing.
  void WriteIndices(const std::string& id) {
    std::unordered_map<ICioIntSource*, std::string> ids;
    TArray<ICioIntSource*> distinct;
    std::string text;
    for (ICioIntSource* source : object_.indices_) {
      const auto [entry, is_new] = ids.try_emplace(source);
      if (is_new) entry->second = Claim(source ? source->GetId() : "missing");
      if (is_new && source) distinct.Push(source);
      text.append(" ").append(entry->second);
    }
    kIndices.format.Write(element_, id, object_.indices_.Count(), text);
    for (ICioIntSource* source : distinct) {
      WriteInts(ids[source], std::span(source->GetValues(), source->GetValueCount()));
    }
  }

  static void WriteInput(FCDENode& inputs, const List& list, const std::string& id) {
    inputs.AddChild(kInput).SetAttribute(kSemantic, list.semantic).SetAttribute(kSource, '#' + id);
  }

  const TMorphObject& object_;
  FCDENode& element_;
  FUIdTable& document_ids_;
  std::unordered_set<std::string> ids_;
  FUSuffixes suffixes_;
};

void TMorphObject::Resolve(ICioDocument& document) {
  if (!std::exchange(needs_resolving_, false)) return;
  for (Target& target : targets_)
    target.geometry = document.FindGeometry(target.id_in_file.c_str());
}

void TMorphObject::AddTarget(ICioGeometry* geometry, ICioIntSource* indices, float weight,
                             int vertex_count) {
  // Uneven lists from a file would give the new target's values to another.
  FitTo(targets_.Count(), indices_, {});
  FitTo(targets_.Count(), weights_, 0.0f);
  FitTo(targets_.Count(), vertex_counts_, kNoVertexCount);
  targets_.Push({geometry, {}});
  indices_.Push(indices);
  weights_.Push(weight);
  vertex_counts_.Push(vertex_count);
}

int TMorphObject::GetVertexCount(int index) const {
  return vertex_counts_.HasIndex(index) ? vertex_counts_[index] : kNoVertexCount;
}

bool TMorphObject::SetWeight(int index, float weight) {
  if (!weights_.HasIndex(index)) return false;
  weights_[index] = weight;
  return true;
}

void TMorphObject::WriteExtra(FCDENode* element) { Writer(*this, *element).Write(); }

void TMorphObject::ReadExtra(FCDENode* element) {
  const FCDENode* inputs = element->FindChild(kInputs);
  if (!inputs) return;
  Reader reader(*this, *element);
  for (const FCDENode& input : inputs->Children()) {
    if (EqualsIgnoringCase(input.GetName(), kInput)) reader.ReadInput(input);
  }
  needs_resolving_ = true;
}
