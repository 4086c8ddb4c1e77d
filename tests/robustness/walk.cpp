/*
 * Calls the getters of the objects in a given set, and of those that the answers lead to, and
 * reads what they return. Run hands each object not yet visited to the Visit overload for its
 * interface, and repeats until a pass meets nothing new. A Visit asks through Ask at index 0, and
 * through AskEach at indices that overstep both ends; both go through AskAt, which makes the call
 * and gives the results to See. See adds objects to the shared `objects_`, and so one answer leads
 * to further visits. In a few places two getters must agree, and that is tested.
 */
#include "tests/robustness/walk.h"

#include <gtest/gtest.h>

#include <string>

namespace robustness {
namespace {

using support::Query;

/// What a getter is given for a parameter: the index at hand, or room for an answer.
template <class T>
struct Argument {
  // The cast lets one int serve for integer and enumeration parameters alike, the values out of
  // range included.
  explicit Argument(int index) : value(static_cast<T>(index)) {}
  T Get() { return value; }
  T value;
};

// A pointer parameter is taken for an output array. It has room for sixteen zeroed elements, so a
// getter may write no more than that, and one that writes nothing leaves zeros.
template <class T>
struct Argument<T*> {
  explicit Argument(int) {}
  T* Get() { return room; }
  T room[16] = {};
};

// The getter fills `out`, which holds on to the object until SeeOut has passed it to `objects_`.
template <class Interface>
struct Argument<CioSmartPtr<Interface>&> {
  explicit Argument(int) {}
  CioSmartPtr<Interface>& Get() { return out; }
  CioSmartPtr<Interface> out;
};

class Walker {
 public:
  explicit Walker(Objects& objects) : objects_(objects) {}

  // A visit to an interface late in the list may add objects of an earlier one, so a single pass
  // isn't enough. Cycles, such as a child that answers its parent, don't keep it going, because
  // Objects drops a pointer that it already has.
  void Run() {
    for (bool found = true; found;) {
      found = false;
// `|=` calls VisitNew even when `found` is already true. With `||` the rest of the interfaces
// would be skipped in that pass.
#define CIO_VISIT(Name) found |= VisitNew<Name>();
      CIO_EXPORTED_INTERFACES(CIO_VISIT)
      CIO_VISIT(ICioMorphAccumulator)
#undef CIO_VISIT
    }
  }

 private:
  template <class Interface>
  bool VisitNew() {
    // How far the list of this interface has been visited. With 3 visited and 5 in the list, the
    // loop takes entries 3 and 4, and then any that those visits append, because Count is read
    // anew each time. The reference stays valid, as no Visit touches `visited_`.
    std::size_t& next = visited_[support::kInterfaceName<Interface>];
    const std::size_t first = next;
    while (next < objects_.Count<Interface>()) Visit(*objects_.Get<Interface>(next++));
    return next > first;
  }

  // What is done with an answer.

  void See(double) {}
  // Null counts as an answer and is read as an empty text. Any other text is read up to its
  // terminator.
  void See(const char* text) { bytes_.assign(text ? text : ""); }
  template <class Interface>
  void See(Interface* object) {
    objects_.Add(object);
  }
  template <class... Interfaces>
  void SeeAs(ICioUnknown* object) {
    (See(Query<Interfaces>(object)), ...);
  }
  template <class T>
  void SeeArray(const T* array, int count, std::size_t width = 1) {
    // At a count of zero or less the array isn't touched: it may be null, and a negative count
    // would turn into a huge size. For 4 points of width 3 in 4-byte floats, 4 * 3 * 4 = 48 bytes
    // are read.
    if (count > 0) bytes_.assign(reinterpret_cast<const char*>(array), count * width * sizeof(T));
  }
  // An index or a plain output array leads to no further object, so it ends here. Smart pointers
  // take the overload below.
  template <class T>
  void SeeOut(Argument<T>&) {}
  template <class Interface>
  void SeeOut(Argument<CioSmartPtr<Interface>&>& argument) {
    See(argument.out.Get());
  }

  // The ways to ask.

