// The turn R takes the old up axis to Y. Every vector v becomes R v and every transform M becomes
// R M R', so that any product of them is the old one, turned. R only exchanges axes and changes
// signs: it moves numbers, and the curves that drive them, without any rounding.
#include "kit/load/y_up.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/entities/scene_node.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"

namespace kit {
namespace {

/// Where a number comes from, as a place among the numbers of its vector or matrix.
struct Origin {
  std::size_t place;
  bool negated;
};

struct Turn {
  std::array<Origin, 4> axes;
  std::array<float, 4> rotation;  // The same as a <rotate>.
};

constexpr Turn kFromZUp = {{{{0, false}, {2, false}, {1, true}, {3, false}}}, {1, 0, 0, -90}};
constexpr Turn kFromXUp = {{{{1, true}, {0, false}, {2, false}, {3, false}}}, {0, 0, 1, 90}};

constexpr std::string_view kVectorSemantics[] = {"POSITION",   "NORMAL",     "TANGENT",
                                                 "BINORMAL",   "TEXTANGENT", "TEXBINORMAL",
                                                 "IN_TANGENT", "OUT_TANGENT"};

bool HasAim(const FCDENode& instance) {
  return instance.Is(kit::kInstanceCamera) || instance.Is(kit::kInstanceLight);
}

/// A source that no input names, as in a morph target without faces, has only its id to go by.
bool IsCalledNormals(const FCDENode& element) {
  return element.Is(kit::kSource) && element.GetParent()->Is(kit::kMesh) &&
         std::string_view(element.GetAttribute("id")).find("-normals") != std::string_view::npos;
}

class Turner {
 public:
  Turner(FCDocument& file, FUUpAxis from)
      : file_(file), from_(from), turn_(from == FUUpAxis::kZ ? kFromZUp : kFromXUp) {
    for (std::size_t i = 0; i < 3; ++i) {
      vector_[i] = turn_.axes[i];
      factors_[i] = {turn_.axes[i].place, false};
    }
    for (std::size_t i = 0; i < 16; ++i) {
      const Origin row = turn_.axes[i / 4];
      const Origin column = turn_.axes[i % 4];
      matrix_[i] = {row.place * 4 + column.place, row.negated != column.negated};
    }
  }

  void Run() {
    FCDENode& root = file_.GetRoot();
    std::vector<FCDENode*> vector_sources;
    std::vector<FCDENode*> spare_normals;
    std::unordered_set<const FCDENode*> other_sources;
    std::vector<FCDSceneNode*> nodes;
    std::vector<FCDENode*> renders;
    for (FCDENode* at = &root; at; at = at->NextIn(&root, !at->Is(kit::kExtra))) {
      if (at->Is(kit::kUpAxis) && UpAxisOf(at) == from_) at->SetText(NameOfUpAxis(FUUpAxis::kY));
      if (at->Is(kit::kSkin)) TurnSkin(*at);
      if (at->Is(kit::kInstanceNode))
        instanced_.insert(file_.GetIds().Resolve(at->GetAttribute("url")));
      if (at->Is(kit::kInput) && at->FindAncestor(kit::kGeometry)) {
        FCDENode* source = file_.GetIds().Resolve(at->GetAttribute("source"));
        if (std::ranges::count(kVectorSemantics, std::string_view(at->GetAttribute("semantic")))) {
          vector_sources.push_back(source);
        } else {
          other_sources.insert(source);
        }
      }
      if (IsCalledNormals(*at)) spare_normals.push_back(at);
      if (at->Is(kit::kRender)) renders.push_back(at);
      if (auto* node = at->Is(kit::kNode) ? EntityOf<FCDSceneNode>(at) : nullptr)
        nodes.push_back(node);
    }
    for (FCDENode* source : vector_sources) TurnVectors(source);
    for (FCDENode* source : spare_normals) {
      if (!other_sources.contains(source) && FUAccessor(source).GetWidth() == 3)
        TurnVectors(source);
    }
    for (FCDSceneNode* node : nodes) TurnTransforms(*node);
    for (FCDSceneNode* node : nodes) KeepAim(*node);
    for (FCDENode* render : renders) FollowCamera(*render);
    file_.GetAnimations().Reindex();
  }

