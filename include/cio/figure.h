// Exporting a posed figure. The host fills one bone accumulator for each bone and adds them to a
// figure accumulator, which merges them into one welded mesh, weights it from the nodes' rigs, and
// writes it into the document as a geometry, a morph, a skin and a skin instance.
//
// Accumulators live in memory only, and each answers its own interface name and no other.
#pragma once

#include <cio/base.h>

/// One morph target on its way into a morph: offsets ("deltas") for some of a mesh's vertices, and
/// keys that animate its weight. Made by ICioMorphAccumulator::AddTarget.
class CIO_API ICioMorphTarget : public virtual ICioUnknown {
  CIO_INTERFACE(ICioMorphTarget)

  /// Appends a delta that moves vertex `index`. Deltas of one vertex add up. Always true.
  virtual bool AddDelta(int index, float x, float y, float z) = 0;
  /// Replaces the deltas by `count` indices and `count` * 3 floats, which may be the target's own.
  /// False, changing nothing, for a count below 1 or a null array.
  virtual bool SetDeltas(int count, const int* indices, const float* deltas) = 0;
  /// As SetDeltas, but keeps the old deltas, and adds `index_offset` to each new index.
  virtual bool AppendDeltas(int count, const int* indices, const float* deltas,
                            int index_offset) = 0;
  /// The id that the target's geometry will ask for, unique among those of its document.
  virtual const char* GetId() = 0;
  virtual bool HasDeltas() = 0;
  virtual int GetDeltaCount() = 0;
  /// Three floats and one vertex index for each delta; null before the first delta.
  virtual const float* GetDeltas() = 0;
  virtual const int* GetDeltaIndices() = 0;
  /// Makes the deltas the positions of `target`, and their vertex indices the values of `indices`.
  /// False for null, and for a `target` that is not a mesh.
  virtual bool WriteSparseTarget(ICioGeometry* target, ICioIntSource* indices) = 0;
  /// Gives `target` the positions of `base`, moved by the deltas; a delta whose vertex `base` lacks
  /// is left out. False as for WriteSparseTarget.
  virtual bool WriteTargetPositions(ICioGeometry* target, ICioGeometry* base) = 0;
  /// The display name, by which targets are joined in a merge. Empty when none was given.
  virtual const char* GetName() = 0;
  virtual int GetWeightKeyCount() = 0;
  /// Replaces key `index`, or appends a key when there is no such index. The other arguments are
  /// those of ICioAnimationCurve::AddKey (`time` in seconds); `parameters` is 5 floats, or null for
  /// zeros.
  virtual void SetWeightKey(int index, int interpolation, float time, float value,
                            const float* parameters) = 0;
  virtual void AddWeightKey(int interpolation, float time, float value,
                            const float* parameters) = 0;
  /// Reads key `index`; `parameters` has room for 5 floats, or is null. False, writing nothing,
  /// when the index is out of range.
  virtual bool GetWeightKey(int index, int* interpolation, float* time, float* value,
                            float* parameters) = 0;
};

/// Collects the morph targets of one mesh, and writes them into a morph.
class ICioMorphAccumulator : public virtual ICioUnknown {
 protected:
  ~ICioMorphAccumulator() = default;

