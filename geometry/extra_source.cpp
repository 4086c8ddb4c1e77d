/*
 * Writes and reads lists in the layout of a COLLADA source: an array holding the text, and an
 * accessor that describes it. Reading needs just the array and ignores the accessor.
 */
#include "geometry/extra_source.h"

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kSource = "source";
constexpr std::string_view kId = "id";

}  // namespace

void TExtraSourceFormat::Write(FCDENode& parent, const std::string& id, int count,
                               std::string_view text) const {
  // The id "a" gives "a-array", which names the array and is also what the accessor points to, so
  // both must use this string.
  const std::string array_id = id + std::string(kArraySuffix);
  FCDENode& source = parent.AddChild(kSource).SetAttribute(kId, id);
  source.AddChild(array).SetAttribute(kId, array_id).SetCount(count).SetText(text);
  FCDENode& accessor = source.AddChild("technique_common").AddChild("accessor");
  // The leading '#' makes it a reference to an id in the same document.
  accessor.SetCount(count).SetAttribute(kSource, '#' + array_id);
  accessor.AddChild("param")
      .SetAttribute("name", parameter_name)
      .SetAttribute("type", parameter_type);
}

std::string_view TExtraSourceFormat::Read(const FCDENode& source) const {
  const FCDENode* list = source.FindChild(array);
  return list ? list->GetText() : "";
}

bool TExtraSourceFormat::IsSource(const FCDENode& element) {
  return EqualsIgnoringCase(element.GetName(), kSource);
}

const char* TExtraSourceFormat::IdOf(const FCDENode& element) { return element.GetAttribute(kId); }
