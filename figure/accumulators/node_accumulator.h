/*
 * Implements the node, material, mesh and morph getters that its derived accumulators share
 * through the Interface parameter. The mesh and the morphs are created on first request, whether
 * that comes through a public getter or from a derived class, and the same object is returned from
 * then on.
 */
#pragma once

#include "core/object.h"
#include "figure/accumulators/material_table.h"
#include "figure/accumulators/morph_accumulator.h"
#include "geometry/geometry_accumulator.h"

/// What a bone and a whole figure both collect: a node, materials, a mesh and its morph targets.
template <class Interface>
class TNodeAccumulator : public TUnknown<Interface> {
 public:
  explicit TNodeAccumulator(ICioDocument* document) : document_(document) {}

  // Marks the node as a joint before keeping it. Null is ignored, so a node once set can be
  // replaced but not cleared.
  void SetNode(ICioNode* node) final {
    if (!node) return;
    node->SetJoint(1);
    node_ = node;
  }
  ICioNode* GetNode() final { return node_; }

  int GetMaterialCount() final { return materials_.Count(); }
  ICioMaterial* GetMaterial(int index) final { return materials_.MaterialAt(index); }
  const char* GetMaterialSymbol(int index) final { return materials_.SymbolAt(index); }

  ICioGeometryAccumulator* GetGeometryAccumulator() final { return &Mesh(); }
  ICioMorphAccumulator* GetMorphAccumulator() final { return &Morphs(); }

 protected:
  TMaterialTable& Materials() { return materials_; }
  TGeometryAccumulator& Mesh() {
    if (!mesh_) mesh_ = new TGeometryAccumulator;
    return *mesh_;
  }
  TMorphAccumulator& Morphs() {
    if (!morphs_) morphs_ = new TMorphAccumulator(document_);
    return *morphs_;
  }

 private:
  // A plain pointer, handed on when the morphs are first created, so the document must still exist
  // then.
  ICioDocument* document_;
  CioSmartPtr<ICioNode> node_;
  TMaterialTable materials_;
  CioSmartPtr<TGeometryAccumulator> mesh_;
  CioSmartPtr<TMorphAccumulator> morphs_;
};
