/*
 * Merges the meshes, materials and morph targets of a list of bones, then writes the result to a
 * document as a skinned figure. MergeBones appends the bones in list order, welds the seams, drops
 * what no polygon uses, and gathers the weights before it centres the mesh. Welding and compaction
 * each apply one vertex map to both the mesh and the morph targets, which keeps the two in step.
 * CreateFigure runs the merge itself if that hasn't been done, then creates, fills and links the
 * document's objects.
 */
#include "figure/accumulators/figure_accumulator.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>
#include <unordered_map>

#include "core/text.h"
#include "figure/accumulators/mesh_compaction.h"
#include "figure/accumulators/rig_geometry.h"
#include "figure/accumulators/weight_accumulator.h"

namespace {

/// Puts all of a bone's polygons into a group named after its node. A bone merged a second time
/// keeps the group it was given.
void GroupPolygonsByNode(ICioGeometryAccumulator& mesh, ICioNode& node) {
  // The id stands in for a missing or empty name. A node with neither leaves the polygons without
  // a new group.
  const char* name = node.GetName();
  if (!name || !*name) name = node.GetId();
  if (!name) return;
  int group = 0;
  while (group < mesh.GetGroupCount() && !SameText(mesh.GetGroupName(group), name)) ++group;
  if (group == mesh.GetGroupCount()) group = mesh.AddGroup(name);
  for (int i = 0; i < mesh.GetPolygonCount(); ++i) mesh.AddPolygonToGroup(group, i);
}

std::vector<ICioPolygon*> PolygonsOf(ICioGeometryAccumulator& mesh) {
  std::vector<ICioPolygon*> polygons(mesh.GetPolygonCount());
  for (int i = 0; i < std::ssize(polygons); ++i) polygons[i] = mesh.GetPolygon(i);
  return polygons;
}

}  // namespace

// A repeated symbol gets the new material but keeps its single place in the list.
void TFigureAccumulator::AddMaterial(ICioMaterial* material, const char* symbol) {
  Materials().Bind(symbol, material, TMaterialTable::OnRepeat::kReplaceMaterial);
}

// A null bone is accepted here too, but makes MergeBones fail later.
bool TFigureAccumulator::AddBone(ICioBoneAccumulator* bone) {
  bones_.Push(bone);
  return true;
}

// The pair is only recorded. Seams are looked up during the merge, so welds may be added before
// the bones they concern.
CioResult TFigureAccumulator::AddWeld(ICioNode* first, ICioNode* second) {
  if (!first || !second) return CioErrInvalidArg;
  weld_pairs_.Push({first, second});
  return CioOk;
}

bool TFigureAccumulator::MergeBones() {
  // CreateFigure calls this as well, so a host may merge beforehand without having the mesh welded
  // and centred twice.
  if (merged_) return true;
  if (!GetNode()) return false;

  ReserveMesh();
  for (ICioBoneAccumulator* bone : bones_) {
    // Bones merged before a failure have their skip flag set, so another call passes over them and
    // goes on with the one that failed.
    if (!bone || !MergeBone(*bone)) return false;
  }
  // Taken after the last append, so that the list covers the polygons of every bone.
  const std::vector<ICioPolygon*> polygons = PolygonsOf(Mesh());
  // Welding has to come first: it reads the indices that MergeBone stored in the bones, and
  // compaction would put them out of date. Vertices that welding leaves without a corner can then
  // be dropped.
  if (weld_vertices_) Weld(polygons);
  if (compact_geometry_) Compact(polygons);

  // The zones are measured where the host put the mesh, so it is centred only afterwards.
  weights_ = new TWeightAccumulator;
  if (!weights_->AccumulateFigure(this, &Mesh())) return false;
  if (ICioPoserRig* rig = GetNode()->GetPoserRig()) {
    const TVec3 center = CenterOf(rig);
    Mesh().Translate(-center.x, -center.y, -center.z);
  }
  merged_ = true;
  return true;
}