 public:
  /// How WriteToMorph writes: 1 (relative, the default) gives sparse targets, any other value full
  /// target geometries of a normalized morph. Always CioOk.
  virtual CioResult SetMethod(int method) = 0;
  /// Appends a new, empty target. Its id is ICioDocument::MakeUniqueId of `id` (`id` itself without
  /// a document); `name` may be null. `vertex_count` is stored with a sparse target as it is given.
  /// CioErrInvalidArg for a null id.
  virtual CioResult AddTarget(const char* id, const char* name, CioSmartPtr<ICioMorphTarget>& out,
                              float weight, int vertex_count) = 0;
  /// Says how many vertices the mesh has; 0 at first. CioErrInvalidArg for a negative count.
  virtual CioResult SetVertexCount(int count) = 0;
  /// Takes in the targets of `other`, as if its mesh were appended to this one's: its indices are
  /// raised by this vertex count, which then grows by the other's. While the count is 0 each target
  /// is copied as it is, id included. After that, each is joined with the first target of the same
  /// name (see SetMergeByName) or else copied; a joined target keeps its weight, its vertex count
  /// and, if it has any, its keys. `other` and its targets stay as they were. An accumulator whose
  /// vertex count is 0 adds nothing. `other` may be this accumulator. False for null, and when the
  /// counts together exceed an int.
  virtual bool Merge(ICioMorphAccumulator* other) = 0;
  virtual int GetVertexCount() = 0;
  virtual int GetTargetCount() = 0;
  /// What AddTarget made and was given; null, 0 and -1 when the index is out of range.
  virtual ICioMorphTarget* GetTarget(int index) = 0;
  virtual float GetTargetWeight(int index) = 0;
  virtual int GetTargetVertexCount(int index) = 0;
  /// Sets the morph's method, and adds each target to it as a new geometry of its document. Weight
  /// keys are written for full targets only. False for null, for a morph without document or base
  /// geometry, and when a geometry can't be created; what was written until then stays.
  virtual bool WriteToMorph(ICioMorph* morph) = 0;
  /// After WriteToMorph: the id of the geometry that the target with the id `key` went into, for
  /// every target that was added or merged in. Before it: the id that a target was first merged
  /// from, for the id of a target that Merge copied or joined. Null for any other key. Valid until
  /// the next Merge or WriteToMorph.
  virtual const char* GetMappedName(const char* key) = 0;
  /// Whether Merge joins targets whose names are the same, byte for byte. On at first.
  virtual bool GetMergeByName() = 0;
  virtual void SetMergeByName(bool merge_by_name) = 0;
};

/// One bone of a figure: its node, and the part of the mesh that belongs to it.
class CIO_API ICioBoneAccumulator : public virtual ICioUnknown {
  CIO_INTERFACE(ICioBoneAccumulator)

  /// Holds the bone's node, and marks it as a joint. Null is ignored.
  virtual void SetNode(ICioNode* node) = 0;
  /// Appends an entry that binds `symbol` to `material`; earlier entries of that symbol get the
  /// material too. Ignored when either is null.
  virtual void AddMaterial(ICioMaterial* material, const char* symbol) = 0;
  /// Makes the figure's merge pass over this bone. The merge sets it on each bone that it takes.
  virtual void SetSkipMerge(bool skip) = 0;
  /// Weld index j is where the bone's vertex j lies in the merged mesh, before compaction. The
  /// merge fills them in; a host only does so for a bone that it has merged itself. SetWeldIndices
  /// replaces the list, and empties it for a count below 1; a null array for more is ignored.
  virtual void AddWeldIndex(int index) = 0;
  virtual void SetWeldIndices(int count, const int* indices) = 0;
  /// The bone's mesh, and the morph targets that index its vertices. Each is made on first use and
  /// stays as long as the bone. The figure's merge doesn't need the targets' vertex count. Give the
  /// mesh at rest, unposed, in the space of the rigs' points: the pose goes into the nodes'
  /// transforms.
  virtual ICioGeometryAccumulator* GetGeometryAccumulator() = 0;
  virtual ICioMorphAccumulator* GetMorphAccumulator() = 0;
  /// Null before SetNode.
  virtual ICioNode* GetNode() = 0;
  virtual int GetMaterialCount() = 0;
  /// Null and the empty text when the index is out of range.
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual const char* GetMaterialSymbol(int index) = 0;
  virtual bool GetSkipMerge() = 0;
  virtual int GetWeldIndexCount() = 0;
  /// GetWeldIndexCount ints; null while there never were any.
  virtual const int* GetWeldIndices() = 0;
  /// 0 when the index is out of range.
  virtual int GetWeldIndex(int index) = 0;
  /// Weld point j is the bone's vertex j in a space that all bones share, the rest space of the
  /// rigs' points (ICioPoserRig::SetCenterPoint). Seams are found by these points, and joint zones
  /// are measured at them; a bone without them is never welded, and is weighted by its positions.
  /// Points beyond the bone's vertices are not used. Takes `count` * 3 floats, by the rules of
  /// SetWeldIndices.
  virtual void SetWeldPoints(int count, const float* xyz) = 0;
  virtual int GetWeldPointCount() = 0;
  /// Three floats for each point; null while there never were any.
  virtual const float* GetWeldPoints() = 0;
};

