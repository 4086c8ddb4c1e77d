// COLLADA's two controllers: the skin, which binds a mesh to joints, and the morph, which blends it
// with targets. An operation that changes a controller without a kit entity answers CioErrFailed.
#pragma once

#include <cio/base.h>

/// How a morph combines its base geometry with its targets.
enum CioMorphMethod : int {
  /// Targets are whole shapes; the base gets the weight that they leave over.
  CioMorphNormalized = 0,
  /// Targets are displacements, added to the base.
  CioMorphRelative = 1,
};

/// A skin controller, from ICioDocument::CreateSkin. Its welds and IK chains travel in an <extra>.
///
/// Answers "ICioSkin" and "ICioDom". IsEqual compares the id, the targets, the bind-shape matrix,
/// and each of this skin's joints with the other's joint of the same index. Influences, welds, IK
/// chains and any further joints of the other are not compared.
class CIO_API ICioSkin : public virtual ICioDom {
  CIO_INTERFACE(ICioSkin)

  /// Set what the skin deforms: the geometry or morph that was set last is the one saved. The list
  /// of vertices then has one for each position of the (base) geometry, also of those that it is
  /// given later, until SetVertexWeights sizes the list as the host says. Null only makes the
  /// matching getter answer null: the saved target stays. Setting what that getter answers already
  /// does nothing, so to go back to an earlier target set null first. A skin is saved only once it
  /// has a target, and one whose morph has no base yet is not saved either; nor are their
  /// instances. They stay in the document, and are saved once they have what they deform. A skin
  /// or morph read from a file is saved as it was read, whatever its source names.
  /// CioErrInvalidArg for an object of another document, and nothing changes then.
  virtual CioResult SetTargetGeometry(ICioGeometry* geometry) = 0;
  virtual CioResult SetTargetMorph(ICioMorph* morph) = 0;
  /// The identity at first. CioErrInvalidArg for null.
  virtual CioResult SetBindShapeMatrix(const float matrix[16]) = 0;
  /// Appends a joint with its inverse bind matrix. `id` is the sid of the joint's node, and need
  /// not be new. CioErrInvalidArg for null.
  virtual CioResult AddJoint(const char* id, const float matrix[16]) = 0;
  /// Sizes the list of vertices to `vertex_count`, and appends influences to those they have.
  ///
  ///     influence_counts  [vertex_count]    2         1
  ///     pairs             [pair_int_count]  0 1, 1 0, 2 1    (joint index, index into weights)
  ///     weights           [weight_count]    0.25 0.75
  ///
  /// gives vertex 0 the influences (0, 0.75) and (1, 0.25), and vertex 1 (2, 0.75). Once the pairs
  /// run out, the remaining vertices get nothing. CioErrInvalidArg, with nothing changed, for a
  /// null array, a length below 1, or a weight index outside the weights.
  virtual CioResult SetVertexWeights(int vertex_count, const int* influence_counts,
                                     int pair_int_count, const int* pairs, int weight_count,
                                     const float* weights) = 0;

  /// Appends a pair of nodes whose seams belong together. CioErrInvalidArg for null. A pair is not
  /// saved once one of its nodes has been deleted.
  virtual CioResult AddWeld(ICioNode* weld, ICioNode* target) = 0;
  virtual int GetWeldCount() = 0;
  /// Leaves both untouched for an index out of range.
  virtual void GetWeld(int index, CioSmartPtr<ICioNode>& weld, CioSmartPtr<ICioNode>& target) = 0;

  /// The controller's id, or null without a kit entity.
  virtual const char* GetId() = 0;
  /// Null when none was set. After a load at most one of the two is not null.
  virtual ICioGeometry* GetTargetGeometry() = 0;
  virtual ICioMorph* GetTargetMorph() = 0;
  /// Leaves `matrix` untouched without a kit entity.
  virtual void GetBindShapeMatrix(float matrix[16]) = 0;
  virtual int GetJointCount() = 0;
  /// Answers the joint's id, and writes its inverse bind matrix.
  /// Null, with `matrix` untouched, for an index out of range.
  virtual const char* GetJoint(int index, float matrix[16]) = 0;

  virtual int GetIKChainCount() = 0;
  /// Appends an empty chain.
  virtual CioResult AddIKChain(CioSmartPtr<ICioPoserIKChain>& chain) = 0;
  /// Null for an index out of range.
  virtual ICioPoserIKChain* GetIKChain(int index) = 0;