  template <class Object, class Result, class Interface, class... Parameters>
  void AskAt([[maybe_unused]] int index, Object& object,
             Result (Interface::*getter)(Parameters...)) {
    // Each parameter gets its own Argument, all made from the same index. They are parameters of
    // the lambda, so they outlive the call and SeeOut can still read them. Interface is deduced
    // apart from Object because a pointer to an inherited getter has the type of the base that
    // declares it.
    [&](Argument<Parameters>... arguments) {
      if constexpr (std::is_void_v<Result>) {
        (object.*getter)(arguments.Get()...);
      } else {
        See((object.*getter)(arguments.Get()...));
      }
      (SeeOut(arguments), ...);
    }(Argument<Parameters>(index)...);
  }
  // Meant for getters without an index; one that does take an index is asked at 0.
  template <class Object, class... Getters>
  void Ask(Object& object, Getters... getters) {
    (AskAt(0, object, getters), ...);
  }
  template <class Object, class... Getters>
  void AskEach(Object& object, int count, Getters... getters) {
    // Oversteps both ends: a count of 2 gives the indices -1, 0, 1 and 2, and a count of 0 still
    // gives -1 and 0. A getter must therefore bear an index on either side of its range.
    for (int index = -1; index <= count; ++index) (AskAt(index, object, getters), ...);
  }

  // The interfaces. Those that are only bases are asked through the ones that extend them.

  template <class I>
  requires std::is_same_v<I, ICioUnknown> || std::is_same_v<I, ICioExtra> ||
      std::is_same_v<I, ICioSource> || std::is_same_v<I, ICioWeightAccumulator>
  void Visit(I&) {}

  // An object may have been met only through a base interface. The queries list it under these
  // interfaces too, so that their own Visits reach it; where it is listed already, Add changes
  // nothing.
  void Visit(ICioDom& object) {
    object.GetNativeObject();
    object.GetDocument();
    SeeAs<ICioNode, ICioMaterial, ICioMorph, ICioGeometryInstance, ICioMorphInstance>(&object);
  }

  void Visit(ICioDocument& o) {
    using I = ICioDocument;
    Ask(o, &I::GetAsset, &I::GetWriteExtras);
    AskEach(o, o.GetSceneCount(), &I::GetScene);
    AskEach(o, o.GetGeometryCount(), &I::GetGeometry);
    AskEach(o, o.GetMaterialCount(), &I::GetMaterial);
    AskEach(o, o.GetLightCount(), &I::GetLight);
    AskEach(o, o.GetCameraCount(), &I::GetCamera);
    AskEach(o, o.GetSkinCount(), &I::GetSkin);
    AskEach(o, o.GetMorphCount(), &I::GetMorph);
    AskEach(o, o.GetImageCount(), &I::GetImage);
  }

  void Visit(ICioAsset& o) {
    using I = ICioAsset;
    Ask(o, &I::GetAuthoringTool, &I::GetAuthor, &I::GetUnitName, &I::GetUnitMeters,
        &I::GetCreatedText, &I::GetCreated, &I::GetModifiedText, &I::GetModified, &I::GetUpAxis);
  }

  // Takes the interfaces that extend ICioSource, while the empty Visit above takes ICioSource
  // itself. The array is read as GetStride elements for each value: 4 values of stride 3 make 12.
  template <class I>
  requires std::is_base_of_v<ICioSource, I> &&(!std::is_same_v<I, ICioSource>)void Visit(I& o) {
    Ask(o, &I::GetId, &I::GetValueType);
    AskEach(o, o.GetValueCount(), &I::GetValue);
    SeeArray(o.GetValues(), o.GetValueCount(), o.GetStride());
  }

  void Visit(ICioGeometry& o) {
    using I = ICioGeometry;
    Ask(o, &I::GetId, &I::GetName, &I::GetPositions, &I::GetNormals, &I::GetUVs);
    AskEach(o, o.GetLinesCount(), &I::GetLines);
    AskEach(o, o.GetLineStripsCount(), &I::GetLineStrips);
    AskEach(o, o.GetPolygonsCount(), &I::GetPolygons);
    AskEach(o, o.GetTriFansCount(), &I::GetTriFans);
    AskEach(o, o.GetTriStripsCount(), &I::GetTriStrips);
    // Every geometry visited gets a splitter of its own, which is visited directly and not added
    // to `objects_`. The temporary smart pointer lasts until the end of the statement, and so
    // through the whole Visit.
    Visit(*CioSmartPtr(CioCreateGeometrySplitter(&o)).Get());
  }

