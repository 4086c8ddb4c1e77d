/*
 * Declares the skin that wraps a kit skin controller and keeps pointers to the geometry or morph
 * that it deforms. CreateNative attaches it to a new kit skin and ReadNative to a loaded one.
 * Resolve belongs after loading, when the nodes that welds and chains name can be found in the
 * document.
 */
#pragma once

#include "figure/controllers/controller.h"

class TSkinObject;

/// Joints, matrices and influences live in the kit's skin; welds and IK chains in a TSkinObject.
class TSkin final : public TController<ICioSkin> {
 public:
  using TController::TController;

  CioResult SetTargetGeometry(ICioGeometry* geometry) override;
  CioResult SetTargetMorph(ICioMorph* morph) override;
  CioResult SetBindShapeMatrix(const float* matrix) override;
  CioResult AddJoint(const char* id, const float* matrix) override;
  CioResult SetVertexWeights(int vertex_count, const int* influence_counts, int pair_int_count,
                             const int* pairs, int weight_count, const float* weights) override;
  CioResult AddWeld(ICioNode* weld, ICioNode* target) override;
  int GetWeldCount() override;
  void GetWeld(int index, CioSmartPtr<ICioNode>& weld, CioSmartPtr<ICioNode>& target) override;
  ICioGeometry* GetTargetGeometry() override { return target_geometry_; }
  ICioMorph* GetTargetMorph() override { return target_morph_; }
  void GetBindShapeMatrix(float* matrix) override;
  int GetJointCount() override;
  const char* GetJoint(int index, float* matrix) override;
  int GetIKChainCount() override;
  CioResult AddIKChain(CioSmartPtr<ICioPoserIKChain>& chain) override;
  ICioPoserIKChain* GetIKChain(int index) override;
  int GetVertexCount() override;
  int GetInfluenceCount(int vertex) override;
  void GetInfluence(int vertex, int index, int* joint, float* weight) override;

  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  CioResult Resolve() override;

 private:
  bool Equals(ICioSkin& other) override;

  template <class Target>
  CioResult SetTarget(Target*& held, Target* target);
  /// Null until the skin is given a weld or a chain, or is loaded.
  TSkinObject* FindSkinObject() const;
  /// Null only without a controller.
  TSkinObject* EnsureSkinObject();

  // Null until CreateNative or ReadNative succeeds, and null again after a ReadNative that is
  // given an object of another kind. It is never deleted here.
  FCDSkinController* skin_ = nullptr;
  // Lets GetTargetGeometry answer without asking the kit. ReadNative finds either this or
  // target_morph_, not both.
  ICioGeometry* target_geometry_ = nullptr;
  ICioMorph* target_morph_ = nullptr;
};
