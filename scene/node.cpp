#include "scene/node.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "core/keeper.h"
#include "core/reference.h"
#include "core/text.h"
#include "kit/entities/scene_node.h"
#include "scene/instances/geometry_instance.h"
#include "scene/instances/morph_instance.h"
#include "scene/instances/node_instance.h"
#include "scene/instances/optics_instances.h"
#include "scene/instances/skin_instance.h"
#include "scene/node_walk.h"
#include "scene/scene.h"
#include "scene/transforms/transform.h"

namespace {

/// By CioTransformType.
constexpr FCDTransform::Type kTransformTypes[] = {
    FCDTransform::Type::kTranslation, FCDTransform::Type::kRotation, FCDTransform::Type::kScale,
    FCDTransform::Type::kMatrix};

/// By CioRotationOrder. The last transform acts first, so each is the reverse of the order's name.
constexpr std::string_view kEulerAxes[] = {"ZYX", "YZX", "ZXY", "XZY", "YXZ", "XYZ"};

template <class Instance, class Interface>
void ReadInto(CioSmartPtr<Interface>& slot, ICioNode* owner, FCDEntityInstance& native) {
  CioSmartPtr<Interface> instance = new Instance(owner);
  if (instance->ReadNative(&native) == CioOk) slot = std::move(instance);
}

CioResult CopyMatrix(const FMMatrix44& from, float* to) {
  std::copy(from.begin(), from.end(), to);
  return CioOk;
}

}  // namespace

// The node and its kit entity.

TNode::TNode(const char* name, ICioDocument* document) : document_(document) {
  if (!TextOrEmpty(name).empty()) RequireRare().name = name;
  KeepInDocument(*document_, *this);
}

TNode::TNode(const char* name, TScene* scene) : TNode(name, scene->GetDocument()) {
  scene_ = scene;
}

TNode::TNode(const char* name, TNode* parent) : TNode(name, parent->document_) {
  scene_ = parent->scene_;
  parent_ = parent;
}

FCDSceneNode* TNode::Native() const {
  return native_ && !native_->IsReleased() ? native_ : nullptr;
}

FUObject* TNode::GetNativeObject() { return Native(); }

// A deleted node keeps what was read with it.
FCDExtensible* TNode::GetCarrier() { return native_; }

CioResult TNode::CreateNative() {
  FCDSceneNode* above = parent_ ? parent_->Native() : NativeOf<FCDSceneNode>(scene_);
  if (!above) return CioErrFailed;
  native_ = &above->AddChildNode();
  RequireRare().created_native = true;
  const std::string name = rare_->name;
  native_->SetName(name);
  native_->SetSubId(name);
  native_->SetDaeId(document_->MakeUniqueId(name.c_str()));
  AdoptHolderObject();
  return CioOk;
}

CioResult TNode::ReadNative(FUObject* native) {
  native_ = dynamic_cast<FCDSceneNode*>(native);
  if (!native_) return CioErrFailed;
  Read(*native_);
  return CioOk;
}

void TNode::Read(FCDSceneNode& native) {
  native_ = &native;
  // A load also reads what the host has built before, and that can be nested to any depth.
  std::vector<TNode*> unread;
  for (TNode* node = this;; node = unread.back(), unread.pop_back()) {
    node->ReadAlone();
    const FCDChildNodes native_children = node->native_->GetChildren();
    node->children_.Reserve(static_cast<int>(native_children.Count()));
    for (FCDSceneNode* native_child : native_children) {
      TNode* child = unread.emplace_back(new TNode(nullptr, node));
      child->native_ = native_child;
      node->children_.Append(child);
    }
    if (unread.empty()) return;
  }
}

void TNode::ReadAlone() {
  if (FCDEntityInstance* instance = native_->GetFirstInstance()) ReadInstance(*instance);
  GetHolderObject();
}

