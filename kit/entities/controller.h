#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "kit/accessor.h"
#include "kit/animation/animated.h"
#include "kit/entity.h"

class FCDGeometry;
class FCDMorphController;
class FCDSkinController;

/// A skin or a morph; the other part is null.
class FCDController final : public FCDEntity, public FCDExtensible {
 public:
  explicit FCDController(FCDENode& element);
  std::string_view GetKitClassName() const override { return "FCDController"; }
  const FCDObject& GetCarrier() const override { return *this; }

  FCDSkinController* GetSkin() const { return skin_; }
  FCDMorphController* GetMorph() const { return morph_; }
  /// For a new controller, after its id has been set.
  FCDSkinController& CreateSkin();
  FCDMorphController& CreateMorph();

  /// The geometry at the end of the chain of controllers, or null.
  FCDGeometry* GetBaseGeometry() const;

 private:
  FCDSkinController* skin_ = nullptr;
  FCDMorphController* morph_ = nullptr;
};

/// What a skin and a morph have in common.
class FCDControllerPart : public FCDObject {
 public:
  using FCDObject::FCDObject;

  FCDController& GetController() const;
  /// The geometry or controller that it deforms, or null.
  FCDEntity* GetTarget() const;
  /// Whether it was last aimed at nothing here, as a new one is until it is given what it
  /// deforms. What a file names, even nothing, counts as aimed.
  bool IsUnaimed() const { return unaimed_; }

 protected:
  void Aim(FCDEntity* target);
  /// The source that `group` has for the semantic. It is made when missing, with an id that ends in
  /// `suffix`.
  FCDENode& RequireSource(FCDENode& group, std::string_view semantic, std::string_view suffix);

 private:
  bool unaimed_ = false;
};

class FCDSkinController final : public FCDControllerPart {
 public:
  struct Joint {
    std::string id;  ///< The sid of a node, or its id.
    FMMatrix44 inverse_bind_matrix;
  };
  struct Influence {
    int joint;  ///< -1 stands for the bind shape.
    float weight;
  };

  explicit FCDSkinController(FCDENode& element);
  /// Gives a new skin the elements that the schema wants.
  void MakeValid();

  /// A geometry, or a controller, or null. The skin gets one vertex for each position that the
  /// target's mesh has, and keeps to that as the mesh is filled, until influences are added.
  void SetTarget(FCDEntity* target);
  FMMatrix44 GetBindShapeMatrix() const;
  void SetBindShapeMatrix(const FMMatrix44& matrix);

  /// A joint's id keeps its address when more joints are added.
  const std::deque<Joint>& GetJoints() const { return joints_; }
  /// The id is saved as the sid that it stands for.
  void AddJoint(std::string_view id, const FMMatrix44& inverse_bind_matrix);
  /// Whether the joints are named by the ids of their nodes.
  bool NamesJointsById() const { return joints_by_id_; }

  std::size_t GetVertexCount() const {
    return additions_.empty() ? first_influence_.size() - 1 : additions_.back().counts.size();
  }
  /// Brings the count of a skin that keeps to its target's mesh up to date with the mesh.
  void FollowTarget();
  /// Indices must be in range.
  std::size_t GetInfluenceCount(std::size_t vertex);
  Influence GetInfluence(std::size_t vertex, std::size_t index);
  /// Gives the skin `counts.size()` vertices, and each that many further influences for as long as
  /// whole pairs are left. A pair is a joint and an index into `weights`, which must be in range.
  void AddInfluences(std::span<const int> counts, std::span<const int> pairs,
                     std::span<const float> weights);

  /// The word by which a file names the joint: its id, or the sid that was made of that text.
  std::string GetSavedName(const Joint& joint) const;
  void PrepareToSave() override;

 private:
  void ReadJoints();
  void ReadInfluences();
  /// As AddInfluences, but a skin that follows its target goes on doing so.
  void Append(std::span<const int> counts, std::span<const int> pairs,
              std::span<const float> weights);
  /// Brings the lists up to date with the additions.
  void StoreInfluences();
  void StoreJoints();
  const int* GetPair(std::size_t vertex, std::size_t index) const;

  std::deque<Joint> joints_;
  bool joints_by_id_ = false;
  bool joints_changed_ = false;
  /// Whether the vertices are the target's positions: a host may aim a skin before it fills the
  /// mesh. The influences that it adds then decide.
  bool follows_target_ = false;

  // The influences stay in the lists of the elements; this is how to find them there.
  std::vector<std::uint32_t> first_influence_{0};  // For each vertex, and one beyond.
  const FCDENode* pairs_ = nullptr;
  std::size_t stride_ = 2;
  std::size_t joint_offset_ = 0;
  std::size_t weight_offset_ = 1;
  FUAccessor weights_;

  /// The influences that AddInfluences has given since the lists were last brought up to date. A
  /// host may give them joint by joint, and appending to each vertex's influences in the lists
  /// moves all those after it, so they wait here until they are read or saved.
  struct Addition {
    std::vector<int> counts;  // Of the pairs that each vertex takes.
    std::vector<int> pairs;   // Each a joint and an index into the weights, after added_weights_.
  };
  std::vector<Addition> additions_;
  std::vector<float> added_weights_;  // Follow those of the lists.
  std::size_t waiting_counts_ = 0;    // The additions' counts, and their pair ints.
  std::size_t waiting_pairs_ = 0;
};

class FCDMorphController final : public FCDControllerPart {
 public:
  enum class Method { kNormalized, kRelative };

  explicit FCDMorphController(FCDENode& element);
  /// Gives a new morph the elements that the schema wants.
  void MakeValid();

  Method GetMethod() const;
  void SetMethod(Method method);
  /// GetTarget answers it.
  void SetBaseGeometry(FCDGeometry* geometry);

  /// Indices must be in range.
  std::size_t GetMorphTargetCount() const { return target_ids_.size(); }
  /// Null when the target's geometry isn't in the document.
  FCDGeometry* GetMorphTarget(std::size_t index) const;
  void AddMorphTarget(FCDGeometry* geometry, float weight);
  /// 0 when the file gave none.
  float GetWeight(std::size_t index) const;
  void SetWeight(std::size_t index, float weight);
  /// The weight's first curve where the weight is now; null when it has none. Changes nothing.
  FCDAnimationCurve* FindWeightCurve(std::size_t index) const;
  /// The weight to animate. One that lies in an array which other sources read too moves first
  /// into a list of the morph's own.
  FCDAnimated GetAnimatedWeight(std::size_t index);

  void PrepareToSave() override;

 private:
  /// The array that holds a weight now, and the weight's place in it; a null array when none does.
  std::pair<FCDENode*, std::size_t> FindWeight(std::size_t index) const;
  /// The same, in an array that the weight can be changed in.
  std::pair<FCDENode*, std::size_t> RequireWeight(std::size_t index);
  void OwnWeights();

  std::vector<std::string> target_ids_;
  FUAccessor weights_;
  FCDENode* edited_weights_ = nullptr;
};