  // Picks the interfaces by what they can do: any with SetMaterialSymbol comes here, unless a
  // plain overload names its exact type. For such an interface this template is a better match
  // than a conversion to a base such as ICioDom.
  template <class I>
  requires requires(I& set) { set.SetMaterialSymbol(""); }
  void Visit(I& o) {
    Ask(o, &I::GetMaterialSymbol, &I::GetGeometry);
    if constexpr (std::is_same_v<I, ICioPolygons>) {
      Ask(o, &I::GetFacetGroupList, &I::GetPolygon);
      // Tries the polygons at both out-of-range indices as well, but visits only those for which
      // GetPolygon answers CioOk, as `polygon` may be empty otherwise.
      for (int i = -1; i <= o.GetPolygonCount(); ++i) {
        CioSmartPtr<ICioPolygon> polygon;
        if (o.GetPolygon(i, polygon) == CioOk) Visit(*polygon.Get());
      }
    }
  }

  void Visit(ICioFacetGroupList& o) {
    AskEach(o, o.GetGroupCount(), &ICioFacetGroupList::GetGroup);
  }

  void Visit(ICioFacetGroup& o) {
    See(o.GetName());
    AskEach(o, o.GetFacetCount(), &ICioFacetGroup::GetFacet);
  }

  void Visit(ICioPolygon& o) {
    AskEach(o, o.GetGroupCount(), &ICioPolygon::GetGroup);
    // Asks for a corner only at the index just past the last one. The real corners are read as an
    // array below, with three indices each.
    AskAt(o.GetCornerCount(), o, &ICioPolygon::GetCorner);
    SeeArray(o.GetCornerIndices(), o.GetCornerCount(), 3);
    SeeArray(o.GetGroupIndices(), o.GetGroupCount());
  }

  void Visit(ICioGeometrySplitter& o) {
    for (int part = -1; part <= o.GetPartCount(); ++part) {
      // A part's name must lead back to its index, so no two parts can share a name. The names
      // answered for -1 and for the count must lead to -1: with two parts, the expected results
      // are -1, 0, 1 and -1.
      EXPECT_EQ(o.FindPartIndex(o.GetPartName(part)), part < o.GetPartCount() ? part : -1);
      // The order matters: position, normal, UV is also the order of the three indices of a
      // corner, and `k % 3` below picks the count by it.
      const int counts[] = {o.GetPartPositionCount(part), o.GetPartNormalCount(part),
                            o.GetPartUVCount(part)};
      SeeArray(o.GetPartPositions(part), counts[0]);
      SeeArray(o.GetPartNormals(part), counts[1]);
      SeeArray(o.GetPartUVs(part), counts[2]);
      SeeArray(o.GetPartVertexMap(part), o.GetPartVertexMapCount(part));
      o.GetPartVertexMapEntry(part, counts[0]);
      for (int i = 0; i < o.GetPartPolygonCount(part); ++i) {
        ICioPolygon& polygon = *o.GetPartPolygons(part)[i];
        See(o.GetMaterialSymbol(polygon.GetMaterialIndex()));
        // A host indexes the part's arrays with these, unchecked.
        for (int k = 0; k < 3 * polygon.GetCornerCount(); ++k) {
          const int index = polygon.GetCornerIndices()[k];
          // The second corner's normal index is at k = 4, and 4 % 3 = 1 tests it against the
          // normal count. An index of -1 passes for all three kinds. A failed assertion returns
          // from this Visit, so the remaining parts are left out.
          ASSERT_TRUE(index >= -1 && index < counts[k % 3]) << index;
        }
      }
    }
  }

  void Visit(ICioScene& o) {
    See(o.GetId());
    AskEach(o, o.GetNodeCount(), &ICioScene::GetNode);
  }

  // Add lists an object of a derived interface under this one too, so the Visits of those
  // interfaces needn't repeat these getters.
  void Visit(ICioPropertyHolder& o) {
    using I = ICioPropertyHolder;
    Ask(o, &I::GetId, &I::GetName, &I::GetCustomSettings);
    AskEach(o, o.GetPropertyCount(), &I::GetProperty);
  }

  void Visit(ICioNode& o) {
    using I = ICioNode;
    Ask(o, &I::GetSid, &I::IsJoint, &I::GetParent, &I::GetScene, &I::GetLocalMatrix,
        &I::GetWorldMatrix, &I::GetRotationOrder, &I::IsDformZone, &I::IsDformBase, &I::IsDform,
        &I::GetDformZoneNode, &I::GetDformBaseNode, &I::GetGeometryInstance, &I::GetSkinInstance,
        &I::GetMorphInstance, &I::GetLightInstance, &I::GetCameraInstance, &I::GetNodeInstance,
        &I::GetPoserRig);
    AskEach(o, o.GetChildCount(), &I::GetChild);
    AskEach(o, o.GetTransformCount(), &I::GetTransform);
    AskEach(o, o.GetZonePairCount(), &I::GetZonePair);
    // The lookup by id may answer another object than this node, or null; See takes either.
    if (ICioDocument* document = o.GetDocument()) See(document->FindNode(o.GetId()));
  }

