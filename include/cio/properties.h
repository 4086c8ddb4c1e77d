// The host's own data on nodes and materials: typed properties, the links between them, and custom
// settings. COLLADA has no elements for these, so they travel in an `<extra>`, and are left out of
// the file after ICioDocument::SetWriteExtras(false).
#pragma once

#include <cio/base.h>

/// What a property holds. The type decides which of its values and keys are saved.
enum CioPropertyType : int {
  // A number, with a default and numeric keys.
  CioPropertyFloat = 0,
  CioPropertyInteger = 1,
  CioPropertyBool = 2,
  CioPropertyEnum = 3,
  CioPropertyNumericNode = 4,
  // A colour, with a default and colour keys.
  CioPropertyColor = 5,
  // References only.
  CioPropertyNode = 6,
  CioPropertySkeleton = 7,
  CioPropertyImage = 8,
  // A text with a default, and for a file also its filter.
  CioPropertyString = 9,
  CioPropertyFile = 10,
};

/// The axis that a property is about.
enum CioInterest : int {
  CioInterestX = 0,
  CioInterestY = 1,
  CioInterestZ = 2,
  CioInterestNone = 3
};

/// The dialog through which the user picks the value of a file property.
enum CioFileFilterType : int { CioFileFilterSave = 0, CioFileFilterOpen = 1, CioFileFilterDir = 2 };

/// How a property's key leads to the next. These are not the codes of ICioAnimationCurve::AddKey.
enum CioPropertyInterpolation : int {
  CioPropertyKeyStep = 0,
  CioPropertyKeyLinear = 1,
  CioPropertyKeyTcb = 2,
  /// What every other interpolation is loaded as.
  CioPropertyKeyOther = 3,
};

/// How a link combines its controller's value into the property's.
enum CioLinkType : int {
  CioLinkDeltaAdd = 0,
  CioLinkDivideInto = 1,
  CioLinkDivideBy = 2,
  CioLinkMultiply = 3,
  CioLinkSubtract = 4,
  CioLinkAdd = 5,
};

/// What an entry of a settings group holds.
enum CioSettingType : int {
  CioSettingString = 0,
  CioSettingInt = 1,
  CioSettingBool = 2,
  CioSettingFloat = 3,
  CioSettingGroup = 4,
  /// Answered for an entry that doesn't exist.
  CioSettingUnknown = 5,
};

/// What nodes and materials have in common: an id, a name, properties and custom settings.
class CIO_API ICioPropertyHolder : public virtual ICioDom {
  CIO_INTERFACE(ICioPropertyHolder)

  /// The COLLADA id; null for a deleted node.
  virtual const char* GetId() = 0;
  /// The name; null for a deleted node.
  virtual const char* GetName() = 0;
  /// Sets the name that is saved; the id stays. A material goes on answering its earlier name from
  /// GetName. CioErrInvalidArg for null, CioErrFailed for a deleted node.
  virtual CioResult SetName(const char* name) = 0;
  /// Appends a float property whose label is its sid. For a null sid, or one that is in use here,
  /// answers CioErrInvalidArg and leaves `out` empty; for a deleted node, CioErrFailed.
  virtual CioResult AddProperty(const char* sid, CioSmartPtr<ICioProperty>& out) = 0;
  virtual int GetPropertyCount() = 0;
  /// Null for an index out of range.
  virtual ICioProperty* GetProperty(int index) = 0;
  /// The index of the first property with exactly this sid; -1 when there is none or `sid` is null.
  virtual int FindPropertyIndex(const char* sid) = 0;
  /// The holder's settings group: always the same one, and empty at first. A deleted node keeps
  /// the one it had, and answers null if it had none, since nothing is made on it.
  virtual ICioCustomSettings* GetCustomSettings() = 0;
};