/// Turns the bones of a figure into one skinned mesh. Fill it, then call CreateFigure once.
class CIO_API ICioFigureAccumulator : public virtual ICioUnknown {
  CIO_INTERFACE(ICioFigureAccumulator)

  /// Holds the figure's root node, and marks it as a joint. Null is ignored.
  virtual void SetNode(ICioNode* root) = 0;
  /// Binds `symbol` to `material`, in place of any earlier material and of those that the bones
  /// have for it. Ignored when either is null.
  virtual void AddMaterial(ICioMaterial* material, const char* symbol) = 0;
  /// Appends a bone and holds it. Always true; a null bone makes the merge fail.
  virtual bool AddBone(ICioBoneAccumulator* bone) = 0;
  /// The merged mesh and the merged morph targets, each made on first use. It is the method of this
  /// morph accumulator, not of the bones', that chooses between sparse and full targets.
  virtual ICioGeometryAccumulator* GetGeometryAccumulator() = 0;
  virtual ICioMorphAccumulator* GetMorphAccumulator() = 0;
  /// Appends each bone's mesh, morph targets and materials to the figure's, welds, compacts, works
  /// out the weights from the rigs (rig.h says how), and then moves the mesh so that the centre
  /// point of the root's rig is the origin.
  /// A vertex that a weld removes gives its morph deltas to the vertex that replaces it, in each
  /// target where that has none; the bones' own targets stay as they were.
  /// Once it has succeeded it does nothing more and answers true. False without a root node, and at
  /// a bone that is null, has no node, or has a polygon whose material or group index isn't valid;
  /// the bones before it stay merged, and the call may be repeated.
  virtual bool MergeBones() = 0;
  /// Merges, then creates in the root's document, named after the root's id: the geometry "-geom";
  /// the morph "-morph" if there are targets (else `morph` is left alone); the skin "-skin" over
  /// the one or the other; and the node "-skinInstance" beside the root (under it, when it has no
  /// parent), whose instance binds the materials that the polygons use. The skin gets its joints,
  /// weights and welds only `with_weights`; it lists every vertex of the mesh either way, each
  /// without influences where there are no weights. The joints are the root, then the nodes that
  /// the rigs weight toward, in the order first reached, each by its sid. The bind-shape matrix is
  /// the identity, and a joint's inverse bind matrix translates by the root's centre less its own
  /// (the origin for a node without rig). False when the merge fails, the root is in no scene, or
  /// something can't be created or written; what was created until then stays.
  virtual bool CreateFigure(CioSmartPtr<ICioMorph>& morph, CioSmartPtr<ICioSkin>& skin,
                            CioSmartPtr<ICioSkinInstance>& skin_instance, bool with_weights) = 0;
  /// Null before SetNode.
  virtual ICioNode* GetNode() = 0;
  /// The figure's own materials, followed after the merge by those that the bones brought. Null and
  /// the empty text when the index is out of range.
  virtual int GetMaterialCount() = 0;
  virtual ICioMaterial* GetMaterial(int index) = 0;
  virtual const char* GetMaterialSymbol(int index) = 0;
  virtual int GetBoneCount() = 0;
  /// Null when the index is out of range.
  virtual ICioBoneAccumulator* GetBone(int index) = 0;
  /// Whether the merge puts each bone's polygons into a facet group named after its node (after the
  /// node's id when the name is empty), in the bone's own mesh too. On at first.
  virtual void SetBoneFacetGroups(bool enabled) = 0;
  virtual bool GetBoneFacetGroups() = 0;
  /// Welds the bone of node `first` to that of `second`: each weld point of the second replaces the
  /// first vertex of the first whose weld point lies within the tolerance, and where both vertices
  /// have one normal, the two are averaged. Only a node's first pair welds, and welds don't chain
  /// through a third bone. All pairs go into the skin. CioErrInvalidArg when either is null.
  ///
  /// A replaced vertex of the first bone is used by no polygon, so compaction drops it, and the
  /// first bone's rig doesn't weight it: the seam takes the weights that the second bone's rig
  /// gives its own vertices there. Without compaction the replaced vertex stays, unused, with the
  /// first bone's weights.
  virtual CioResult AddWeld(ICioNode* first, ICioNode* second) = 0;
  /// Weld points match when they are less than this apart on every axis. 1e-4 at first.
  virtual void SetWeldTolerance(float tolerance) = 0;
  /// Whether the merge welds. On at first.
  virtual void SetWeldVertices(bool enabled) = 0;
  /// Whether the merge drops the positions, normals and texture coordinates that no polygon uses,
  /// with their morph deltas. On at first.
  virtual void SetCompactGeometry(bool enabled) = 0;
  /// For each position of the merged mesh before compaction, its index after it, or -1 when it was
  /// dropped. Empty and null until a merge has compacted.
  virtual int GetVertexMapCount() = 0;
  virtual const int* GetVertexMap() = 0;
};

