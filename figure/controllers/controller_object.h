#pragma once

#include <cio/base.h>

#include "core/extra_object.h"
#include "figure/controllers/morph_object.h"
#include "figure/controllers/skin_object.h"

class FCDController;

/// The extra object of a controller. It holds the data of a skin or those of a morph.
///
/// A further load wraps a controller once more, so skins and morphs don't keep their data: they ask
/// the controller each time, and so all its wrappers see the same.
class TControllerObject final : public TExtraObject {
 public:
  /// The data of a controller that may be null; null when it has none of that kind.
  static TSkinObject* FindSkinObject(const FCDController* controller);
  static TMorphObject* FindMorphObject(const FCDController* controller);
  /// The same, but missing data are made, in place of whatever the controller had.
  static TSkinObject& RequireSkinObject(FCDController& controller);
  static TMorphObject& RequireMorphObject(FCDController& controller);

  void WriteExtra(FCDENode* technique) override;
  void ReadExtra(FCDENode* technique) override;
  TExtraObject* CreateNew() override { return new TControllerObject; }

 private:
  static TControllerObject* Find(const FCDController* controller);
  static TControllerObject& Attach(FCDController& controller);

  CioSmartPtr<TSkinObject> skin_;
  CioSmartPtr<TMorphObject> morph_;
};
