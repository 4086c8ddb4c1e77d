/*
 * Wraps a visual scene of the document and owns the list of its root nodes. A new scene gets its
 * native object from CreateNative and a loaded one from ReadNative, which also reads the roots;
 * Resolve then follows references through the whole tree. Searches start at the roots, so a
 * removed node is no longer found.
 */
#pragma once

#include <string>

#include "core/object.h"
#include "scene/node_list.h"

class FCDSceneNode;

class TScene final : public TDom<ICioScene, ICioDom> {
 public:
  TScene(const char* name, ICioDocument* document);

  CioResult AddNode(const char* name, CioSmartPtr<ICioNode>& out) override;
  bool RemoveNode(const CioSmartPtr<ICioNode>& node) override;
  const char* GetId() override;
  int GetNodeCount() override { return roots_.Count(); }
  ICioNode* GetNode(int index) override;
  ICioNode* FindNode(const char* id) override;

  FUObject* GetNativeObject() override;
  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  CioResult Resolve() override;
  ICioDocument* GetDocument() override { return document_; }

  TNodeList& Roots() { return roots_; }
  /// Whether a node may have this for its scene and yet be out of reach from the roots.
  bool MayHaveUnlistedNodes() const { return may_have_unlisted_nodes_; }
  void NoteUnlistedNode() { may_have_unlisted_nodes_ = true; }

 private:
  bool Equals(ICioScene& other) override;

  std::string name_;
  ICioDocument* document_;
  // May point at a scene that has been released, so read it through GetNativeObject, which answers
  // null then; GetId does so as well.
  FCDSceneNode* native_ = nullptr;
  TNodeList roots_;
  // Set by a successful RemoveNode and not reset here, even if the node is gone for good.
  bool may_have_unlisted_nodes_ = false;
};
