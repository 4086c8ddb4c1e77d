#include "scene/scene.h"

#include <vector>

#include "core/text.h"
#include "kit/document.h"
#include "kit/entities/scene_node.h"
#include "scene/node.h"
#include "scene/node_walk.h"

TScene::TScene(const char* name, ICioDocument* document)
    : name_(TextOrEmpty(name)), document_(document) {}

CioResult TScene::AddNode(const char* name, CioSmartPtr<ICioNode>& out) {
  if (!name) return CioErrInvalidArg;
  auto* root = new TNode(name, this);
  root->CreateNative();
  roots_.Append(root);
  out = root;
  return CioOk;
}

bool TScene::RemoveNode(const CioSmartPtr<ICioNode>& node) {
  if (!roots_.Remove(dynamic_cast<TNode*>(node.Get()))) return false;
  NoteUnlistedNode();
  return true;
}

const char* TScene::GetId() { return GetNativeObject() ? native_->GetDaeId() : nullptr; }

ICioNode* TScene::GetNode(int index) { return roots_.Get(index); }

ICioNode* TScene::FindNode(const char* id) { return TNodeWalk(*this).Find(id); }

// After a second load a library node may stand for the same visual scene, and that can be deleted.
FUObject* TScene::GetNativeObject() {
  return native_ && !native_->IsReleased() ? native_ : nullptr;
}

CioResult TScene::CreateNative() {
  auto* document = NativeOf<FCDocument>(document_);
  if (!document) return CioErrFailed;
  native_ = &document->AddVisualScene();
  native_->SetDaeId(document_->MakeUniqueId(name_.c_str()));
  return CioOk;
}

CioResult TScene::ReadNative(FUObject* native) {
  native_ = dynamic_cast<FCDSceneNode*>(native);
  if (!native_) return CioErrFailed;
  // The list grows as the roots are read. Counting them first would fetch every root of a large
  // scene from memory an extra time, which costs more than the copies that growing makes.
  for (FCDSceneNode* child : native_->GetChildren()) {
    kit::FetchNextSibling(child->GetElement());
    auto* root = new TNode(nullptr, this);
    root->Read(*child);
    roots_.Append(root);
  }
  return CioOk;
}

CioResult TScene::Resolve() {
  TNodeWalk(*this, TNodeWalk::Order::kChildrenFirst).ResolveAll();
  return CioOk;
}

bool TScene::Equals(ICioScene& other) {
  if (!SameText(GetId(), other.GetId()) || roots_.Count() != other.GetNodeCount()) return false;
  for (int i = 0; i < roots_.Count(); ++i) {
    if (!AreEqual(roots_.Get(i), other.GetNode(i))) return false;
  }
  return true;
}