  void Visit(ICioTransform& o) {
    Ask(o, &ICioTransform::GetType, &ICioTransform::GetAnimatedParameter);
    SeeAs<ICioTranslationTransform, ICioRotationTransform, ICioScaleTransform, ICioMatrixTransform>(
        &o);
  }
  void Visit(ICioTranslationTransform& o) { Ask(o, &ICioTranslationTransform::GetTranslation); }
  void Visit(ICioRotationTransform& o) {
    Ask(o, &ICioRotationTransform::GetAxis, &ICioRotationTransform::GetAngle);
  }
  void Visit(ICioScaleTransform& o) { Ask(o, &ICioScaleTransform::GetScale); }
  void Visit(ICioMatrixTransform& o) { Ask(o, &ICioMatrixTransform::GetMatrix); }
  void Visit(ICioAnimatedParameter& o) {
    AskEach(o, o.GetCurveCount(), &ICioAnimatedParameter::GetCurve);
  }
  void Visit(ICioAnimationCurve& o) {
    // For a curve with keys at 0 and 1, these times fall before the first key, on both, between
    // them, and both shortly and extremely far after the last. The values are dropped; the calls
    // only have to return.
    for (const float time : {-1.0f, 0.0f, 0.3f, 1.0f, 1.7f, 1e30f}) o.Evaluate(time);
  }

  template <class I>
  void VisitBindings(I& o) {
    See(o.GetOwner());
    AskEach(o, o.GetMaterialCount(), &I::GetMaterial, &I::GetMaterialSymbol);
    // Without any material, 0 is itself out of range, and FindMaterial is given whatever
    // GetMaterialSymbol answers for that.
    See(o.FindMaterial(o.GetMaterialSymbol(0)));
  }
  void Visit(ICioGeometryInstance& o) {
    Ask(o, &ICioGeometryInstance::GetGeometry, &ICioGeometryInstance::GetName);
    VisitBindings(o);
  }
  void Visit(ICioMorphInstance& o) {
    Ask(o, &ICioMorphInstance::GetMorph, &ICioMorphInstance::GetName);
    VisitBindings(o);
  }
  void Visit(ICioSkinInstance& o) {
    See(o.GetSkin());
    AskEach(o, o.GetJointCount(), &ICioSkinInstance::GetJoint);
    VisitBindings(o);
  }
  void Visit(ICioLightInstance& o) {
    Ask(o, &ICioLightInstance::GetLight, &ICioLightInstance::GetOwner);
  }
  void Visit(ICioCameraInstance& o) {
    Ask(o, &ICioCameraInstance::GetCamera, &ICioCameraInstance::GetOwner);
  }
  void Visit(ICioNodeInstance& o) {
    Ask(o, &ICioNodeInstance::GetNode, &ICioNodeInstance::GetOwner);
  }

  void Visit(ICioImage& o) { Ask(o, &ICioImage::GetId, &ICioImage::GetFileName); }

  void Visit(ICioMaterial& o) {
    using I = ICioMaterial;
    Ask(o, &I::GetDiffuseColor, &I::GetDiffuseTexture, &I::GetTransparency,
        &I::GetTransparencyTexture, &I::GetAmbientColor, &I::GetAmbientTexture,
        &I::GetReflectiveColor, &I::GetReflectionTexture);
  }

  void Visit(ICioCamera& o) {
    using I = ICioCamera;
    Ask(o, &I::GetId, &I::GetProjection, &I::GetAspectRatio, &I::GetNearZ, &I::GetFarZ, &I::GetXFov,
        &I::GetYFov, &I::GetXMag, &I::GetYMag);
  }

  void Visit(ICioLight& o) {
    using I = ICioLight;
    Ask(o, &I::GetId, &I::GetType, &I::GetColor, &I::GetConstantAttenuation,
        &I::GetLinearAttenuation, &I::GetQuadraticAttenuation, &I::GetFalloffAngle,
        &I::GetFalloffExponent);
  }