// An instance whose reference leads nowhere, or to the wrong kind of thing, isn't shown.
void TNode::ReadInstance(FCDEntityInstance& native) {
  switch (native.GetType()) {
    case FCDEntityInstance::Type::kGeometry: {
      // The kit makes an instance of this type as one of a geometry.
      auto* instance = new TGeometryInstance(this);
      CioSmartPtr<ICioGeometryInstance> held = instance;
      instance->Read(static_cast<FCDGeometryInstance&>(native));
      geometry_instance_ = instance->GetGeometry() ? std::move(held) : nullptr;
      return;
    }
    case FCDEntityInstance::Type::kLight:
      return ReadInto<TLightInstance>(RequireRare().light, this, native);
    case FCDEntityInstance::Type::kCamera:
      return ReadInto<TCameraInstance>(RequireRare().camera, this, native);
    case FCDEntityInstance::Type::kController:
      if (const auto* controller = dynamic_cast<FCDController*>(native.GetEntity())) {
        if (controller->GetMorph())
          return ReadInto<TMorphInstance>(RequireRare().morph, this, native);
        if (controller->GetSkin()) return ReadInto<TSkinInstance>(RequireRare().skin, this, native);
      }
      return;
    case FCDEntityInstance::Type::kNode:
      if (!dynamic_cast<FCDSceneNode*>(native.GetEntity())) return;
      return ReadInto<TNodeInstance>(RequireRare().node, this, native);
  }
}

CioResult TNode::Resolve() {
  TNodeWalk(*this, TNodeWalk::Order::kChildrenFirst).ResolveAll();
  return CioOk;
}

void TNode::ResolveAlone() {
  // A skin instance would only resolve its skin, which the document does once for all instances.
  if (ICioMorphInstance* morph = GetMorphInstance()) morph->Resolve();
  if (ICioNodeInstance* instance = GetNodeInstance()) instance->Resolve();
  ResolveHolderObject();
}

const char* TNode::GetId() { return Native() ? native_->GetDaeId() : nullptr; }

bool TNode::HasId(const char* id) { return id && SameText(GetId(), id); }

const char* TNode::GetName() { return Native() ? native_->GetName() : nullptr; }

CioResult TNode::SetName(const char* name) {
  if (!name) return CioErrInvalidArg;
  if (!Native()) return CioErrFailed;
  native_->SetName(name);
  return CioOk;
}

const char* TNode::GetSid() { return Native() ? native_->GetSubId() : nullptr; }

CioResult TNode::SetSid(const char* sid) {
  if (!Native()) return CioErrFailed;
  native_->SetSubId(TextOrEmpty(sid));
  return TextOrEmpty(sid).empty() || *native_->GetSubId() ? CioOk : CioErrKitRefused;
}

bool TNode::IsJoint() { return Native() && native_->IsJoint(); }

CioResult TNode::SetJoint(int joint) {
  if (!Native()) return CioErrFailed;
  if (joint != 0 && joint != 1) return CioErrInvalidArg;
  native_->SetJoint(joint == 1);
  return native_->IsJoint() == (joint == 1) ? CioOk : CioErrKitRefused;
}

bool TNode::Equals(ICioNode& other) {
  return SameText(GetId(), other.GetId()) && IsJoint() == other.IsJoint() &&
         HasEqualChildren(other) && HasEqualProperties(other) && HasEqualRig(other) &&
         AreEqual(geometry_instance_, other.GetGeometryInstance()) &&
         AreEqual(GetSkinInstance(), other.GetSkinInstance()) &&
         AreEqual(GetLightInstance(), other.GetLightInstance()) &&
         AreEqual(GetCameraInstance(), other.GetCameraInstance());
}

bool TNode::HasEqualChildren(ICioNode& other) {
  if (children_.Count() != other.GetChildCount()) return false;
  for (int i = 0; i < children_.Count(); ++i) {
    TNode* child = children_.Get(i);
    // The order is mostly the same, and a deleted child that is still listed has nothing else.
    ICioNode* match = other.GetChild(i);
    if (!SameText(child->GetId(), match->GetId())) match = other.FindNode(child->GetId(), false);
    if (!AreEqual(child, match)) return false;
  }
  return true;
}

bool TNode::HasEqualRig(ICioNode& other) {
  return GetRotationOrder() == other.GetRotationOrder() && IsDformZone() == other.IsDformZone() &&
         IsDformBase() == other.IsDformBase() && IsDform() == other.IsDform() &&
         NodesHaveSameId(GetDformZoneNode(), other.GetDformZoneNode()) &&
         NodesHaveSameId(GetDformBaseNode(), other.GetDformBaseNode()) &&
         AreEqual(GetPoserRig(), other.GetPoserRig());
}

