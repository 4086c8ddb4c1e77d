/*
 * Keeps integers in a list of its own and turns them into an extra's text and back.
 */
#include "geometry/int_source.h"

#include <algorithm>

#include "core/text.h"
#include "geometry/extra_source.h"

TIntSource::TIntSource(const char* id, ICioDom* owner) : owner_(owner), id_(TextOrEmpty(id)) {}

CioResult TIntSource::SetValues(int count, const int* values) {
  // Null is fine with a count of zero, when there is nothing to read.
  if (count > 0 && !values) return CioErrInvalidArg;
  values_.Assign(count, values);
  return CioOk;
}

CioResult TIntSource::WriteExtra(FCDENode* parent) {
  if (!parent) return CioErrInvalidArg;
  kIntSourceFormat.Write(*parent, id_, values_.Count(), IntsToString(values_.Span()));
  return CioOk;
}

CioResult TIntSource::ReadExtra(FCDENode* element) {
  // Tested before the id is replaced, so a refused element changes nothing.
  if (!element || !TExtraSourceFormat::IsSource(*element)) return CioErrFailed;
  id_ = TExtraSourceFormat::IdOf(*element);
  AppendNumbers(kIntSourceFormat.Read(*element), values_);
  return CioOk;
}

bool TIntSource::Equals(ICioIntSource& other) {
  // The counts must match first, since std::equal reads as many values from the other side as
  // there are here. Ids are not compared.
  return GetValueCount() == other.GetValueCount() &&
         std::equal(values_.begin(), values_.end(), other.GetValues());
}
