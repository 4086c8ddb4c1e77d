/*
 * Holds the state of one property behind the ICioProperty interface: flags, numbers, texts,
 * references, links and animation keys. The simple setters store one field each and check it
 * against no other. References have two stages: reading leaves a pending text, which Resolve turns
 * into an object, while a setter supplies the object at once through Refer. The keys work together
 * with the curves noted from a file, and a save decides between the two by whether the host has
 * added keys.
 */
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/keeper.h"
#include "core/object.h"
#include "scene/properties/property_keys.h"
#include "scene/properties/property_path.h"

/// Its element is written and read in property_format.cpp.
class TProperty final : public TDom<ICioProperty, ICioDom, ICioExtra> {
 public:
  /// A property that is read from a file gets its owner later, by JoinHolder.
  TProperty(const char* sid, ICioPropertyHolder* owner);

  // Changes the owner that GetOwner and GetDocument go by, but not a home_ that is already set.
  // The path follows only at the next Resolve.
  CioResult SetOwner(ICioPropertyHolder* owner) override;
  CioResult SetType(int type) override { return Store(type_, type); }
  CioResult SetFileFilterType(int type) override { return Store(file_filter_type_, type); }
  CioResult SetGroupPath(const char* path) override { return StoreText(group_path_, path); }
  CioResult SetLabel(const char* label) override { return StoreText(label_, label); }
  CioResult SetManipulator(bool on) override { return Store(manipulator_, on); }
  CioResult SetLocked(bool on) override { return Store(locked_, on); }
  CioResult SetHidden(bool on) override { return Store(hidden_, on); }
  CioResult SetUserProperty(bool on) override { return Store(user_property_, on); }
  CioResult SetCanAnimate(bool on) override { return Store(can_animate_, on); }
  CioResult SetGlobalFavorite(bool on) override { return Store(global_favorite_, on); }
  CioResult SetLocalFavorite(bool on) override { return Store(local_favorite_, on); }
  CioResult SetInvalidWithoutMap(bool on) override { return Store(invalid_without_map_, on); }
  CioResult SetMappable(bool on) override { return Store(mappable_, on); }
  CioResult SetClamped(bool on) override { return Store(clamped_, on); }
  CioResult SetPercent(bool on) override { return Store(percent_, on); }
  CioResult SetModulo(bool on) override { return Store(modulo_, on); }
  CioResult SetInvalidWithoutNode(bool on) override { return Store(invalid_without_node_, on); }
  CioResult SetInterest(int interest) override { return Store(interest_, interest); }
  // The limits are stored and not applied: a value of 5 stays 5 beside a maximum of 1, whatever
  // the clamped flag says.
  CioResult SetMin(double min) override { return Store(min_, min); }
  CioResult SetMax(double max) override { return Store(max_, max); }
  CioResult SetSensitivity(float sensitivity) override { return Store(sensitivity_, sensitivity); }
  CioResult SetValue(double value) override { return Store(value_, value); }
  CioResult SetDefaultValue(double value) override { return Store(default_value_, value); }
  CioResult SetStringValue(const char* value) override { return StoreText(string_value_, value); }
  CioResult SetDefaultStringValue(const char* value) override {
    return StoreText(default_string_value_, value);
  }
  CioResult SetFileFilter(const char* filter) override { return StoreText(file_filter_, filter); }
  // Like the other setters of references, this one goes through Refer, so that it also drops a
  // text still pending from a file.
  CioResult SetImage(ICioImage* image) override { return Refer(image_, image); }
  CioResult SetValueSource(ICioDom* source) override { return Refer(value_source_, source); }
  CioResult SetMorphTarget(ICioGeometry* target) override { return Refer(morph_target_, target); }
  CioResult SetMaster(ICioProperty* master) override { return Refer(master_, master); }
  CioResult SetTargetNode(ICioNode* node) override { return Refer(target_node_, node); }
  CioResult SetColor(float r, float g, float b, float a) override {
    return Store(color_, {r, g, b, a});
  }
  CioResult SetDefaultColor(float r, float g, float b, float a) override {
    return Store(default_color_, {r, g, b, a});
  }
  // A null text is refused with CioErrInvalidArg. An empty or repeated text is added like any
  // other.
  CioResult AddEnumValue(const char* text) override;
  // The new link belongs to this property. It joins the list and is also handed back through the
  // argument, replacing what that pointer held.
  CioResult AddLink(CioSmartPtr<ICioPropertyLink>& link) override;
  // The key is added as given: the method neither sorts by time nor looks for a key at the same
  // time.
  CioResult AddNumericKey(int interpolation, float time, float value) override;
  CioResult AddColorKey(int interpolation, float time, float r, float g, float b, float a) override;