// The tree.

ICioScene* TNode::GetScene() { return scene_; }

ICioNode* TNode::FindNode(const char* id, bool recursive) {
  if (!recursive) return children_.Find(id);
  TNodeWalk walk(*this);
  walk.Next();  // This node.
  return walk.Find(id);
}

TNode* TNode::FindWithoutSearch(const FCDSceneNode& native) {
  const auto* holder = dynamic_cast<TPropertyHolderObject*>(FindExtraObject(native));
  auto* node = holder ? dynamic_cast<TNode*>(holder->GetOwner()) : nullptr;
  const bool is_in_scene = node && node->scene_ && !node->scene_->MayHaveUnlistedNodes();
  return is_in_scene && node->rare_ && node->rare_->created_native ? node : nullptr;
}

CioResult TNode::AddChild(const char* name, CioSmartPtr<ICioNode>& out) {
  if (!name) return CioErrInvalidArg;
  if (!Native()) return CioErrFailed;
  auto* child = new TNode(name, this);
  child->CreateNative();
  children_.Append(child);
  out = child;
  return CioOk;
}

bool TNode::AppendChild(const CioSmartPtr<ICioNode>& child) {
  auto* node = dynamic_cast<TNode*>(child.Get());
  if (!IsOfDocument(node, document_) || node->Encloses(*this)) return false;
  children_.Append(Keep(*this, node));
  node->RequireStrays().listed_by.insert(Keep(*node, this));
  return true;
}

bool TNode::RemoveChild(const CioSmartPtr<ICioNode>& child) {
  auto* node = dynamic_cast<TNode*>(child.Get());
  if (!node || !Unlist(*node)) return false;
  if (node->parent_ == this) RequireStrays().unlisted_children.insert(node);
  if (scene_) scene_->NoteUnlistedNode();
  return true;
}

bool TNode::MoveTo(const CioSmartPtr<ICioNode>& parent) {
  auto* above = dynamic_cast<TNode*>(parent.Get());
  if (!above || !above->Native() || !Native()) return false;
  if (above->children_.Find(GetId())) return true;
  if (!IsOfDocument(above, document_) || Encloses(*above) || !native_->MoveTo(*above->native_))
    return false;
  LeavePlace();
  above->children_.Append(this);
  parent_ = above;
  MoveSubtreeToScene(above->scene_);
  return true;
}

void TNode::Delete() {
  std::vector<TNode*> doomed;
  for (TNodeWalk walk(*this); ICioNode* node = walk.Next();) {
    doomed.push_back(static_cast<TNode*>(node));
  }
  for (TNode* node : doomed) {
    node->children_ = {};
    node->LeavePlace();
    while (node->WasAppended()) (*node->Strays()->listed_by.begin())->Unlist(*node);
    if (node->Native()) node->native_->Release();
  }
}

TNode::StrayLinks& TNode::RequireStrays() {
  std::unique_ptr<StrayLinks>& strays = RequireRare().strays;
  if (!strays) strays = std::make_unique<StrayLinks>();
  return *strays;
}

TNode::Rare& TNode::RequireRare() {
  if (!rare_) rare_ = std::make_unique<Rare>();
  return *rare_;
}

bool TNode::Encloses(const TNode& node) const {
  // Without this, a chain that grows by moving new nodes to its end would be climbed each time.
  if (children_.Count() == 0 && !Strays()) return &node == this;
  std::unordered_set<const TNode*> met{&node};
  std::vector<const TNode*> unclimbed{&node};
  const auto climb_to = [&](const TNode* above) {
    if (above && met.insert(above).second) unclimbed.push_back(above);
  };
  while (!unclimbed.empty()) {
    const TNode* at = unclimbed.back();
    if (at == this) return true;
    unclimbed.pop_back();
    climb_to(at->parent_);
    if (const StrayLinks* strays = at->Strays())
      std::for_each(strays->listed_by.begin(), strays->listed_by.end(), climb_to);
  }
  return false;
}

