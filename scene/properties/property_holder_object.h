#pragma once

#include <cio/cio.h>

#include <memory>

#include "core/batch.h"
#include "core/extra_object.h"

/// What a node or a material keeps in the library's technique: its properties, its custom settings
/// and, for a node, its rig. Every loaded node has one and most stay empty, so each part is made
/// only when it is needed.
class TPropertyHolderObject final : public TExtraObject, public TBatched {
 public:
  TPropertyHolderObject();
  ~TPropertyHolderObject() override;

  void WriteExtra(FCDENode* technique) override;
  void ReadExtra(FCDENode* technique) override;
  TExtraObject* CreateNew() override { return new TPropertyHolderObject; }

  /// The object that adopted it last, or null.
  ICioPropertyHolder* GetOwner() const { return owner_; }
  void SetOwner(ICioPropertyHolder* owner) { owner_ = owner; }
  /// Hands the owner to all that was read without one, and has it resolve its references.
  virtual void Resolve();

  /// Appends a new property, whatever sids the others have.
  ICioProperty* AddProperty(const char* sid, ICioPropertyHolder* owner);
  int GetPropertyCount() const;
  /// Null for an index out of range.
  ICioProperty* GetProperty(int index) const;
  /// Of the first property with that sid; -1 when there is none.
  int FindPropertyIndex(const char* sid) const;

  /// Null when there are none.
  ICioCustomSettings* GetCustomSettings() const { return settings_; }
  /// The settings, made for `owner` when there are none.
  ICioCustomSettings* RequireCustomSettings(ICioDom* owner);

  /// Null when there is none.
  ICioPoserRig* GetPoserRig() const { return rig_; }
  /// The rig, made for `owner` when there is none.
  ICioPoserRig* RequirePoserRig(ICioNode* owner);

 private:
  struct Properties;

  std::unique_ptr<Properties> properties_;
  CioSmartPtr<ICioPoserRig> rig_;
  CioSmartPtr<ICioCustomSettings> settings_;
  ICioPropertyHolder* owner_ = nullptr;
};