/// The skin weights of a merged figure, laid out as ICioSkin::SetVertexWeights takes them. The
/// figure accumulator makes and uses one; there is no factory.
class CIO_API ICioWeightAccumulator : public virtual ICioUnknown {
  CIO_INTERFACE(ICioWeightAccumulator)

  /// Replaces the weights by those that the rigs of the figure's bones give the vertices of
  /// `merged`. The root is entered as a joint first; joints are never removed. A bone without a rig
  /// gives no weights. False for null, for a figure without root, and at a null bone.
  virtual bool AccumulateFigure(ICioFigureAccumulator* figure, ICioGeometryAccumulator* merged) = 0;
  /// The index of `node` among the joints, which hold it from then on. -1 for null.
  virtual int FindOrAddJoint(ICioNode* node) = 0;
  /// Appends the vertices and weights of `other`, which may be this accumulator. False for null.
  virtual bool Append(ICioWeightAccumulator* other) = 0;
  /// Adds the joints and the weights to `skin`. A joint goes by its node's sid; a node that has
  /// none, or one that would lead to another node, is given one. Its bind matrix translates by the
  /// centre point of `root_rig` (which may be null) less that of its own rig. A deleted node is
  /// left out with its weights. False for a null skin.
  virtual bool WriteToSkin(ICioSkin* skin, ICioPoserRig* root_rig) = 0;
  /// How many influences each vertex has. Like the arrays below, null while it never held any.
  virtual int GetVertexCount() = 0;
  virtual const int* GetVertexInfluenceCounts() = 0;
  /// Two ints for each influence, vertex after vertex: a joint index and a weight index.
  virtual int GetInfluenceCount() = 0;
  virtual const int* GetInfluences() = 0;
  /// The weights that the influences index. The first is 1, and serves every full weight.
  virtual int GetWeightCount() = 0;
  virtual const float* GetWeights() = 0;
  virtual int GetJointCount() = 0;
  /// Null when the index is out of range.
  virtual ICioNode* GetJoint(int index) = 0;
};

/// Each makes an empty accumulator. `document` gives morph targets their ids, and may be null. It
/// is not held: the accumulator may be used while it lives, and released at any time.
extern "C" CIO_API ICioFigureAccumulator* CioCreateFigureAccumulator(ICioDocument* document);
extern "C" CIO_API ICioBoneAccumulator* CioCreateBoneAccumulator(ICioDocument* document);
extern "C" CIO_API ICioMorphAccumulator* CioCreateMorphAccumulator(ICioDocument* document);
