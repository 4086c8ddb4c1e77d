#include "figure/accumulators/joint_sids.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/object.h"
#include "kit/entities/scene_node.h"
#include "kit/id_table.h"

namespace {

using NodesBySid = std::unordered_map<std::string_view, const FCDSceneNode*>;

/// For each sid under `root`, the first node in document order that has it.
NodesBySid FirstNodesBySid(const FCDSceneNode* root) {
  NodesBySid nodes;
  std::vector<const FCDSceneNode*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const FCDSceneNode* node = pending.back();
    pending.pop_back();
    if (*node->GetSubId()) nodes.try_emplace(node->GetSubId(), node);
    // The first child is taken next.
    const std::size_t first = pending.size();
    for (const FCDSceneNode* child : node->GetChildren()) pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  }
  return nodes;
}

std::string WishedSid(ICioNode& node) {
  for (const char* text : {node.GetSid(), node.GetName(), node.GetId()}) {
    if (text && *text) return text;
  }
  return "joint";
}

}  // namespace

void GiveJointsTheirSids(std::span<const CioSmartPtr<ICioNode>> joints) {
  if (joints.empty()) return;
  const NodesBySid found = FirstNodesBySid(NativeOf<FCDSceneNode>(joints.front()));
  for (ICioNode* joint : joints) {
    const auto* native = NativeOf<FCDSceneNode>(joint);
    if (!native) continue;
    // A sid that leads to its node stays, even if another figure has it too: a skin that came with
    // the file may know the node by it.
    const std::string_view sid = native->GetSubId();
    const auto first = found.find(sid);
    if (first != found.end() && first->second == native && kit::CleanId(sid) == sid) continue;
    const std::string wish = WishedSid(*joint);
    if (wish == sid) joint->SetSid(nullptr);  // Set to the sid it has, it would keep that one.
    joint->SetSid(wish.c_str());
  }
}
