/*
 * Collects morph targets, joins those of other accumulators to them, and writes them all to a
 * document's morph. When merged, a target either joins an earlier one of the same name or becomes
 * a new entry, with its deltas shifted by a base vertex. The name map changes its meaning on the
 * way: after merging it leads from a target's id to the id it came from, and after writing, from
 * those source ids to the ids of the geometries.
 */
#include "figure/accumulators/morph_accumulator.h"

#include <climits>
#include <vector>

#include "kit/entities/controller.h"

namespace {

/// The id that `target` came from, or else its own.
std::string SourceName(ICioMorphAccumulator& accumulator, ICioMorphTarget& target) {
  const char* mapped = accumulator.GetMappedName(target.GetId());
  return mapped ? mapped : target.GetId();
}

/// The curve of the weight of the target that was added last, or null. Only the kit can say which
/// that is: ICioMorph::GetTargetCount leaves out the targets that weren't read from a file.
CioSmartPtr<ICioAnimationCurve> LastWeightCurve(ICioMorph& morph) {
  const auto* controller = NativeOf<FCDController>(&morph);
  if (!controller || !controller->GetMorph()) return nullptr;
  const int last = static_cast<int>(controller->GetMorph()->GetMorphTargetCount()) - 1;
  CioSmartPtr<ICioAnimatedParameter> weight;
  return morph.GetTargetWeightAnimatedParameter(last, weight) ? weight->GetCurve(0) : nullptr;
}

}  // namespace

CioResult TMorphAccumulator::SetMethod(int method) {
  method_ = method;
  return CioOk;
}

CioResult TMorphAccumulator::AddTarget(const char* id, const char* name,
                                       CioSmartPtr<ICioMorphTarget>& out, float weight,
                                       int vertex_count) {
  if (!id) return CioErrInvalidArg;
  TMorphTarget& target = Add({new TMorphTarget(id, name, document_), weight, vertex_count});
  // The origin is the id that the target ended up with, read back from it, not the argument.
  target.AddOrigin(target.GetId());
  out = &target;
  return CioOk;
}

CioResult TMorphAccumulator::SetVertexCount(int count) {
  if (count < 0) return CioErrInvalidArg;
  vertex_count_ = count;
  return CioOk;
}

// Puts the other's vertices behind those counted here: with 100 here and 20 there, the deltas go
// in from 100 on and the count becomes 120. If the other counts no vertices, its targets are left
// out and the call still succeeds.
bool TMorphAccumulator::Merge(ICioMorphAccumulator* other) {
  if (!other) return false;
  const int count = other->GetVertexCount();
  if (count < 1) return true;
  // Compared by subtraction, since the sum itself could overflow.
  if (count > INT_MAX - vertex_count_) return false;
  MergeAt(*other, vertex_count_);
  vertex_count_ += count;
  return true;
}

void TMorphAccumulator::MergeAt(ICioMorphAccumulator& other, int base) {
  // `other` may be this accumulator, and grow meanwhile.
  const int target_count = other.GetTargetCount();
  for (int i = 0; i < target_count; ++i) {
    ICioMorphTarget& source = *other.GetTarget(i);
    const auto add = [&](TMorphTarget* target) {
      return &Add({target, other.GetTargetWeight(i), other.GetTargetVertexCount(i)});
    };
    // The first targets are taken over as they are, ids included, but as copies: later merges
    // change them, and `other` still has its own.
    if (auto* first = base == 0 ? dynamic_cast<TMorphTarget*>(&source) : nullptr) {
      add(new TMorphTarget(first->GetId(), first->GetName(), nullptr))->Join(*first, 0);
      // The lookup by name is passed over here, so two targets that share a name in the first
      // accumulator stay separate.
      continue;
    }

    std::string source_name = SourceName(other, source);
    if (source_name.empty()) source_name = "morph";
    // A source that joins an existing target adds its deltas only. The weight and vertex count
    // remain those of the target's first entry.
    TMorphTarget* target = merge_by_name_ ? FindTarget(source.GetName()) : nullptr;
    if (!target) target = add(new TMorphTarget(source_name.c_str(), source.GetName(), document_));
    // Only the first source goes into the name map, while each one is added to the origins. If s1
    // and then s2 join a target made here from s1, the map still leads to s1.
    name_map_.try_emplace(target->GetId(), source_name);
    target->AddOrigin(std::move(source_name));
    target->Join(source, base);
  }
}