/// A typed value on a node or a material, with all that the host needs to show, edit and animate
/// it. The library stores these fields and computes nothing with them.
///
/// Setters answer CioOk and check no range, but a null text is CioErrInvalidArg and changes
/// nothing. A null object clears the reference. A reference to a deleted node, or to a property of
/// one, is not saved. A code outside its enumeration is saved as its number and comes back from a
/// file as it was.
///
/// Answers "ICioProperty", "ICioDom" and "ICioExtra". IsEqual compares the sid, the path and every
/// field except modulo, the value source, the owner and the keys: colours with a tolerance, other
/// numbers exactly, links and referenced objects by their own IsEqual.
class CIO_API ICioProperty : public virtual ICioExtra {
  CIO_INTERFACE(ICioProperty)

  /// Neither moves the property out of its holder's list nor changes its path.
  virtual CioResult SetOwner(ICioPropertyHolder* owner) = 0;
  /// A CioPropertyType; CioPropertyFloat at first.
  virtual CioResult SetType(int type) = 0;
  /// A CioFileFilterType; CioFileFilterOpen at first. Saved only for a file property.
  virtual CioResult SetFileFilterType(int type) = 0;
  /// Where the host files the property in its user interface, and the text it shows for it.
  virtual CioResult SetGroupPath(const char* path) = 0;
  virtual CioResult SetLabel(const char* label) = 0;
  /// Flags. All of a property's flags are false at first, except "can animate".
  virtual CioResult SetManipulator(bool on) = 0;
  virtual CioResult SetLocked(bool on) = 0;
  virtual CioResult SetHidden(bool on) = 0;
  virtual CioResult SetUserProperty(bool on) = 0;
  virtual CioResult SetCanAnimate(bool on) = 0;
  virtual CioResult SetGlobalFavorite(bool on) = 0;
  virtual CioResult SetLocalFavorite(bool on) = 0;
  virtual CioResult SetInvalidWithoutMap(bool on) = 0;
  virtual CioResult SetMappable(bool on) = 0;
  /// The image that the property is mapped with.
  virtual CioResult SetImage(ICioImage* image) = 0;
  virtual CioResult SetClamped(bool on) = 0;
  /// A CioInterest; CioInterestNone at first.
  virtual CioResult SetInterest(int interest) = 0;
  /// The range, -1 to 1 at first. The value is not held to it.
  virtual CioResult SetMin(double min) = 0;
  virtual CioResult SetMax(double max) = 0;
  /// 1 at first.
  virtual CioResult SetSensitivity(float sensitivity) = 0;
  virtual CioResult SetPercent(bool on) = 0;
  virtual CioResult SetModulo(bool on) = 0;
  /// The number and its default, 0 at first. Saved only for the numeric types.
  virtual CioResult SetValue(double value) = 0;
  virtual CioResult SetDefaultValue(double value) = 0;
  /// The text and its default. Saved only for string and file properties.
  virtual CioResult SetStringValue(const char* value) = 0;
  virtual CioResult SetDefaultStringValue(const char* value) = 0;
  /// The node, material or morph that supplies the value. Load finds no other kind again.
  virtual CioResult SetValueSource(ICioDom* source) = 0;
  virtual CioResult SetMorphTarget(ICioGeometry* target) = 0;
  /// The colour and its default, all 0 at first. Saved only for a colour property.
  virtual CioResult SetColor(float r, float g, float b, float a) = 0;
  virtual CioResult SetDefaultColor(float r, float g, float b, float a) = 0;
  /// Appends one of the texts that the user chooses among.
  virtual CioResult AddEnumValue(const char* text) = 0;
  /// The property that this one follows.
  virtual CioResult SetMaster(ICioProperty* master) = 0;
  virtual CioResult SetTargetNode(ICioNode* node) = 0;
  /// Saved with or without a target node.
  virtual CioResult SetInvalidWithoutNode(bool on) = 0;
  /// Appends a new link, by which another property drives this one.
  virtual CioResult AddLink(CioSmartPtr<ICioPropertyLink>& link) = 0;
  /// The file-name filter. Saved only for a file property.
  virtual CioResult SetFileFilter(const char* filter) = 0;
  /// Appends a key; `interpolation` is a CioPropertyInterpolation, `time` in seconds. Keys stay in
  /// the order added, and come back from a file in order of time. Only the keys that suit the type
  /// are saved.
  virtual CioResult AddNumericKey(int interpolation, float time, float value) = 0;
  virtual CioResult AddColorKey(int interpolation, float time, float r, float g, float b,
                                float a) = 0;

