#include "geometry/int_source.h"

#include <algorithm>
#include <string_view>

#include "core/text.h"
#include "kit/xml/element.h"

namespace {

constexpr std::string_view kSource = "source";
constexpr std::string_view kArray = "int_array";
constexpr std::string_view kId = "id";

}  // namespace

TIntSource::TIntSource(const char* id, ICioDom* owner) : owner_(owner), id_(TextOrEmpty(id)) {}

CioResult TIntSource::SetValues(int count, const int* values) {
  if (count > 0 && !values) return CioErrInvalidArg;
  values_.Assign(count, values);
  return CioOk;
}

CioResult TIntSource::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  const std::string array_id = id_ + "-array";
  FCDENode& source = parent->AddChild(kSource).SetAttribute(kId, id_);
  FCDENode& array = source.AddChild(kArray).SetAttribute(kId, array_id);
  array.SetCount(values_.Count()).SetText(IntsToString(values_.Span()));
  FCDENode& accessor = source.AddChild("technique_common").AddChild("accessor");
  accessor.SetCount(values_.Count()).SetAttribute("source", '#' + array_id);
  accessor.AddChild("param").SetAttribute("name", "i").SetAttribute("type", "int");
  return CioOk;
}

CioResult TIntSource::ReadExtra(FCDENode* element) {
  if (!element || !EqualsIgnoringCase(element->GetName(), kSource)) return CioErrFailed;
  id_ = element->GetAttribute(kId);
  // The array's count is only the file's word, so the text alone decides how much room is taken.
  if (const FCDENode* array = element->FindChild(kArray)) AppendNumbers(array->GetText(), values_);
  return CioOk;
}

bool TIntSource::Equals(ICioIntSource& other) {
  return GetValueCount() == other.GetValueCount() &&
         std::equal(values_.begin(), values_.end(), other.GetValues());
}