 private:
  /// Rearranges the numbers of `list` at `place_of(0)`, `place_of(1)` and so on.
  template <std::size_t kSize, class PlaceOf>
  void Move(FCDENode& list, const std::array<Origin, kSize>& origins, bool is_animated,
            PlaceOf place_of) {
    FUFloats& numbers = list.EditFloats();
    std::array<float, kSize> old;
    for (std::size_t i = 0; i < kSize; ++i) old[i] = numbers[place_of(i)];
    for (std::size_t i = 0; i < kSize; ++i) {
      const auto [place, negated] = origins[i];
      numbers[place_of(i)] = negated ? 0 - old[place] : old[place];
      if (!is_animated || (place == i && !negated)) continue;
      // The index of tracks still shows where they were.
      for (auto* track :
           file_.GetAnimations().FindTracks(list, static_cast<int>(place_of(place)))) {
        track->index = static_cast<int>(place_of(i));
        track->curve.SetChanged(true);
        if (negated) track->curve.Negate();
      }
    }
  }

  template <std::size_t kSize>
  void MoveFrom(FCDENode& list, const std::array<Origin, kSize>& origins, std::size_t first = 0) {
    if (list.GetFloats().size() < first + kSize) return;
    Move(list, origins, true, [&](std::size_t i) { return first + i; });
  }

  /// Sources may share an array, and even the same numbers of it. Those are turned once.
  template <std::size_t kSize>
  void MoveAll(const FUAccessor& source, const std::array<Origin, kSize>& origins) {
    FCDENode* array = source.GetArray();
    if (!array || !array->HasFloats() || source.GetWidth() < kSize) return;
    file_.Spend(source.GetCount());
    const bool is_animated = file_.GetAnimations().IsAnimated(*array);
    std::vector<bool>& turned = turned_[array];
    turned.resize(array->GetFloats().size());
    for (std::size_t value = 0; value < source.GetCount(); ++value) {
      if (turned[source.IndexOf(value, 0)]) continue;
      turned[source.IndexOf(value, 0)] = true;
      Move(*array, origins, is_animated, [&](std::size_t i) { return source.IndexOf(value, i); });
    }
  }

  void TurnVectors(FCDENode* source) {
    if (!seen_.insert(source).second) return;
    FUAccessor accessor(source);
    if (accessor.GetCount() > 0 && (accessor.GetWidth() < 3 || !accessor.GetArray()->HasFloats())) {
      // Points in a plane need their third number now.
      StoreFloats(*source, accessor.CopyFloats(3), {"X Y Z", "float", 3});
      accessor = FUAccessor(source);
    }
    MoveAll(accessor, vector_);
  }

  void TurnSkin(const FCDENode& skin) {
    if (FCDENode* shape = skin.FindChild(kit::kBindShapeMatrix)) MoveFrom(*shape, matrix_);
    const FCDENode* joints = skin.FindChild(kit::kJoints);
    MoveAll(FUAccessor::OfWholeStride(FindInputSource(joints, "INV_BIND_MATRIX")), matrix_);
    for (const auto name : FUAccessor(FindInputSource(joints, "JOINT")).CopyWords()) {
      joint_names_.insert(name);
    }
  }

