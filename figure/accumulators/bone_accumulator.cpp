/*
 * Fills a bone's material list and replaces its weld lists in bulk, ignoring a positive count that
 * comes with a null pointer.
 */
#include "figure/accumulators/bone_accumulator.h"

#include <algorithm>
#include <climits>

void TBoneAccumulator::AddMaterial(ICioMaterial* material, const char* symbol) {
  Materials().Bind(symbol, material, TMaterialTable::OnRepeat::kReplaceAndListAgain);
}

void TBoneAccumulator::SetWeldIndices(int count, const int* indices) {
  if (count > 0 && !indices) return;
  weld_indices_.Assign(count, indices);
}

void TBoneAccumulator::SetWeldPoints(int count, const float* xyz) {
  // Each point takes three floats, so a larger count would overflow the product below. A negative
  // count is passed on as 0.
  if ((count > 0 && !xyz) || count > INT_MAX / 3) return;
  weld_points_.Assign(std::max(count, 0) * 3, xyz);
}

ICioBoneAccumulator* CioCreateBoneAccumulator(ICioDocument* document) {
  return new TBoneAccumulator(document);
}