  // Each getter answers what its setter stored. A text is never null.
  virtual int GetType() = 0;
  virtual int GetFileFilterType() = 0;
  virtual const char* GetGroupPath() = 0;
  virtual const char* GetLabel() = 0;
  virtual bool GetManipulator() = 0;
  virtual bool GetLocked() = 0;
  virtual bool GetHidden() = 0;
  virtual bool GetUserProperty() = 0;
  virtual bool GetCanAnimate() = 0;
  virtual bool GetGlobalFavorite() = 0;
  virtual bool GetLocalFavorite() = 0;
  virtual bool GetInvalidWithoutMap() = 0;
  virtual bool GetMappable() = 0;
  virtual ICioImage* GetImage() = 0;
  virtual bool GetClamped() = 0;
  virtual int GetInterest() = 0;
  virtual double GetMin() = 0;
  virtual double GetMax() = 0;
  virtual float GetSensitivity() = 0;
  virtual bool GetPercent() = 0;
  virtual bool GetModulo() = 0;
  virtual double GetValue() = 0;
  virtual double GetDefaultValue() = 0;
  virtual const char* GetStringValue() = 0;
  virtual const char* GetDefaultStringValue() = 0;
  virtual ICioDom* GetValueSource() = 0;
  virtual ICioGeometry* GetMorphTarget() = 0;
  /// These two always answer true.
  virtual bool GetColor(float* r, float* g, float* b, float* a) = 0;
  virtual bool GetDefaultColor(float* r, float* g, float* b, float* a) = 0;
  virtual int GetEnumValueCount() = 0;
  /// Null for an index out of range. Valid until the next AddEnumValue.
  virtual const char* GetEnumValue(int index) = 0;
  virtual ICioProperty* GetMaster() = 0;
  virtual ICioNode* GetTargetNode() = 0;
  virtual bool GetInvalidWithoutNode() = 0;
  virtual int GetLinkCount() = 0;
  /// Null for an index out of range.
  virtual ICioPropertyLink* GetLink(int index) = 0;
  virtual const char* GetFileFilter() = 0;
  /// What tells the property from the others of its holder.
  virtual const char* GetSid() = 0;
  virtual ICioPropertyHolder* GetOwner() = 0;
  /// What tells the property from all others in the document: the owner's id, "/properties/" and
  /// the sid, as they were when the property was added or last resolved.
  virtual const char* GetPath() = 0;
  virtual int GetNumericKeyCount() = 0;
  virtual int GetColorKeyCount() = 0;
  /// False, storing nothing, for an index out of range.
  virtual bool GetNumericKey(int index, int* interpolation, float* time, float* value) = 0;
  virtual bool GetColorKey(int index, int* interpolation, float* time, float* r, float* g, float* b,
                           float* a) = 0;
};

/// Records that another property, the controller, drives the property that holds the link. Setters
/// answer CioOk.
///
/// Answers "ICioPropertyLink", "ICioDom" and "ICioExtra". IsEqual compares the controllers by their
/// own IsEqual, and every other field exactly.
class CIO_API ICioPropertyLink : public virtual ICioExtra {
  CIO_INTERFACE(ICioPropertyLink)