  void TurnTransforms(FCDSceneNode& node) {
    for (std::size_t i = 0; i < node.GetTransforms().size(); ++i) {
      FCDENode& list = node.GetTransforms()[i]->GetElement();
      switch (node.GetTransforms()[i]->GetType()) {
        case FCDTransform::Type::kTranslation:
        case FCDTransform::Type::kRotation:
          MoveFrom(list, vector_);
          break;
        case FCDTransform::Type::kScale:
          MoveFrom(list, factors_);
          break;
        case FCDTransform::Type::kMatrix:
          MoveFrom(list, matrix_);
          break;
        case FCDTransform::Type::kSkew:
          for (const std::size_t first : {1, 4}) MoveFrom(list, vector_, first);
          break;
        case FCDTransform::Type::kLookAt:
          // Turning its points gives R M, so R' must follow; unless KeepAim would undo that.
          for (const std::size_t first : {0, 3, 6}) MoveFrom(list, vector_, first);
          if (i + 1 == node.GetTransforms().size() && CanTurnInPlace(node)) {
            aimed_.insert(&node);
          } else {
            InsertTurn(node, ++i, -1);
          }
          break;
      }
    }
  }

  /// Whether the node has a camera or a light, and nothing else depends on its axes for good.
  bool CanTurnInPlace(FCDSceneNode& node) const {
    const FCDENode& element = node.GetElement();
    if (joint_names_.contains(node.GetSubId()) ||
        joint_names_.contains(element.GetAttribute("id"))) {
      return false;
    }
    bool has_aim = false;
    for (const FCDENode& child : element.Children()) {
      if (instanced_.contains(&child)) return false;
      if (FCDEntityInstance::IsInstance(child) && !HasAim(child)) return false;
      has_aim |= HasAim(child);
    }
    return has_aim;
  }

  /// Cameras and lights aim along their node's -Z whichever axis is up, so they have no data to
  /// turn. The node takes R as a last transform instead, and its children take it back.
  void KeepAim(FCDSceneNode& node) {
    if (CanTurnInPlace(node)) {
      if (!aimed_.contains(&node)) InsertTurn(node, node.GetTransforms().size(), 1);
      for (FCDSceneNode* child : node.GetChildren()) InsertTurn(*child, 0, -1);
      return;
    }
    FCDSceneNode* mount = nullptr;
    for (FCDENode& child : node.GetElement().Children()) {
      if (!HasAim(child)) continue;
      if (!mount) {
        mount = &node.AddChildNode();
        mount->SetDaeId(node.GetDaeId() + std::string("-aim"));
        InsertTurn(*mount, 0, 1);
      }
      if (child.Is(kit::kInstanceCamera)) camera_mounts_[&node.GetElement()] = &mount->GetElement();
      InsertInOrder(mount->GetElement(), child);
    }
  }

  void FollowCamera(FCDENode& render) const {
    const FCDENode* node = file_.GetIds().Resolve(render.GetAttribute("camera_node"));
    if (const auto moved = camera_mounts_.find(node); moved != camera_mounts_.end()) {
      render.SetAttribute("camera_node", ReferenceTo(*moved->second));
    }
  }

  void InsertTurn(FCDSceneNode& node, std::size_t index, float direction) const {
    const auto values = node.InsertTransform(FCDTransform::Type::kRotation, index).GetValues();
    std::ranges::copy(turn_.rotation, values.begin());
    values[3] *= direction;
  }

  FCDocument& file_;
  const FUUpAxis from_;
  const Turn& turn_;
  std::array<Origin, 3> vector_;
  std::array<Origin, 3> factors_;
  std::array<Origin, 16> matrix_;

  std::unordered_set<const FCDENode*> seen_;
  std::unordered_map<const FCDENode*, std::vector<bool>> turned_;
  std::unordered_set<std::string_view> joint_names_;
  std::unordered_set<const FCDENode*> instanced_;
  std::unordered_set<const FCDSceneNode*> aimed_;
  std::unordered_map<const FCDENode*, FCDENode*> camera_mounts_;  // By the node the camera left.
};

}  // namespace

void TurnToYUp(FCDocument& file, FUUpAxis from) {
  if (from != FUUpAxis::kY) Turner(file, from).Run();
}

}  // namespace kit
