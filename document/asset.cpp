/*
 * Passes reads and writes of a document's metadata straight to the kit's asset and keeps no copy.
 * Tool and author belong to a contributor, which CreateNative or ReadNative must set before they
 * are used; units, dates and the up axis sit on the asset itself. Setters turn away null text and
 * unknown axes before anything changes.
 */
#include "document/asset.h"

#include <string>

#include "core/text.h"
#include "kit/document.h"
#include "kit/entities/asset.h"

namespace {

// SetUpAxis and GetUpAxis cast between the two enums, which is right only while their values
// agree.
static_assert(static_cast<int>(FUUpAxis::kX) == CioUpAxisX &&
              static_cast<int>(FUUpAxis::kY) == CioUpAxisY &&
              static_cast<int>(FUUpAxis::kZ) == CioUpAxisZ);

/// The date that any asset was last asked for.
char DateTextBuffer[sizeof "YYYY-MM-DDThh:mm:ssZ"];

const char* FormatIsoDateTime(const FUDateTime& time) {
  // Copies at most 20 characters into 21 bytes; the last byte is never written and keeps its
  // static zero, which ends the text.
  kit::DateTimeText(time).copy(DateTextBuffer, sizeof DateTextBuffer - 1);
  return DateTextBuffer;
}

void Unpack(const FUDateTime& time, int* year, int* month, int* day, int* hour, int* minute,
            int* second) {
  *year = time.year;
  *month = time.month;
  *day = time.day;
  *hour = time.hour;
  *minute = time.minute;
  *second = time.second;
}

/// Copied one by one, since each text overwrites the one before.
std::string BothDates(ICioAsset& asset) {
  const std::string created = asset.GetCreatedText();
  return created + asset.GetModifiedText();
}

}  // namespace

// The document needs its kit document by now. Since native_ can't be pointed elsewhere later, Load
// builds a new TAsset once the file is read.
TAsset::TAsset(ICioDocument& document)
    : document_(document), native_(NativeOf<FCDocument>(&document)->GetAsset()) {}

CioResult TAsset::SetAuthoringTool(const char* tool) {
  if (!tool) return CioErrInvalidArg;
  contributor_->SetAuthoringTool(tool);
  return CioOk;
}

CioResult TAsset::SetAuthor(const char* author) {
  if (!author) return CioErrInvalidArg;
  contributor_->SetAuthor(author);
  return CioOk;
}

CioResult TAsset::SetUnit(const char* name, float meters) {
  // The name goes first, so a null name leaves the meters as they were too.
  const CioResult result = SetUnitName(name);
  return result == CioOk ? SetUnitMeters(meters) : result;
}

CioResult TAsset::SetUnitName(const char* name) {
  if (!name) return CioErrInvalidArg;
  native_.SetUnitName(name);
  return CioOk;
}

CioResult TAsset::SetUnitMeters(float meters) {
  native_.SetUnitMeters(meters);
  return CioOk;
}

CioResult TAsset::SetUpAxis(int axis) {
  if (axis < CioUpAxisX || axis > CioUpAxisZ) return CioErrInvalidArg;
  native_.SetUpAxis(static_cast<FUUpAxis>(axis));
  return CioOk;
}

const char* TAsset::GetAuthoringTool() { return contributor_->GetAuthoringTool(); }

const char* TAsset::GetAuthor() { return contributor_->GetAuthor(); }

const char* TAsset::GetUnitName() { return native_.GetUnitName(); }

float TAsset::GetUnitMeters() { return native_.GetUnitMeters(); }

const char* TAsset::GetCreatedText() { return FormatIsoDateTime(native_.GetCreated()); }

void TAsset::GetCreated(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  Unpack(native_.GetCreated(), year, month, day, hour, minute, second);
}

const char* TAsset::GetModifiedText() { return FormatIsoDateTime(native_.GetModified()); }

void TAsset::GetModified(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  Unpack(native_.GetModified(), year, month, day, hour, minute, second);
}

int TAsset::GetUpAxis() { return static_cast<int>(native_.GetUpAxis()); }

FUObject* TAsset::GetNativeObject() { return &native_; }

CioResult TAsset::CreateNative() {
  contributor_ = &native_.AddContributor();
  return CioOk;
}

// The argument is ignored, as the constructor has bound native_. Only the first contributor is
// used, and one is added if there is none.
CioResult TAsset::ReadNative(FUObject*) {
  contributor_ = native_.GetFirstContributor();
  return contributor_ ? CioOk : CreateNative();
}

// Dates are compared as copies, since comparing the getters' pointers would set the shared buffer
// against itself.
bool TAsset::Equals(ICioAsset& other) {
  return SameText(GetAuthoringTool(), other.GetAuthoringTool()) &&
         SameText(GetAuthor(), other.GetAuthor()) && SameText(GetUnitName(), other.GetUnitName()) &&
         BothDates(*this) == BothDates(other) &&
         SameNumber(GetUnitMeters(), other.GetUnitMeters()) && GetUpAxis() == other.GetUpAxis();
}