  /// The length of the list of vertices.
  virtual int GetVertexCount() = 0;
  /// 0 for a vertex out of range.
  virtual int GetInfluenceCount(int vertex) = 0;
  /// Writes the joint index and the weight of a vertex's influence; nothing when either index is
  /// out of range. The joint index -1 stands for the bind shape itself. A damaged file's
  /// may name no joint.
  virtual void GetInfluence(int vertex, int index, int* joint, float* weight) = 0;
};

/// A morph controller, from ICioDocument::CreateMorph. Beside COLLADA's targets it has sparse ones,
/// which travel in an <extra>: a sparse target is a geometry whose positions displace some of the
/// base's vertices, with a source of integers that says which, one index for each position.
///
/// Answers "ICioMorph" and "ICioDom". IsEqual compares the id, the method, the base geometry, and
/// each target that GetTarget answers, and its exact weight, with the other's of the same index.
/// Sparse targets and any further targets of the other are not compared.
class CIO_API ICioMorph : public virtual ICioDom {
  CIO_INTERFACE(ICioMorph)

  /// A CioMorphMethod, else CioErrInvalidArg. CioMorphNormalized at first.
  virtual CioResult SetMethod(int method) = 0;
  /// Null only makes GetBaseGeometry answer null: the saved base stays, also one that is a
  /// controller, for which GetBaseGeometry answers null. CioErrInvalidArg for a geometry of another
  /// document, or without its kit geometry, and nothing changes then. A morph that was never given
  /// a base is left out of a saved file, with its instances and the skins and morphs that deform
  /// it; they stay in the document, and are saved once it has a base.
  virtual CioResult SetBaseGeometry(ICioGeometry* geometry) = 0;
  /// Appends a target. Its weight can be reached at once, after those of the earlier targets, but
  /// GetTargetCount and GetTarget see it only after a save and a load. CioErrInvalidArg for null or
  /// a geometry of another document.
  virtual CioResult AddTarget(ICioGeometry* geometry, float weight) = 0;
  /// Appends a sparse target, and hands out its empty source of indices for the caller to fill.
  /// `indices_id` may be null; one that is empty, holds blanks or is taken within the morph is
  /// changed in the saved file. `vertex_count` is the size of the mesh that the target was made
  /// for. CioErrInvalidArg for a null geometry or one of another document.
  virtual CioResult AddSparseTarget(ICioGeometry* geometry, const char* indices_id,
                                    CioSmartPtr<ICioIntSource>& indices, float weight,
                                    int vertex_count) = 0;
  /// `index` counts the targets that were loaded and those added. CioErrRange when out of range.
  virtual CioResult SetTargetWeight(int index, float weight) = 0;
  /// Hands out the animation of a target's weight, which has the one curve 0. False, with
  /// `parameter` untouched, for an index out of range.
  virtual bool GetTargetWeightAnimatedParameter(int index,
                                                CioSmartPtr<ICioAnimatedParameter>& parameter) = 0;
  /// Saved with six significant digits. CioErrRange for an index out of range.
  virtual CioResult SetSparseTargetWeight(int index, float weight) = 0;

  /// The controller's id, or null without a kit entity.
  virtual const char* GetId() = 0;
  virtual int GetMethod() = 0;
  /// Null when there is none.
  virtual ICioGeometry* GetBaseGeometry() = 0;
  /// The targets that were read from a file. Null for an index out of range. A target whose
  /// geometry the file lacks is left out here, but its weight keeps its index.
  virtual int GetTargetCount() = 0;
  virtual ICioGeometry* GetTarget(int index) = 0;
  /// Indexed as SetTargetWeight is; 0 when out of range.
  virtual float GetTargetWeight(int index) = 0;

  virtual int GetSparseTargetCount() = 0;
  /// Null for an index out of range, and for a target whose geometry a loaded file lacks.
  virtual ICioGeometry* GetSparseTarget(int index) = 0;
  /// Null, 0 and -1 for an index out of range, and where a loaded file lacks the value. Targets for
  /// which a file names one source of indices share that source.
  virtual ICioIntSource* GetSparseTargetIndices(int index) = 0;
  virtual float GetSparseTargetWeight(int index) = 0;
  virtual int GetSparseTargetVertexCount(int index) = 0;
};