void TFigureAccumulator::ReserveMesh() {
  const auto total = [&](int (ICioGeometryAccumulator::*count)()) {
    // The sum is made in 64 bits and capped at INT_MAX, so that many large bones can't overflow an
    // int. Bones that will be skipped are counted too.
    std::int64_t sum = 0;
    for (ICioBoneAccumulator* bone : bones_) {
      if (bone) sum += (bone->GetGeometryAccumulator()->*count)();
    }
    return static_cast<int>(std::min<std::int64_t>(sum, INT_MAX));
  };
  Mesh().ReservePositions(total(&ICioGeometryAccumulator::GetPositionCount));
  Mesh().ReserveNormals(total(&ICioGeometryAccumulator::GetNormalCount));
  Mesh().ReserveUVs(total(&ICioGeometryAccumulator::GetUVCount));
  Mesh().ReservePolygons(total(&ICioGeometryAccumulator::GetPolygonCount));
}

bool TFigureAccumulator::MergeBone(ICioBoneAccumulator& bone) {
  // A skipped bone counts as a success, and its weld indices stay as they are.
  if (bone.GetSkipMerge()) return true;
  ICioGeometryAccumulator& part = *bone.GetGeometryAccumulator();
  // Checked first, so that a bone which fails is left as it was, and can be merged once mended.
  if (!bone.GetNode() || !ListsWhatItUses(part)) return false;

  // The bone's vertices start here: if the mesh has 100 positions and the bone 3, they become 100,
  // 101 and 102.
  const int base = Mesh().GetPositionCount();
  // This changes the bone's own mesh, and must happen before Append if the group is to go along.
  if (bone_facet_groups_) GroupPolygonsByNode(part, *bone.GetNode());
  Mesh().Append(&part);

  for (int i = 0; i < bone.GetMaterialCount(); ++i) {
    // The first material bound to a symbol wins. One given to the figure before the merge beats
    // those of the bones, and an earlier bone beats a later one.
    Materials().Bind(bone.GetMaterialSymbol(i), bone.GetMaterial(i),
                     TMaterialTable::OnRepeat::kKeepMaterial);
  }

  std::vector<int> vertices(part.GetPositionCount());
  std::iota(vertices.begin(), vertices.end(), base);
  // Marks the bone as merged, so that a bone listed twice is appended once.
  bone.SetSkipMerge(true);
  bone.SetWeldIndices(static_cast<int>(vertices.size()), vertices.data());

  // The mesh says where the deltas belong; the host needn't have counted any bone's vertices.
  ICioMorphAccumulator& morphs = *bone.GetMorphAccumulator();
  if (!vertices.empty() || morphs.GetVertexCount() > 0) Morphs().MergeAt(morphs, base);
  // MergeAt doesn't touch the count, so it is brought level with the mesh here, even when the bone
  // had no morphs to merge.
  Morphs().SetVertexCount(Mesh().GetPositionCount());
  return true;
}

std::vector<TSeam> TFigureAccumulator::FindSeams() const {
  std::unordered_map<const ICioNode*, int> first_bones;
  // In both maps the first entry stays. If two bones share a node, the earlier one is the partner;
  // of the welds (A, B) and (A, C), only the first makes a seam. Null bones can't get this far,
  // since MergeBones has failed on them.
  for (int i = 0; i < bones_.Count(); ++i) first_bones.try_emplace(bones_[i]->GetNode(), i);
  std::unordered_map<const ICioNode*, const ICioNode*> partners;
  for (const WeldPair& pair : weld_pairs_) partners.try_emplace(pair.first, pair.second);

  std::vector<TSeam> seams;
  // With bones on the nodes A, B and C and the welds (B, A) and (C, B), the seams are {1, 0} and
  // {2, 1}. A weld with a node that has no bone gives none.
  for (int i = 0; i < bones_.Count(); ++i) {
    const auto partner = partners.find(bones_[i]->GetNode());
    if (partner == partners.end()) continue;
    const auto partner_bone = first_bones.find(partner->second);
    if (partner_bone != first_bones.end()) seams.push_back({i, partner_bone->second});
  }
  return seams;
}

