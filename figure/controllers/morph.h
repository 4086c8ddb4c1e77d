#pragma once

#include "core/array.h"
#include "figure/controllers/controller.h"

class TMorphObject;

/// The method, the targets and their weights live in the kit's morph; the sparse targets in a
/// TMorphObject.
class TMorph final : public TController<ICioMorph> {
 public:
  using TController::TController;

  CioResult SetMethod(int method) override;
  CioResult SetBaseGeometry(ICioGeometry* geometry) override;
  CioResult AddTarget(ICioGeometry* geometry, float weight) override;
  CioResult AddSparseTarget(ICioGeometry* geometry, const char* indices_id,
                            CioSmartPtr<ICioIntSource>& indices, float weight,
                            int vertex_count) override;
  CioResult SetTargetWeight(int index, float weight) override;
  bool GetTargetWeightAnimatedParameter(int index,
                                        CioSmartPtr<ICioAnimatedParameter>& parameter) override;
  CioResult SetSparseTargetWeight(int index, float weight) override;
  int GetMethod() override;
  ICioGeometry* GetBaseGeometry() override { return base_; }
  int GetTargetCount() override { return targets_.Count(); }
  ICioGeometry* GetTarget(int index) override { return targets_.Get(index); }
  float GetTargetWeight(int index) override;
  int GetSparseTargetCount() override;
  ICioGeometry* GetSparseTarget(int index) override;
  ICioIntSource* GetSparseTargetIndices(int index) override;
  float GetSparseTargetWeight(int index) override;
  int GetSparseTargetVertexCount(int index) override;

  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;

 private:
  bool Equals(ICioMorph& other) override;

  bool HasKitTarget(int index) const;
  /// Null until the morph is given a sparse target, or is loaded.
  TMorphObject* FindMorphObject() const;
  /// For a morph that has its controller.
  TMorphObject& EnsureMorphObject();

  FCDMorphController* morph_ = nullptr;
  ICioGeometry* base_ = nullptr;
  TArray<ICioGeometry*> targets_;  // Only those that were read; the kit lists the added ones too.
};