bool TNode::Unlist(TNode& child) {
  const bool removed = children_.Remove(&child);
  if (child.Strays() && !children_.Contains(&child)) child.Strays()->listed_by.erase(this);
  return removed;
}

void TNode::LeavePlace() {
  if (parent_) {
    parent_->Unlist(*this);
    if (StrayLinks* strays = parent_->Strays()) strays->unlisted_children.erase(this);
  } else if (scene_) {
    scene_->Roots().Remove(this);
  }
}

// This follows parents, not lists: a node that is only listed here stays in its own scene.
void TNode::MoveSubtreeToScene(TScene* scene) {
  std::vector<TNode*> unmoved{this};
  while (!unmoved.empty()) {
    TNode* node = unmoved.back();
    unmoved.pop_back();
    if (std::exchange(node->scene_, scene) == scene) continue;
    for (int i = 0; TNode* child = node->children_.Get(i); ++i) {
      if (child->parent_ == node) unmoved.push_back(child);
    }
    if (!node->Strays()) continue;
    if (scene) scene->NoteUnlistedNode();
    const auto& unlisted = node->Strays()->unlisted_children;
    unmoved.insert(unmoved.end(), unlisted.begin(), unlisted.end());
  }
}

// Instances.

template <class Instance, class Interface>
CioResult TNode::CreateInstance(CioSmartPtr<Interface>& slot, CioSmartPtr<Interface>& out) {
  if (!Native()) return CioErrFailed;
  CioSmartPtr<Interface> instance = new Instance(this);
  instance->CreateNative();
  if (!instance->GetNativeObject()) return CioErrKitRefused;
  slot = out = instance;
  return CioOk;
}

CioResult TNode::CreateGeometryInstance(CioSmartPtr<ICioGeometryInstance>& out) {
  return CreateInstance<TGeometryInstance>(geometry_instance_, out);
}

CioResult TNode::CreateMorphInstance(CioSmartPtr<ICioMorphInstance>& out) {
  return CreateInstance<TMorphInstance>(RequireRare().morph, out);
}

CioResult TNode::CreateSkinInstance(CioSmartPtr<ICioSkinInstance>& out) {
  return CreateInstance<TSkinInstance>(RequireRare().skin, out);
}

CioResult TNode::CreateLightInstance(CioSmartPtr<ICioLightInstance>& out) {
  return CreateInstance<TLightInstance>(RequireRare().light, out);
}

CioResult TNode::CreateCameraInstance(CioSmartPtr<ICioCameraInstance>& out) {
  return CreateInstance<TCameraInstance>(RequireRare().camera, out);
}

// Transforms.

// Only the node adds transforms to its kit node, and a deleted kit node keeps its list.
TArray<CioSmartPtr<ICioTransform>>& TNode::Transforms() {
  Rare& rare = RequireRare();
  TArray<CioSmartPtr<ICioTransform>>& wrappers = rare.transforms;
  if (!std::exchange(rare.wrapped_transforms, true) && native_) {
    const std::span<FCDTransform* const> transforms = native_->GetTransforms();
    wrappers.ReserveAhead(static_cast<int>(transforms.size()));
    for (FCDTransform* transform : transforms) wrappers.Push(CreateTransformWrapper(*transform));
  }
  return wrappers;
}

FCDTransform* TNode::AppendTransform(int type) {
  TArray<CioSmartPtr<ICioTransform>>& wrappers = Transforms();
  FCDTransform* transform = Native() ? native_->AddTransform(kTransformTypes[type]) : nullptr;
  if (transform) wrappers.Push(CreateTransformWrapper(*transform));
  return transform;
}

CioResult TNode::AppendVector(int type, std::array<float, 3> vector) {
  if (!Native()) return CioErrFailed;
  FCDTransform* transform = AppendTransform(type);
  if (!transform) return CioErrKitRefused;
  std::copy(vector.begin(), vector.end(), transform->GetValues().begin());
  return CioOk;
}

CioResult TNode::AddTranslation(float x, float y, float z) {
  return AppendVector(CioTransformTranslation, {x, y, z});
}

CioResult TNode::AddScale(float x, float y, float z) {
  return AppendVector(CioTransformScale, {x, y, z});
}