void TFigureAccumulator::Weld(std::span<ICioPolygon* const> polygons) {
  const std::vector<TSeam> seams = FindSeams();
  if (seams.empty()) return;
  std::vector<TBoneVertices> bones;
  for (ICioBoneAccumulator* bone : bones_) bones.push_back(TBoneVertices::Of(*bone));
  const std::vector<int> map =
      MakeWeldingMap(Mesh().GetPositionCount(), bones, seams, weld_tolerance_);
  WeldCorners(map, polygons, Mesh().EditNormals());
  Morphs().WeldVertices(map);
}

// The map is kept for the host and also applied to the morph deltas, which still go by the numbers
// from before compaction.
void TFigureAccumulator::Compact(std::span<ICioPolygon* const> polygons) {
  const std::vector<int> map = CompactMesh(Mesh(), polygons);
  vertex_map_.Assign(static_cast<int>(map.size()), map.data());
  Morphs().RenumberVertices(map);
}

bool TFigureAccumulator::CreateFigure(CioSmartPtr<ICioMorph>& morph, CioSmartPtr<ICioSkin>& skin,
                                      CioSmartPtr<ICioSkinInstance>& skin_instance,
                                      bool with_weights) {
  if (!MergeBones()) return false;
  ICioNode& root = *GetNode();
  ICioDocument* document = DocumentOf(root.GetScene());
  if (!document || !root.GetId()) return false;
  // The ids asked for are built on the root's: hip leads to hip-skinInstance, hip-geom, hip-morph
  // and hip-skin.
  const std::string id = root.GetId();

  // The carrier becomes a sibling of the root, or its child when the root has no parent.
  ICioNode& parent = root.GetParent() ? *root.GetParent() : root;
  CioSmartPtr<ICioNode> carrier;
  if (parent.AddChild((id + "-skinInstance").c_str(), carrier) != CioOk) return false;
  CioSmartPtr<ICioGeometry> geometry;
  if (document->CreateGeometry((id + "-geom").c_str(), geometry) != CioOk) return false;
  // Without targets no morph is created, `morph` is left as the caller passed it, and the skin
  // refers to the mesh directly.
  const bool has_morphs = Morphs().GetTargetCount() > 0;
  if (has_morphs) {
    if (document->CreateMorph((id + "-morph").c_str(), morph) != CioOk) return false;
    morph->SetBaseGeometry(geometry);
  }
  if (document->CreateSkin((id + "-skin").c_str(), skin) != CioOk) return false;

  if (!Mesh().WriteToGeometry(geometry)) return false;
  if (has_morphs && !Morphs().WriteToMorph(morph)) return false;
  // The skin takes its list of vertices from its target when that is set, so the mesh comes first.
  if (has_morphs) {
    skin->SetTargetMorph(morph);
  } else {
    skin->SetTargetGeometry(geometry);
  }
  if (with_weights) WriteWeights(*skin);

  if (carrier->CreateSkinInstance(skin_instance) != CioOk) return false;
  skin_instance->SetSkin(skin);
  skin_instance->SetSkeletonRoot(&root);
  skin_instance->GetJointCount();  // Has the instance look its joints up now.
  BindMaterials(*skin_instance);
  return true;
}

void TFigureAccumulator::WriteWeights(ICioSkin& skin) {
  // MergeBones has applied any centring to the mesh itself, so a translation by zero is enough
  // here.
  skin.SetBindShapeMatrix(Translation({0, 0, 0}).data());
  weights_->WriteToSkin(&skin, GetNode()->GetPoserRig());
  // Every pair is written, including those that gave no seam and those recorded while welding was
  // switched off.
  for (const WeldPair& pair : weld_pairs_) skin.AddWeld(pair.first, pair.second);
}

void TFigureAccumulator::BindMaterials(ICioSkinInstance& instance) {
  // Once written, the mesh lists only the symbols that its polygons use.
  for (int i = 0; i < Mesh().GetMaterialCount(); ++i) {
    const char* symbol = Mesh().GetMaterialSymbol(i);
    // A symbol for which neither the host nor a bone supplied a material is passed over.
    if (ICioMaterial* material = Materials().Find(symbol)) instance.BindMaterial(material, symbol);
  }
}

ICioFigureAccumulator* CioCreateFigureAccumulator(ICioDocument* document) {
  return new TFigureAccumulator(document);
}
