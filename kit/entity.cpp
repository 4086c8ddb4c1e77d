#include "kit/entity.h"

#include "kit/document.h"

const char* FCDObjectWithId::GetDaeId() { return GetDocument().GetIds().Require(GetElement()); }

void FCDObjectWithId::SetDaeId(std::string_view id) {
  GetDocument().GetIds().Assign(GetElement(), id);
}
