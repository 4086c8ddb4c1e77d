/*
 * Declares the accumulator of skin weights, which keeps them as flat arrays: a count for each
 * vertex, a run of influence pairs in vertex order, and the weights that those pairs point to. The
 * getters expose these arrays directly, which is how Append reads another accumulator.
 */
#pragma once

#include <unordered_map>

#include "core/array.h"
#include "core/object.h"
#include "figure/accumulators/bone_vertices.h"
#include "figure/accumulators/weight_map.h"

class TWeightAccumulator final : public TUnknown<ICioWeightAccumulator> {
 public:
  bool AccumulateFigure(ICioFigureAccumulator* figure, ICioGeometryAccumulator* merged) override;
  int FindOrAddJoint(ICioNode* node) override;
  bool Append(ICioWeightAccumulator* other) override;
  bool WriteToSkin(ICioSkin* skin, ICioPoserRig* root_rig) override;
  int GetVertexCount() override { return influence_counts_.Count(); }
  const int* GetVertexInfluenceCounts() override { return influence_counts_.Data(); }
  int GetInfluenceCount() override { return influences_.Count() / 2; }
  const int* GetInfluences() override { return influences_.Data(); }
  int GetWeightCount() override { return weights_.Count(); }
  const float* GetWeights() override { return weights_.Data(); }
  int GetJointCount() override { return joints_.Count(); }
  ICioNode* GetJoint(int index) override { return joints_.Get(index); }

 private:
  // Lives for one AccumulateFigure call and borrows the positions and vertex map, so the merged
  // mesh and the figure must outlast it.
  struct Gathering;

  void AddBoneWeights(Gathering& gathering, ICioBoneAccumulator& bone);
  /// Weights the vertices toward `node`: by the zones of `joint`, or fully when that is null.
  void AddJointWeights(Gathering& gathering, const TBoneVertices& vertices, ICioNode& node,
                       ICioPoserJoint* joint);
  void FlattenWeightMap(const TWeightMap& map);
  /// `skin_joints` has each joint's index in the skin, or -1 for one that was left out.
  void WriteInfluences(ICioSkin& skin, std::span<const int> skin_joints) const;

  TArray<CioSmartPtr<ICioNode>> joints_;
  // Each node's place in `joints_`. FindOrAddJoint extends both together, so that a node is listed
  // once.
  std::unordered_map<const ICioNode*, int> joint_indices_;
  TArray<float> weights_;
  TArray<int> influence_counts_;
  // Two ints for each influence: an index into `joints_`, then one into `weights_`.
  TArray<int> influences_;
};