CioResult TNode::AddEulerRotation(float x, float y, float z, int order) {
  if (!Native()) return CioErrFailed;
  // The three stay also when the order is bad, and turn nothing then.
  std::array<FCDTransform*, 3> rotations;
  for (FCDTransform*& rotation : rotations) rotation = AppendTransform(CioTransformRotation);
  if (order < 0 || order >= std::ssize(kEulerAxes)) return CioErrInvalidArg;
  const FMVector3 angles = {x, y, z};
  for (std::size_t i = 0; i < rotations.size(); ++i) {
    if (!rotations[i]) return CioErrKitRefused;
    const char letter = kEulerAxes[order][i];
    const int axis = letter - 'X';
    const std::span<float> values = rotations[i]->GetValues();
    for (int component = 0; component < 3; ++component) values[component] = component == axis;
    values[3] = angles[axis];
    rotations[i]->SetSubId(std::string("rotate") + letter);
  }
  return CioOk;
}

ICioTransform* TNode::AddTransform(int type) {
  if (type < 0 || type >= std::ssize(kTransformTypes) || !AppendTransform(type)) return nullptr;
  TArray<CioSmartPtr<ICioTransform>>& wrappers = Transforms();
  return wrappers[wrappers.Count() - 1];
}

CioResult TNode::GetLocalMatrix(float* matrix) {
  return Native() ? CopyMatrix(native_->GetLocalMatrix(), matrix) : CioErrFailed;
}

CioResult TNode::GetWorldMatrix(float* matrix) {
  return Native() ? CopyMatrix(native_->GetWorldMatrix(), matrix) : CioErrFailed;
}

// The rig.

ICioPoserRig* TNode::GetPoserRig() {
  return GetHolderObject() ? GetHolderObject()->GetPoserRig() : nullptr;
}

ICioPoserRig* TNode::RequirePoserRig() {
  if (!Native()) return GetPoserRig();  // A rig made now would never be saved.
  TPropertyHolderObject* holder = RequireHolderObject();
  return holder ? holder->RequirePoserRig(this) : nullptr;
}

CioResult TNode::GetOrCreatePoserRig(CioSmartPtr<ICioPoserRig>& out) {
  out = RequirePoserRig();
  return out ? CioOk : CioErrFailed;
}

int TNode::GetRotationOrder() { return GetPoserRig() ? GetPoserRig()->GetRotationOrder() : 0; }

CioResult TNode::SetRotationOrder(int order) {
  return GetPoserRig() ? GetPoserRig()->SetRotationOrder(order) : CioErrState;
}

bool TNode::IsDformZone() { return GetPoserRig() && GetPoserRig()->IsDformZone(); }

bool TNode::IsDformBase() { return GetPoserRig() && GetPoserRig()->IsDformBase(); }

bool TNode::IsDform() { return GetPoserRig() && GetPoserRig()->IsDform(); }

ICioNode* TNode::GetDformZoneNode() {
  return GetPoserRig() ? GetPoserRig()->GetDformZoneNode() : nullptr;
}

ICioNode* TNode::GetDformBaseNode() {
  return GetPoserRig() ? GetPoserRig()->GetDformBaseNode() : nullptr;
}

CioResult TNode::SetDformZone() {
  return RequirePoserRig() ? GetPoserRig()->SetDformZone() : CioErrFailed;
}

CioResult TNode::SetDformBase() {
  return RequirePoserRig() ? GetPoserRig()->SetDformBase() : CioErrFailed;
}

CioResult TNode::SetDform(ICioNode* base, ICioNode* zone) {
  return RequirePoserRig() ? GetPoserRig()->SetDform(base, zone) : CioErrFailed;
}

int TNode::GetZonePairCount() { return GetPoserRig() ? GetPoserRig()->GetZonePairCount() : 0; }

CioResult TNode::GetZonePair(int index, float* first, float* second) {
  return GetPoserRig() ? GetPoserRig()->GetZonePair(index, first, second) : CioErrFailed;
}

CioResult TNode::AddZonePair(float first, float second) {
  return GetPoserRig() ? GetPoserRig()->AddZonePair(first, second) : CioErrFailed;
}