  ICioPropertyHolder* GetOwner() override { return owner_; }
  // The text getters return pointers into the property's own strings. Such a pointer holds only
  // until that string is changed or the property is gone.
  const char* GetSid() override { return sid_.c_str(); }
  const char* GetPath() override { return path_.c_str(); }
  int GetType() override { return type_; }
  int GetFileFilterType() override { return file_filter_type_; }
  const char* GetGroupPath() override { return group_path_.c_str(); }
  const char* GetLabel() override { return label_.c_str(); }
  bool GetManipulator() override { return manipulator_; }
  bool GetLocked() override { return locked_; }
  bool GetHidden() override { return hidden_; }
  bool GetUserProperty() override { return user_property_; }
  bool GetCanAnimate() override { return can_animate_; }
  bool GetGlobalFavorite() override { return global_favorite_; }
  bool GetLocalFavorite() override { return local_favorite_; }
  bool GetInvalidWithoutMap() override { return invalid_without_map_; }
  bool GetMappable() override { return mappable_; }
  bool GetClamped() override { return clamped_; }
  bool GetPercent() override { return percent_; }
  bool GetModulo() override { return modulo_; }
  bool GetInvalidWithoutNode() override { return invalid_without_node_; }
  int GetInterest() override { return interest_; }
  double GetMin() override { return min_; }
  double GetMax() override { return max_; }
  float GetSensitivity() override { return sensitivity_; }
  double GetValue() override { return value_; }
  double GetDefaultValue() override { return default_value_; }
  const char* GetStringValue() override { return string_value_.c_str(); }
  const char* GetDefaultStringValue() override { return default_string_value_.c_str(); }
  const char* GetFileFilter() override { return file_filter_.c_str(); }
  // Gives the object alone. A reference that was read but not yet resolved has just its text so
  // far.
  ICioImage* GetImage() override { return image_.object; }
  ICioDom* GetValueSource() override { return value_source_.object; }
  ICioGeometry* GetMorphTarget() override { return morph_target_.object; }
  ICioProperty* GetMaster() override { return master_.object; }
  ICioNode* GetTargetNode() override { return target_node_.object; }
  bool GetColor(float* r, float* g, float* b, float* a) override {
    return Fetch(color_, {r, g, b, a});
  }
  bool GetDefaultColor(float* r, float* g, float* b, float* a) override {
    return Fetch(default_color_, {r, g, b, a});
  }
  int GetEnumValueCount() override { return enum_values_.Count(); }
  const char* GetEnumValue(int index) override;
  int GetLinkCount() override { return links_.Count(); }
  ICioPropertyLink* GetLink(int index) override { return links_.Get(index); }
  int GetNumericKeyCount() override { return numeric_keys_.Count(); }
  int GetColorKeyCount() override { return color_keys_.Count(); }
  bool GetNumericKey(int index, int* interpolation, float* time, float* value) override;
  bool GetColorKey(int index, int* interpolation, float* time, float* r, float* g, float* b,
                   float* a) override;

  CioResult Resolve() override;
  // Follows owner_ rather than home_, and Resolve searches the document given here. After
  // JoinHolder the two agree.
  ICioDocument* GetDocument() override { return DocumentOf(owner_); }
  CioResult WriteExtra(FCDENode* parent) override;
  // References are only pending texts afterwards, so JoinHolder and then Resolve have to follow.
  CioResult ReadExtra(FCDENode* element) override;

  /// Sets the owner to the node or material in whose list the property stands.
  void JoinHolder(ICioPropertyHolder* holder);
  /// Points a reference of the property, or of one of its links, at what the host gave.
  template <class Interface>
  CioResult Refer(TReference<Interface>& reference, Interface* target) {
    // With a home document the target goes through Keep, and what Keep returns is stored; without
    // one the plain pointer is. The empty second part clears the pending text, so that a later
    // Resolve has no old text from the file to look up in place of the host's choice.
    reference = {home_ ? Keep(*home_, target) : target, {}};
    return CioOk;
  }