  void Visit(ICioProperty& o) {
    using I = ICioProperty;
    Ask(o, &I::GetType, &I::GetFileFilterType, &I::GetGroupPath, &I::GetLabel, &I::GetManipulator,
        &I::GetLocked, &I::GetHidden, &I::GetUserProperty, &I::GetCanAnimate, &I::GetGlobalFavorite,
        &I::GetLocalFavorite, &I::GetInvalidWithoutMap, &I::GetMappable, &I::GetImage,
        &I::GetClamped, &I::GetInterest, &I::GetMin, &I::GetMax, &I::GetSensitivity, &I::GetPercent,
        &I::GetModulo, &I::GetValue, &I::GetDefaultValue, &I::GetStringValue,
        &I::GetDefaultStringValue, &I::GetValueSource, &I::GetMorphTarget, &I::GetColor,
        &I::GetDefaultColor, &I::GetMaster, &I::GetTargetNode, &I::GetInvalidWithoutNode,
        &I::GetFileFilter, &I::GetSid, &I::GetOwner, &I::GetPath);
    AskEach(o, o.GetEnumValueCount(), &I::GetEnumValue);
    AskEach(o, o.GetLinkCount(), &I::GetLink);
    AskEach(o, o.GetNumericKeyCount(), &I::GetNumericKey);
    AskEach(o, o.GetColorKeyCount(), &I::GetColorKey);
    // The owner may be null, and then there is nowhere to look up the sid. The index found isn't
    // compared with anything.
    if (ICioPropertyHolder* owner = o.GetOwner()) owner->FindPropertyIndex(o.GetSid());
  }

  void Visit(ICioPropertyLink& o) {
    using I = ICioPropertyLink;
    Ask(o, &I::GetController, &I::GetType, &I::GetActive, &I::GetAutoOverride, &I::GetScalar,
        &I::GetAddend);
  }

  void Visit(ICioCustomSettings& o) {
    for (int i = -1; i <= o.GetSettingCount(); ++i) {
      const char* key = o.GetSettingKey(i);
      // A key must be found at its own index, so no two settings can share one, and a null key
      // must give -1. The type asked by key must equal the type asked by index, at the two
      // out-of-range indices as well.
      EXPECT_EQ(o.FindSettingIndex(key), key ? i : -1);
      EXPECT_EQ(o.GetSettingType(key), o.GetSettingTypeAt(i));
      See(o.GetString(key, nullptr));
      // Reads the setting as each type, whichever it has. The sum only makes one number of the
      // three answers.
      See(o.GetInteger(key, 0) + o.GetFloat(key, 0) + o.GetBool(key, false));
      // Settings inside settings join `objects_` here and get a visit of their own.
      See(o.GetSettings(key));
    }
  }

  void Visit(ICioPoserRig& o) {
    using I = ICioPoserRig;
    Ask(o, &I::GetOwner, &I::GetCenterPoint, &I::GetSecondPoint, &I::GetEndPoint,
        &I::GetOrientation, &I::GetHidden, &I::GetSubd, &I::GetApplyBend, &I::GetApplyRig,
        &I::GetLabel, &I::GetActiveShapeIndex, &I::GetDformZoneNode, &I::GetDformBaseNode,
        &I::GetIKTarget);
    AskEach(o, o.GetJointCount(), &I::GetJoint);
    AskEach(o, o.GetAltGeomCount(), &I::GetAltGeom);
  }

  void Visit(ICioPoserJoint& o) {
    using I = ICioPoserJoint;
    Ask(o, &I::GetName, &I::GetRig, &I::GetStaticMatrix, &I::GetDynamicMatrix, &I::GetApplyMatrix,
        &I::GetType, &I::GetAxis, &I::GetDriver, &I::GetFlipped, &I::GetApplyAngles,
        &I::GetApplyBulges, &I::GetApplyScaleZone, &I::GetApplyTwist, &I::GetBendAngles,
        &I::GetBulges, &I::GetScaleZone, &I::GetTwistStart, &I::GetTwistEnd);
    if (ICioPoserRig* rig = o.GetRig()) rig->FindJointIndex(o.GetName());
  }

  void Visit(ICioPoserIKChain& o) {
    using I = ICioPoserIKChain;
    Ask(o, &I::GetSkin, &I::GetActive, &I::GetLabel, &I::GetGoal);
    AskEach(o, o.GetLinkCount(), &I::GetLinkNode, &I::GetLinkWeight);
  }

