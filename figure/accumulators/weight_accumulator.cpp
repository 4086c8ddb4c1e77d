/*
 * Works out which joints move each vertex of a merged figure and by how much, then writes that to
 * a skin. AccumulateFigure collects contributions bone by bone in a Gathering, and
 * FlattenWeightMap turns them into flat arrays once all bones are in. Append puts the arrays of
 * another accumulator behind these, and WriteToSkin hands over the joints first and then the
 * influences, whose joint numbers depend on them.
 */
#include "figure/accumulators/weight_accumulator.h"

#include <vector>

#include "figure/accumulators/joint_sids.h"
#include "figure/accumulators/rig_geometry.h"
#include "figure/accumulators/vector3.h"
#include "figure/accumulators/zone_weights.h"

/// The merged mesh, and the weights that it has been given so far.
struct TWeightAccumulator::Gathering {
  /// Where a vertex lies after compaction, or -1 when it is not in the mesh.
  int Locate(int vertex) const {
    // A bone's index goes through the map if there is one and is otherwise used directly. Either
    // way the result must lie within the merged mesh.
    if (!vertex_map.empty()) {
      vertex = vertex >= 0 && vertex < std::ssize(vertex_map) ? vertex_map[vertex] : -1;
    }
    return vertex >= 0 && vertex < weights.VertexCount() ? vertex : -1;
  }

  void AddFullWeights(const TBoneVertices& vertices, int joint) {
    for (int index : vertices.indices) {
      if (const int vertex = Locate(index); vertex >= 0) weights.Add(vertex, joint, 1);
    }
  }

  // Uses the bone's own points where it has them, parallel to its indices, and the merged
  // positions otherwise.
  void AddZoneWeights(const TBoneVertices& vertices, int joint, const TJointZone& zone) {
    const bool has_points = !vertices.points.empty();
    const std::size_t count = has_points ? vertices.points.size() / 3 : vertices.indices.size();
    for (std::size_t i = 0; i < count; ++i) {
      const int vertex = Locate(vertices.indices[i]);
      if (vertex < 0) continue;
      const TVec3 point = has_points ? PointAt(vertices.points, i) : PointAt(positions, vertex);
      // A zero is left out of the average too: if two points land on one vertex with weights 1 and
      // 0, the joint's average is 1, not 0.5.
      if (const float weight = JointZoneWeight(point, zone); weight != 0) {
        weights.Add(vertex, joint, weight);
      }
    }
  }

  std::span<const float> positions;
  /// Empty when the mesh wasn't compacted.
  std::span<const int> vertex_map;
  TWeightMap weights;
};

// A null bone ends the call before flattening, so the earlier weights survive, though joints found
// up to then stay registered. Success replaces the earlier weights but keeps the joints.
bool TWeightAccumulator::AccumulateFigure(ICioFigureAccumulator* figure,
                                          ICioGeometryAccumulator* merged) {
  if (!figure || !merged || !figure->GetNode()) return false;
  Gathering gathering{
      Points(merged->GetPositions(), merged->GetPositionCount()),
      {figure->GetVertexMap(), static_cast<std::size_t>(figure->GetVertexMapCount())},
      TWeightMap(merged->GetPositionCount())};
  // Registers the figure's node ahead of its bones, so it comes first in a fresh accumulator even
  // if no vertex is weighted to it.
  FindOrAddJoint(figure->GetNode());
  for (int i = 0; i < figure->GetBoneCount(); ++i) {
    ICioBoneAccumulator* bone = figure->GetBone(i);
    if (!bone) return false;
    AddBoneWeights(gathering, *bone);
  }
  FlattenWeightMap(gathering.weights);
  return true;
}

void TWeightAccumulator::AddBoneWeights(Gathering& gathering, ICioBoneAccumulator& bone) {
  ICioNode* node = bone.GetNode();
  ICioPoserRig* rig = node ? node->GetPoserRig() : nullptr;
  if (!rig) return;
  const TBoneVertices vertices = TBoneVertices::Of(bone);
  // Without bending, the vertices follow the bone's own node rigidly.
  if (!rig->GetApplyBend()) {
    AddJointWeights(gathering, vertices, *node, nullptr);
    return;
  }

  // The order matters, since the earliest weights of a vertex give way to the later ones: first the
  // parent, then the bone's own node, then the other nodes that bend it.
  ICioNode* parent = node->GetParent();
  // With a parent at 1 and the bone's own joint at 0.3, normalising takes the excess 0.3 from the
  // parent, leaving 0.7 and 0.3.
  AddJointWeights(gathering, vertices, parent && parent->IsJoint() ? *parent : *node, nullptr);
  bool drives_itself = false;
  std::vector<ICioPoserJoint*> driven_by_others;
  for (int i = 0; i < rig->GetJointCount(); ++i) {
    ICioPoserJoint* joint = rig->GetJoint(i);
    // A joint without a driver has no node to weight toward and no rig to place its zones.
    if (joint->GetType() != CioJointBend || !joint->GetDriver()) continue;
    if (joint->GetDriver() == node) {
      AddJointWeights(gathering, vertices, *node, joint);
      drives_itself = true;
    } else {
      driven_by_others.push_back(joint);
    }
  }
  // With no joint of its own the node gets full weight. Parent 1 and node 1 exceed 1 by 1, so the
  // parent drops to 0 and the node has the vertex.
  if (!drives_itself) AddJointWeights(gathering, vertices, *node, nullptr);
  for (ICioPoserJoint* joint : driven_by_others) {
    AddJointWeights(gathering, vertices, *joint->GetDriver(), joint);
  }
}