 private:
  using Color = std::array<float, 4>;

  bool Equals(ICioProperty& other) override;
  // Expects equal counts on both sides, as it loops over the counts of this property alone. Equals
  // compares the counts before it calls this.
  bool HasEqualLists(ICioProperty& other);
  void BuildPath();
  // Covers the property's own references only; Resolve goes through the links separately.
  void ResolveReferences(ICioDocument& document);

  // Has no body here because it is instantiated only in property_format.cpp, with the Writer and
  // Reader that are local to that file.
  template <class Element>
  void Transfer(Element property);
  void WriteValue(FCDENode& value) const;
  void ReadValue(const FCDENode& value);
  void ReadNumber(const FCDENode& value);
  void ReadColor(const FCDENode& value);
  // The sids are the names that components have under the current type. file_curves_ keeps views
  // of them, so their characters must outlive the property; the callers pass constants. In taken
  // stand the curves whose keys went into a key list, with null for a component that gave none.
  void NoteCurves(const FCDENode& value, std::span<const std::string_view> sids,
                  std::span<const FCDAnimationCurve* const> taken);
  void HandOnCurves(std::string_view sid, FCDENode& component, bool keys_added) const;

  // Null in a property that is read from a file, until JoinHolder.
  ICioPropertyHolder* owner_ = nullptr;
  ICioDocument* home_ = nullptr;  // The document that saves the property, whatever SetOwner says.
  std::string sid_;
  std::string path_;
  // Starts as the sid. Reading replaces it with the file's label, and a missing one reads as
  // empty.
  std::string label_;
  std::string group_path_;
  // Decides which components the value has in a file, so it must be known before they are read or
  // written.
  int type_ = CioPropertyFloat;

  bool manipulator_ = false;
  bool locked_ = false;
  bool hidden_ = false;
  bool user_property_ = false;
  // The only flag that starts on. A file without the accessibility element leaves it on, but one
  // that has the element without this attribute turns it off.
  bool can_animate_ = true;
  bool global_favorite_ = false;
  bool local_favorite_ = false;
  bool invalid_without_map_ = false;
  bool invalid_without_node_ = false;
  bool mappable_ = false;
  bool clamped_ = false;
  bool percent_ = false;
  bool modulo_ = false;

  int interest_ = CioInterestNone;
  // A float, unlike the limits and values around it, so Reader needs an overload of its own for
  // it.
  float sensitivity_ = 1;
  double min_ = -1;
  double max_ = 1;
  double value_ = 0;
  double default_value_ = 0;
  // In the order red, green, blue, alpha, which kColorComponents has to match. All four start at
  // 0, alpha included.
  Color color_{};
  Color default_color_{};
  std::string string_value_;
  std::string default_string_value_;
  std::string file_filter_;
  int file_filter_type_ = CioFileFilterOpen;

  TReference<ICioImage> image_;
  TReference<ICioDom> value_source_;
  TReference<ICioGeometry> morph_target_;
  TReference<ICioProperty> master_;
  TReference<ICioNode> target_node_;

  TArray<CioSmartPtr<ICioPropertyLink>> links_;
  TArray<std::string> enum_values_;
  TArray<TPropertyNumericKey> numeric_keys_{1};
  TArray<TPropertyColorKey> color_keys_{1};

  /// The components of a file that curves aim at. A save aims those curves at the components that
  /// it writes in their places, all but those whose keys were read, which it writes anew. Keys
  /// that the host adds replace all curves of the components that they write.
  struct FileCurves {
    // The pointers lead into the elements that were read and are used again at a save, so those
    // elements must still exist then.
    std::vector<std::pair<std::string_view, const FCDENode*>> components;  // With their sids.
    // Without this list a curve would be saved twice, once handed on from the file and once
    // written from the keys that were read from it.
    std::vector<const FCDAnimationCurve*> taken;
    // The two kinds of keys have a flag each because they write different components: adding a
    // color key does not cost the single component of a number its curves.
    bool numeric_keys_added = false;
    bool color_keys_added = false;
  };
  // Null for a property that the host made, and for one whose file has no curves on the components
  // that its type uses.
  std::unique_ptr<FileCurves> file_curves_;
};