void TMorphAccumulator::WeldVertices(std::span<const int> welding_map) {
  // One array, as long as the map, is handed to the targets in turn instead of being allocated for
  // each.
  std::vector<int> givers(welding_map.size(), TMorphTarget::kNoGiver);
  for (const Entry& entry : entries_) entry.target->WeldVertices(welding_map, givers);
}

void TMorphAccumulator::RenumberVertices(std::span<const int> vertex_map) {
  for (const Entry& entry : entries_) entry.target->RenumberVertices(vertex_map);
}

bool TMorphAccumulator::WriteToMorph(ICioMorph* morph) {
  if (!morph) return false;
  // Any method other than relative is written as normalized, with full positions instead of sparse
  // deltas.
  const bool sparse = method_ == CioMorphRelative;
  morph->SetMethod(sparse ? CioMorphRelative : CioMorphNormalized);
  ICioDocument* document = morph->GetDocument();
  if (!document || !morph->GetBaseGeometry()) return false;

  // Built separately because SourceName still reads the old map inside the loop. A return halfway
  // also leaves that map as it was.
  std::unordered_map<std::string, std::string> written;
  for (const Entry& entry : entries_) {
    TMorphTarget& target = *entry.target;
    CioSmartPtr<ICioGeometry> geometry;
    if (document->CreateGeometry(target.GetId(), geometry) != CioOk) return false;
    // The id is read back from the geometry, not assumed to be the one asked for.
    const char* id = geometry->GetId();
    if (!id) return false;
    // When several targets claim the same source id, the first one written keeps it.
    written.try_emplace(SourceName(*this, target), id);
    for (const std::string& origin : target.Origins()) written.try_emplace(origin, id);
    (sparse ? WriteSparse : WriteFull)(entry, *geometry, *morph);
  }
  name_map_ = std::move(written);
  return true;
}

const char* TMorphAccumulator::GetMappedName(const char* key) {
  const auto found = key ? name_map_.find(key) : name_map_.end();
  return found == name_map_.end() ? nullptr : found->second.c_str();
}

TMorphTarget& TMorphAccumulator::Add(Entry entry) {
  // Moving the entry moves only its pointer, so this reference and the name viewed by the map's
  // key stay valid.
  TMorphTarget& target = *entry.target;
  // A later target of the same name doesn't replace the first, which therefore receives all merges
  // by that name.
  first_by_name_.try_emplace(target.GetName(), &target);
  entries_.Push(std::move(entry));
  return target;
}

TMorphTarget* TMorphAccumulator::FindTarget(std::string_view name) const {
  const auto found = first_by_name_.find(name);
  return found == first_by_name_.end() ? nullptr : found->second;
}

void TMorphAccumulator::WriteSparse(const Entry& entry, ICioGeometry& geometry, ICioMorph& morph) {
  TMorphTarget& target = *entry.target;
  geometry.SetName(target.GetName());
  const std::string indices_id = std::string(target.GetId()) + "-indices";
  CioSmartPtr<ICioIntSource> indices;
  // This call supplies the index source that WriteSparseTarget then fills, so the two can't change
  // places.
  morph.AddSparseTarget(&geometry, indices_id.c_str(), indices, entry.weight, entry.vertex_count);
  target.WriteSparseTarget(&geometry, indices);
}

void TMorphAccumulator::WriteFull(const Entry& entry, ICioGeometry& geometry, ICioMorph& morph) {
  TMorphTarget& target = *entry.target;
  target.WriteTargetPositions(&geometry, morph.GetBaseGeometry());
  // LastWeightCurve goes by the last target in the morph. After a failed AddTarget that would be a
  // different one, and the keys would land on its curve.
  if (morph.AddTarget(&geometry, entry.weight) != CioOk || target.GetWeightKeyCount() == 0) return;
  const CioSmartPtr<ICioAnimationCurve> curve = LastWeightCurve(morph);
  for (int i = 0; curve && i < target.GetWeightKeyCount(); ++i) {
    const TWeightKey key = WeightKeyOf(target, i);
    curve->AddKey(key.interpolation, key.time, key.value, key.parameters.data());
  }
}

ICioMorphAccumulator* CioCreateMorphAccumulator(ICioDocument* document) {
  return new TMorphAccumulator(document);
}
