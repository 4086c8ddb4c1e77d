#pragma once

#include "core/object.h"

class FCDAsset;
class FCDAssetContributor;

/// The asset that a started document's kit document has at the time of construction.
class TAsset final : public TDom<ICioAsset, ICioDom> {
 public:
  explicit TAsset(ICioDocument& document);

  CioResult SetAuthoringTool(const char* tool) override;
  CioResult SetAuthor(const char* author) override;
  CioResult SetUnit(const char* name, float meters) override;
  CioResult SetUnitName(const char* name) override;
  CioResult SetUnitMeters(float meters) override;
  CioResult SetUpAxis(int axis) override;
  const char* GetAuthoringTool() override;
  const char* GetAuthor() override;
  const char* GetUnitName() override;
  float GetUnitMeters() override;
  const char* GetCreatedText() override;
  void GetCreated(int* year, int* month, int* day, int* hour, int* minute, int* second) override;
  const char* GetModifiedText() override;
  void GetModified(int* year, int* month, int* day, int* hour, int* minute, int* second) override;
  int GetUpAxis() override;

  FUObject* GetNativeObject() override;
  /// One of these two gives the asset its contributor, and comes before any other call.
  CioResult CreateNative() override;
  CioResult ReadNative(FUObject* native) override;
  ICioDocument* GetDocument() override { return &document_; }

 private:
  bool Equals(ICioAsset& other) override;

  ICioDocument& document_;
  FCDAsset& native_;
  FCDAssetContributor* contributor_ = nullptr;
};