  void Visit(ICioSkin& o) {
    using I = ICioSkin;
    Ask(o, &I::GetId, &I::GetTargetGeometry, &I::GetTargetMorph, &I::GetBindShapeMatrix);
    AskEach(o, o.GetWeldCount(), &I::GetWeld);
    AskEach(o, o.GetJointCount(), &I::GetJoint);
    AskEach(o, o.GetIKChainCount(), &I::GetIKChain);
    for (int vertex = -1; vertex <= o.GetVertexCount(); ++vertex) {
      // The influence count is also asked for the vertices -1 and GetVertexCount(). A vertex with
      // two influences is asked for -1, 0, 1 and 2. `joint` and `weight` start anew each time, and
      // what is written to them is dropped.
      for (int i = -1; i <= o.GetInfluenceCount(vertex); ++i) {
        int joint = 0;
        float weight = 0;
        o.GetInfluence(vertex, i, &joint, &weight);
      }
    }
  }

  void Visit(ICioMorph& o) {
    using I = ICioMorph;
    Ask(o, &I::GetId, &I::GetMethod, &I::GetBaseGeometry);
    AskEach(o, o.GetTargetCount(), &I::GetTarget, &I::GetTargetWeight,
            &I::GetTargetWeightAnimatedParameter);
    AskEach(o, o.GetSparseTargetCount(), &I::GetSparseTarget, &I::GetSparseTargetIndices,
            &I::GetSparseTargetWeight, &I::GetSparseTargetVertexCount);
  }

  void Visit(ICioGeometryAccumulator& o) {
    using I = ICioGeometryAccumulator;
    // The counts are of points, not of single numbers, hence the widths: three elements for a
    // position or a normal, two for a UV.
    SeeArray(o.GetPositions(), o.GetPositionCount(), 3);
    SeeArray(o.GetNormals(), o.GetNormalCount(), 3);
    SeeArray(o.GetUVs(), o.GetUVCount(), 2);
    AskEach(o, o.GetMaterialCount(), &I::GetMaterialSymbol);
    AskEach(o, o.GetPolygonCount(), &I::GetPolygon, &I::GetPolygonGroups);
    AskEach(o, o.GetGroupCount(), &I::GetGroupName);
  }

  void Visit(ICioMorphTarget& o) {
    See(o.GetId());
    See(o.GetName());
    SeeArray(o.GetDeltas(), o.GetDeltaCount(), 3);
    SeeArray(o.GetDeltaIndices(), o.GetDeltaCount());
    AskEach(o, o.GetWeightKeyCount(), &ICioMorphTarget::GetWeightKey);
  }

  void Visit(ICioMorphAccumulator& o) {
    using I = ICioMorphAccumulator;
    AskEach(o, o.GetTargetCount(), &I::GetTarget, &I::GetTargetWeight, &I::GetTargetVertexCount);
    // Target 0 is null when there are no targets, and then there is no id to map.
    if (ICioMorphTarget* target = o.GetTarget(0)) See(o.GetMappedName(target->GetId()));
  }

  void Visit(ICioBoneAccumulator& o) {
    using I = ICioBoneAccumulator;
    Ask(o, &I::GetNode, &I::GetGeometryAccumulator, &I::GetMorphAccumulator);
    AskEach(o, o.GetMaterialCount(), &I::GetMaterial, &I::GetMaterialSymbol);
    AskEach(o, o.GetWeldIndexCount(), &I::GetWeldIndex);
    SeeArray(o.GetWeldIndices(), o.GetWeldIndexCount());
    SeeArray(o.GetWeldPoints(), o.GetWeldPointCount(), 3);
  }

  void Visit(ICioFigureAccumulator& o) {
    using I = ICioFigureAccumulator;
    Ask(o, &I::GetNode, &I::GetGeometryAccumulator, &I::GetMorphAccumulator);
    AskEach(o, o.GetMaterialCount(), &I::GetMaterial, &I::GetMaterialSymbol);
    AskEach(o, o.GetBoneCount(), &I::GetBone);
    SeeArray(o.GetVertexMap(), o.GetVertexMapCount());
  }

  Objects& objects_;
  // By interface name, the number of entries visited from the start of its list. This works only
  // as long as Objects appends and never removes or reorders.
  std::unordered_map<std::string_view, std::size_t> visited_;
  std::string bytes_;  // Texts and arrays are copied here, so that a sanitizer sees them read.
};

}  // namespace

// The Walker lasts for this call only, so a second Walk over the same objects visits all of them
// again, and not just those added since.
void Walk(Objects& objects) { Walker(objects).Run(); }

}  // namespace robustness
