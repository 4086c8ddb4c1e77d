#pragma once

#include <string>

#include "kit/entity.h"

/// A moment in UTC.
struct FUDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

enum class FUUpAxis { kX, kY, kZ };

namespace kit {

/// The moment as YYYY-MM-DDThh:mm:ssZ.
std::string DateTimeText(const FUDateTime& time);
/// What an `<up_axis>` says; Y for null and for what is no axis.
FUUpAxis UpAxisOf(const FCDENode* element);
std::string_view NameOfUpAxis(FUUpAxis axis);

}  // namespace kit

class FCDAssetContributor final : public FCDObject {
 public:
  using FCDObject::FCDObject;

  // Empty when there is none.
  const char* GetAuthor() const;
  const char* GetAuthoringTool() const;
  void SetAuthor(std::string_view author);
  void SetAuthoringTool(std::string_view tool);
};

class FCDAsset final : public FCDObject {
 public:
  /// Dates that the element lacks become the present moment.
  explicit FCDAsset(FCDENode& element);

  /// Null when there is none.
  FCDAssetContributor* GetFirstContributor() const;
  FCDAssetContributor& AddContributor();

  FUDateTime GetCreated() const;
  FUDateTime GetModified() const;

  /// "meter" and 1 until they are set. The unit is saved once its length has been set or read.
  const char* GetUnitName() const { return unit_name_.c_str(); }
  float GetUnitMeters() const;
  /// As CleanToken makes it; "meter" for an empty name.
  void SetUnitName(std::string_view name);
  void SetUnitMeters(float meters);

  /// Y until it is set. Setting it turns nothing.
  FUUpAxis GetUpAxis() const;
  void SetUpAxis(FUUpAxis axis);

 private:
  static constexpr std::string_view kDefaultUnitName = "meter";
  std::string unit_name_{kDefaultUnitName};
};