  /// Null for none. A controller on a deleted node is not saved.
  virtual CioResult SetController(ICioProperty* controller) = 0;
  /// A CioLinkType, or any other value, which comes back from a file as it was; CioLinkDeltaAdd at
  /// first. A file's type name that the library doesn't know is read as CioLinkDeltaAdd.
  virtual CioResult SetType(int type) = 0;
  /// True at first.
  virtual CioResult SetActive(bool on) = 0;
  /// False at first.
  virtual CioResult SetAutoOverride(bool on) = 0;
  /// 1 at first.
  virtual CioResult SetScalar(float scalar) = 0;
  /// 0 at first.
  virtual CioResult SetAddend(float addend) = 0;

  virtual ICioProperty* GetController() = 0;
  virtual int GetType() = 0;
  virtual bool GetActive() = 0;
  virtual bool GetAutoOverride() = 0;
  virtual float GetScalar() = 0;
  virtual float GetAddend() = 0;
};

/// An ordered group of typed entries, each under a key of its own. Keys are compared exactly, and
/// may be empty. A null key is never found, and a setter that is given a null changes nothing.
///
/// A nested group is lent until its entry is removed or given another value. If you hold a
/// reference then, it lives on by itself, without owner or document. Groups nest to any depth, but
/// a file holds only about 1000 levels, and beyond that Save answers CioErrFailed.
///
/// Answers "ICioCustomSettings", "ICioDom" and "ICioExtra". IsEqual compares the entries by key,
/// whatever their order: types, values (floats with a tolerance) and nested groups.
class CIO_API ICioCustomSettings : public virtual ICioExtra {
  CIO_INTERFACE(ICioCustomSettings)

  /// An entry that exists takes the new type and value and keeps its place; a new one is appended.
  virtual void SetString(const char* key, const char* value) = 0;
  virtual void SetInteger(const char* key, int value) = 0;
  virtual void SetBool(const char* key, bool value) = 0;
  virtual void SetFloat(const char* key, double value) = 0;
  /// Stores an empty group under `key`, and lends it.
  virtual ICioCustomSettings* AddSettings(const char* key) = 0;
  /// Stores a deep copy of `value`, which may be any group, even this one, and lends the copy. Null
  /// when `key` or `value` is null.
  virtual ICioCustomSettings* SetSettings(const char* key, ICioCustomSettings* value) = 0;
  /// Removes the entry; the later ones move up. Answers the index it had, or -1 when there is none.
  virtual int RemoveSetting(const char* key) = 0;

  /// The value as text, a bool as "yes" or "no". The text is valid until the next GetString on any
  /// group. For a missing key the answer is `fallback` itself; for a nested group a copy of it,
  /// empty for null.
  virtual const char* GetString(const char* key, const char* fallback) = 0;
  /// These three convert from the other types, and answer `fallback` for a missing key or a nested
  /// group. A text counts as the number it begins with, and as true only when it is "yes" in any
  /// case. A fraction is cut towards zero, and a number too large becomes the nearest int.
  virtual int GetInteger(const char* key, int fallback) = 0;
  virtual bool GetBool(const char* key, bool fallback) = 0;
  virtual double GetFloat(const char* key, float fallback) = 0;
  /// The nested group; null for a missing key or an entry of another type.
  virtual ICioCustomSettings* GetSettings(const char* key) = 0;
  /// -1 for a missing key.
  virtual int FindSettingIndex(const char* key) = 0;
  virtual int GetSettingCount() = 0;
  /// Null for an index out of range. Valid until an entry is added or removed.
  virtual const char* GetSettingKey(int index) = 0;
  /// A CioSettingType; CioSettingUnknown for a missing key or an index out of range.
  virtual int GetSettingType(const char* key) = 0;
  virtual int GetSettingTypeAt(int index) = 0;

  /// Removes every entry.
  virtual void Clear() = 0;
  /// Sets a deep copy of each entry that `other` has at the time of the call; entries under other
  /// keys stay. `other` may be null, this group, or a group above or below it.
  virtual void CopyFrom(ICioCustomSettings* other) = 0;
  /// Sets the object through which GetDocument finds the document.
  virtual void SetOwner(ICioDom* owner) = 0;
};