void TWeightAccumulator::AddJointWeights(Gathering& gathering, const TBoneVertices& vertices,
                                         ICioNode& node, ICioPoserJoint* joint) {
  // Registers the node even if it adds no weight, as when a joint is given but the node has no
  // rig.
  const int index = FindOrAddJoint(&node);
  if (!joint) {
    gathering.AddFullWeights(vertices, index);
  } else if (ICioPoserRig* frame = node.GetPoserRig()) {
    gathering.AddZoneWeights(vertices, index, ZoneOf(*joint, *frame));
  }
}

// Each influence is a pair of joint index and weight index. A vertex with joint 2 at 1, then one
// with joints 0 and 3 at 0.7 and 0.3, give counts {1, 2}, influences {2, 0, 0, 1, 3, 2} and
// weights {1, 0.7, 0.3}.
void TWeightAccumulator::FlattenWeightMap(const TWeightMap& map) {
  weights_.Clear();
  influence_counts_.Clear();
  influences_.Clear();
  influence_counts_.Reserve(map.VertexCount());
  // All full weights share this one entry.
  const int full_weight = weights_.Push(1);

  TVertexWeightList list;
  for (int vertex = 0; vertex < map.VertexCount(); ++vertex) {
    map.Gather(vertex, list);
    int count = 0;
    for (const TVertexWeight& entry : list.Entries()) {
      if (entry.weight == 0) continue;
      influences_.Push(entry.joint);
      influences_.Push(entry.weight == 1 ? full_weight : weights_.Push(entry.weight));
      ++count;
    }
    // A vertex without influences still needs its zero, or the counts would no longer line up with
    // the vertices.
    influence_counts_.Push(count);
  }
}

int TWeightAccumulator::FindOrAddJoint(ICioNode* node) {
  if (!node) return -1;
  // The next free index is offered; a node already known keeps its old one.
  const auto [entry, is_new] = joint_indices_.try_emplace(node, joints_.Count());
  if (is_new) joints_.Push(node);
  return entry->second;
}

// The other's pairs must be renumbered for the joined arrays. With 5 weights here, and its joint 1
// being joint 3 here, the pair (1, 0) becomes (3, 5).
bool TWeightAccumulator::Append(ICioWeightAccumulator* other) {
  if (!other) return false;
  TArray<int> own_joints;
  for (int i = 0; i < other->GetJointCount(); ++i) {
    own_joints.Push(FindOrAddJoint(other->GetJoint(i)));
  }

  // Both sizes must be read before the pushes: they mark where the new pairs start and how far
  // their weight indices move.
  const int first_new = influences_.Count();
  const int weight_offset = weights_.Count();
  influence_counts_.Push(other->GetVertexCount(), other->GetVertexInfluenceCounts());
  influences_.Push(2 * other->GetInfluenceCount(), other->GetInfluences());
  weights_.Push(other->GetWeightCount(), other->GetWeights());
  for (int i = first_new; i < influences_.Count(); i += 2) {
    influences_[i] = own_joints.Get(influences_[i]);
    influences_[i + 1] += weight_offset;
  }
  return true;
}

bool TWeightAccumulator::WriteToSkin(ICioSkin* skin, ICioPoserRig* root_rig) {
  if (!skin) return false;
  if (joints_.IsEmpty()) return true;

  // Has to come before the loop, which passes each node's sid to the skin.
  GiveJointsTheirSids(joints_.Span());
  std::vector<int> skin_joints;
  for (ICioNode* node : joints_) {
    const int index = skin->GetJointCount();
    // A root centre of (0, 1, 0) and a joint centre of (0, 3, 0) give the offset (0, -2, 0). A
    // missing rig counts as centred on the origin.
    const TMatrix4 bind = Translation(CenterOf(root_rig) - CenterOf(node->GetPoserRig()));
    // A deleted node has no sid, and the skin refuses it.
    skin_joints.push_back(skin->AddJoint(node->GetSid(), bind.data()) == CioOk ? index : -1);
  }
  if (!influence_counts_.IsEmpty()) WriteInfluences(*skin, skin_joints);
  return true;
}

void TWeightAccumulator::WriteInfluences(ICioSkin& skin, std::span<const int> skin_joints) const {
  TArray<int> counts = influence_counts_;
  TArray<int> pairs;
  pairs.Reserve(influences_.Count());
  const int* influence = influences_.Data();
  for (int& count : counts) {
    // Takes the old count and recounts from zero what is kept. The step in the loop header also
    // passes over skipped pairs: a count of 3 with one joint left out becomes 2, and the next
    // vertex still starts at its own pairs.
    for (int left = std::exchange(count, 0); left > 0; --left, influence += 2) {
      if (skin_joints[influence[0]] < 0) continue;
      pairs.Push(skin_joints[influence[0]]);
      pairs.Push(influence[1]);
      ++count;
    }
  }
  // The third argument is the number of ints, two for each influence. Weights of dropped joints
  // stay in the array, so the weight indices remain valid.
  skin.SetVertexWeights(counts.Count(), counts.Data(), pairs.Count(), pairs.Data(),
                        weights_.Count(), weights_.Data());
}
