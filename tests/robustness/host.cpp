/*
 * Plays a program that uses the library at random. Play picks a turn, which mostly ends in Use:
 * this takes an object from the pool objects_ and has Call invoke some of its operations with
 * arguments made up by Argument. Objects that come back, as results or through output parameters,
 * join the pool, so later calls can build on earlier ones. Two documents take part, and the second
 * is now and then replaced while some of the pool's objects are still held. All chance comes from
 * dice_, so the order of throws decides what a seed does.
 */
#include "tests/robustness/host.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <tuple>

#include "tests/robustness/walk.h"
#include "tests/support/files.h"

namespace robustness {
namespace {

/// An operation that takes an array is given counts up to this, and arrays that suffice for them.
constexpr int kMostItems = 9;
// 27 values, which are enough for nine items of three numbers each.
constexpr std::size_t kArraySize = 3 * kMostItems;

// Only numbers count as arrays here. Text is a pointer too, but has an Argument of its own.
template <class Parameter>
constexpr bool kIsArray =
    std::is_same_v<Parameter, const float*> || std::is_same_v<Parameter, const int*>;

}  // namespace

// What is passed for each type of parameter.

template <class Number>
struct Host::Argument {
  // `is_count` is set for every parameter of an operation that takes an array, whether or not it
  // is the count. Such an int stays between -1 and 9, so that a count never asks for more than the
  // array holds. Elsewhere an int may be as large as INT_MAX.
  Argument(Host& host, bool is_count) {
    if constexpr (std::is_same_v<Number, bool>) {
      value = !host.dice_.OneIn(3);
    } else if constexpr (std::is_same_v<Number, int>) {
      value = is_count ? host.dice_.Between(-1, kMostItems) : host.AnyInt();
    } else {
      value = host.AnyFloat();
    }
  }
  Number Get() { return value; }
  Number value;
};

// Being a full specialization, this wins over the one for arrays, which would fit const char* as
// well.
template <>
struct Host::Argument<const char*> {
  Argument(Host& host, bool) : text(host.AnyText()) {}
  const char* Get() { return text; }
  const char* text;
};

template <class Number>
struct Host::Argument<const Number*> {
  Argument(Host& host, bool) {
    // The array stays empty one time in 20, and data() is then null in practice. The count is
    // thrown separately, so it may still be above zero.
    if (host.dice_.OneIn(20)) return;
    // Half of the arrays hold only 0, 1 and 2, which can pass for indices into small data. The
    // others mix in odd values such as NaN or INT_MIN.
    const bool is_tame = host.dice_.OneIn(2);
    while (array.size() < kArraySize) {
      array.push_back(is_tame ? static_cast<Number>(host.dice_.Below(3))
                              : Argument<Number>(host, false).value);
    }
  }
  const Number* Get() { return array.data(); }
  std::vector<Number> array;
};

// Null one time in 16, and also whenever the pool has no object of this type.
template <class Interface>
struct Host::Argument<Interface*> {
  Argument(Host& host, bool) : object(host.dice_.OneIn(16) ? nullptr : host.Any<Interface>()) {}
  Interface* Get() { return object; }
  Interface* object;
};

// Get() still gives a plain pointer. The smart pointer that the operation wants is made from it
// for the length of the call.
template <class Interface>
struct Host::Argument<const CioSmartPtr<Interface>&> : Argument<Interface*> {
  using Argument<Interface*>::Argument;
};

// Takes what an operation hands out through a parameter. The destructor puts it into the pool, so
// it arrives there once the call is over. Call first makes a temporary and copies it into a tuple,
// and the temporary's destructor runs too, with nothing in `out`. So Objects::Add has to put up
// with an empty result.
template <class Interface>
struct Host::Argument<CioSmartPtr<Interface>&> {
  Argument(Host& host, bool) : objects(&host.objects_) {}
  ~Argument() { objects->Add(out.Get()); }
  CioSmartPtr<Interface>& Get() { return out; }
  Objects* objects;
  CioSmartPtr<Interface> out;
};

// With four objects, the last comes up five times in eight: half the time directly, and in a
// quarter of the other throws. The check for zero also keeps Below from dividing by zero.
template <class Interface>
Interface* Host::Any() {
  const std::size_t count = objects_.Count<Interface>();
  if (count == 0) return nullptr;
  // Most often a recent one, so that what is begun gets finished.
  return objects_.Get<Interface>(dice_.OneIn(2) ? count - 1 : dice_.Below(count));
}

// Four times in five a small number, with 0 and 1 favoured: 0 alone makes up 28 in 100 of all
// throws. The rest are negative, just past small ranges or at the limits of int.
int Host::AnyInt() {
  constexpr int kOdd[] = {-1, -2, 5, 6, 9, 10, 11, 1000, INT_MAX, INT_MIN};
  return dice_.OneIn(5) ? dice_.Among(kOdd) : dice_.Between(0, dice_.OneIn(2) ? 1 : 4);
}

// The usual values run from -1 to 3 in steps of one half, which a float holds exactly. One in
// twelve is a special value, such as NaN, an infinity or the smallest denormal.
float Host::AnyFloat() {
  using Limits = std::numeric_limits<float>;
  constexpr float kOdd[] = {Limits::quiet_NaN(), Limits::infinity(),   -Limits::infinity(), -0.0f,
                            Limits::max(),       Limits::denorm_min(), Limits::lowest(),    90};
  return dice_.OneIn(12) ? dice_.Among(kOdd) : static_cast<float>(dice_.Between(-2, 6)) / 2;
}

// The plain names are few, so the same ones soon meet again in different objects. The odd ones
// include null, markup, a control character that XML 1.0 doesn't allow and bytes that aren't
// UTF-8.
const char* Host::AnyText() {
  constexpr const char* kPlain[] = {"a", "A", "b", "hip", "paint", "a_1", "a-geom", "a-positions"};
  constexpr const char* kOdd[] = {
      nullptr,          "",           " ",        "1 a.b(0)", "a/b",   "#a",          "<&\"'>]]>",
      "%41%",           "\x01\t\n\r", "\xff\xc3", "é髪",      "1e999", "C:\\a b.png", "yes",
      "a/properties/a", "http://[",   "rotateX"};
  if (dice_.OneIn(10)) {
    // This is the library's own pointer, not a copy, so an operation can be handed text that
    // belongs to the very object it changes. Without a holder in the pool, the choice falls
    // through to the lists.
    if (ICioPropertyHolder* holder = Any<ICioPropertyHolder>()) return holder->GetId();
  }
  return dice_.OneIn(3) ? dice_.Among(kOdd) : dice_.Among(kPlain);
}

// Interface is deduced apart from Object because a pointer to an inherited member has the type of
// the base class. The arguments live in the tuple until the call has returned, since operations
// get pointers and references into them.
template <class Object, class Result, class Interface, class... Parameters>
void Host::Call(Object& object, Result (Interface::*operation)(Parameters...)) {
  // Braces fix the order in which the dice are thrown.
  std::tuple<Argument<Parameters>...> arguments{
      Argument<Parameters>(*this, (kIsArray<Parameters> || ...))...};
  const auto call = [&](auto&... each) { return (object.*operation)(each.Get()...); };
  // A pointer to an object goes into the pool. Numbers, text and void are no classes, so those
  // results are dropped.
  if constexpr (std::is_class_v<std::remove_pointer_t<Result>>) {
    objects_.Add(std::apply(call, arguments));
  } else {
    std::apply(call, arguments);
  }
}

// Makes between one call and as many as there are operations, all on the same object, and does
// nothing if the pool has none of that type. Each call chooses afresh, so an operation may run
// twice or not at all. One that is listed twice is twice as likely.
template <class Interface, class... Operations>
void Host::Use(Operations... operations) {
  Interface* object = Any<Interface>();
  if (!object) return;
  for (std::size_t calls = 1 + dice_.Below(sizeof...(operations)); calls > 0; --calls) {
    // The fold below counts down to the chosen operation. If `choice` is 1, the first test sees 1,
    // the second sees 0 and makes the call, and later ones see the wrapped value of an unsigned
    // number, which is far from zero.
    std::size_t choice = dice_.Below(sizeof...(operations));
    ((choice-- == 0 ? Call(*object, operations) : void()), ...);
  }
}

// The pool is filled from documents_, so both documents have to be in place before this call.
Host::Host(Dice& dice, support::Document document)
    : dice_(dice), documents_{std::move(document), support::NewDocument()} {
  ReleaseObjects();
}

// Each of the five special turns comes up once in 150, and the other 145 make ordinary calls. The
// second document is released at the end in any case, even after no turns at all.
void Host::Play(int turns) {
  for (int turn = 0; turn < turns; ++turn) {
    switch (dice_.Below(150)) {
      case 0:
        SaveAndLoad();
        break;
      case 1:
        dice_.OneIn(2) ? ReleaseObjects() : ReleaseSecondDocument();
        break;
      case 2:
        Walk(objects_);
        break;
      case 3:
        StartFigure();
        break;
      case 4:
        SetPolygons();
        break;
      default:
        CallSomething();
    }
  }
  ReleaseSecondDocument();
}

// One third for each group: the first throw takes a third, and the second halves the rest.
void Host::CallSomething() {
  if (dice_.OneIn(3)) return CallDocumentObject();
  dice_.OneIn(2) ? CallSceneObject() : CallFigureObject();
}

// Several labels on one case raise its share of the 16 throws. Creating objects in a document has
// the largest, with the three values left to the default.
void Host::CallDocumentObject() {
  switch (dice_.Below(16)) {
    case 0: {
      using I = ICioAsset;
      return Use<I>(&I::SetAuthoringTool, &I::SetAuthor, &I::SetUnit, &I::SetUnitName,
                    &I::SetUnitMeters, &I::SetUpAxis);
    }
    case 1:
    case 2: {
      using I = ICioGeometry;
      return Use<I>(&I::AddLines, &I::AddLineStrips, &I::AddPolygons, &I::AddPolygons,
                    &I::AddTriFans, &I::AddTriStrips, &I::SetName, &I::GetPositions, &I::GetNormals,
                    &I::GetUVs);
    }
    case 3:
      Use<ICioFloat3Source>(&ICioFloat3Source::SetValues, &ICioFloat3Source::AddValue);
      Use<ICioFloat2Source>(&ICioFloat2Source::SetValues, &ICioFloat2Source::AddValue);
      return Use<ICioIntSource>(&ICioIntSource::SetValues, &ICioIntSource::AddValue);
    case 4:
      Use<ICioLines>(&ICioLines::SetMaterialSymbol);
      Use<ICioLineStrips>(&ICioLineStrips::SetMaterialSymbol);
      Use<ICioTriFans>(&ICioTriFans::SetMaterialSymbol);
      return Use<ICioTriStrips>(&ICioTriStrips::SetMaterialSymbol);
    case 5:
    case 6: {
      using I = ICioPolygons;
      // A facet group that this yields is the newest in the pool, and so the likeliest for the Use
      // after it.
      Use<I>(&I::SetMaterialSymbol, &I::AddPolygon, &I::AddPolygon, &I::FindOrAddFacetGroup,
             &I::AddFacetToGroup, &I::GetPolygon, &I::ClearPolygonCache);
      return Use<ICioFacetGroup>(&ICioFacetGroup::AddFacet);
    }
    case 7:
    case 8: {
      using I = ICioMaterial;
      Use<I>(&I::SetDiffuseColor, &I::SetDiffuseTexture, &I::SetTransparency,
             &I::SetTransparencyTexture, &I::SetAmbientColor, &I::SetAmbientTexture,
             &I::SetReflectiveColor, &I::SetReflectionTexture);
      return Use<ICioImage>(&ICioImage::SetFileName);
    }
    case 9: {
      using I = ICioCamera;
      return Use<I>(&I::SetProjection, &I::SetAspectRatio, &I::SetNearZ, &I::SetFarZ, &I::SetXFov,
                    &I::SetYFov, &I::SetXMag, &I::SetYMag);
    }
    case 10: {
      using I = ICioLight;
      return Use<I>(&I::SetType, &I::SetColor, &I::SetConstantAttenuation, &I::SetLinearAttenuation,
                    &I::SetQuadraticAttenuation, &I::SetFalloffAngle, &I::SetFalloffExponent);
    }
    case 11:
      return Use<ICioDom>(&ICioDom::IsEqual, &ICioDom::Resolve);
    case 12: {
      using I = ICioDocument;
      return Use<I>(&I::FindNode, &I::MakeUniqueId, &I::ClearSourceCaches, &I::RemoveNodeId,
                    &I::Resolve, &I::IsEqual);
    }
    default: {
      using I = ICioDocument;
      return Use<I>(&I::CreateScene, &I::CreateGeometry, &I::CreateMaterial, &I::CreateLight,
                    &I::CreateCamera, &I::CreateSkin, &I::CreateMorph, &I::CreateImage);
    }
  }
}

void Host::CallSceneObject() {
  switch (dice_.Below(16)) {
    case 0:
    case 1: {
      using I = ICioScene;
      // Adding a node is five times as likely as the other branch, so scenes grow more often than
      // they shrink.
      return dice_.OneIn(6) ? Use<I>(&I::RemoveNode, &I::FindNode) : Use<I>(&I::AddNode);
    }
    case 2:
    case 3: {
      using I = ICioNode;
      // Deletion has a branch of its own to keep it rare: a quarter of two cases in 16, or one
      // throw in 32 of this switch.
      if (dice_.OneIn(4)) return Use<I>(&I::Delete);
      return Use<I>(&I::AddChild, &I::RemoveChild, &I::MoveTo, &I::AppendChild, &I::FindNode);
    }
    case 4:
    case 5:
    case 6: {
      using I = ICioNode;
      return Use<I>(&I::SetJoint, &I::SetSid, &I::AddChild, &I::CreateGeometryInstance,
                    &I::CreateMorphInstance, &I::CreateSkinInstance, &I::CreateLightInstance,
                    &I::CreateCameraInstance, &I::GetOrCreatePoserRig, &I::AddTranslation,
                    &I::AddScale, &I::AddEulerRotation, &I::SetRotationOrder, &I::AddTransform,
                    &I::GetTransform, &I::SetDform, &I::AddZonePair);
    }
    case 7:
      Use<ICioTranslationTransform>(&ICioTranslationTransform::SetTranslation);
      Use<ICioRotationTransform>(&ICioRotationTransform::SetAxis, &ICioRotationTransform::SetAngle);
      Use<ICioScaleTransform>(&ICioScaleTransform::SetScale);
      return Use<ICioMatrixTransform>(&ICioMatrixTransform::SetMatrix);
    case 8:
    case 9:
      // These three build on each other. The parameter got from a transform is then the newest,
      // and so is the curve got from the parameter. In another order, the calls would mostly meet
      // older objects or none.
      Use<ICioTransform>(&ICioTransform::GetAnimatedParameter);
      Use<ICioAnimatedParameter>(&ICioAnimatedParameter::GetCurve);
      return Use<ICioAnimationCurve>(&ICioAnimationCurve::AddKey, &ICioAnimationCurve::AddKey,
                                     &ICioAnimationCurve::Evaluate);
    case 10: {
      using G = ICioGeometryInstance;
      using M = ICioMorphInstance;
      using S = ICioSkinInstance;
      Use<G>(&G::SetGeometry, &G::BindMaterial, &G::SetName);
      Use<M>(&M::SetMorph, &M::BindMaterial, &M::SetName);
      Use<S>(&S::SetSkin, &S::BindMaterial, &S::SetSkeletonRoot, &S::RemoveSkeletonRoot,
             &S::GetJoint);
      Use<ICioLightInstance>(&ICioLightInstance::SetLight);
      return Use<ICioCameraInstance>(&ICioCameraInstance::SetCamera);
    }
    case 11:
    case 12: {
      using I = ICioPropertyHolder;
      return Use<I>(&I::SetName, &I::AddProperty, &I::AddProperty, &I::GetCustomSettings);
    }
    case 13:
    case 14: {
      using I = ICioProperty;
      using L = ICioPropertyLink;
      Use<I>(&I::SetOwner, &I::SetType, &I::SetType, &I::SetFileFilterType, &I::SetGroupPath,
             &I::SetLabel, &I::SetManipulator, &I::SetLocked, &I::SetHidden, &I::SetUserProperty,
             &I::SetCanAnimate, &I::SetGlobalFavorite, &I::SetLocalFavorite,
             &I::SetInvalidWithoutMap, &I::SetMappable, &I::SetImage, &I::SetClamped,
             &I::SetInterest, &I::SetMin, &I::SetMax, &I::SetSensitivity, &I::SetPercent,
             &I::SetModulo, &I::SetValue, &I::SetDefaultValue, &I::SetStringValue,
             &I::SetDefaultStringValue, &I::SetValueSource, &I::SetMorphTarget, &I::SetColor,
             &I::SetDefaultColor, &I::AddEnumValue, &I::SetMaster, &I::SetTargetNode,
             &I::SetInvalidWithoutNode, &I::AddLink, &I::SetFileFilter, &I::AddNumericKey,
             &I::AddColorKey);
      return Use<L>(&L::SetController, &L::SetType, &L::SetActive, &L::SetAutoOverride,
                    &L::SetScalar, &L::SetAddend);
    }
    default: {
      using I = ICioCustomSettings;
      // What removes settings or changes their owner is kept to a quarter, so that they can pile
      // up in between.
      if (dice_.OneIn(4)) return Use<I>(&I::RemoveSetting, &I::Clear, &I::SetOwner);
      return Use<I>(&I::SetString, &I::SetInteger, &I::SetBool, &I::SetFloat, &I::AddSettings,
                    &I::SetSettings, &I::CopyFrom);
    }
  }
}

// The accumulators among these often come from StartFigure, which leaves its own in the pool.
// CreateFigure is called only here, on a later turn.
void Host::CallFigureObject() {
  switch (dice_.Below(13)) {
    case 0:
    case 1: {
      using I = ICioPoserRig;
      return Use<I>(&I::SetCenterPoint, &I::SetSecondPoint, &I::SetEndPoint, &I::SetOrientation,
                    &I::AddJoint, &I::SetApplyBend, &I::SetHidden, &I::SetSubd, &I::SetLabel,
                    &I::SetApplyRig, &I::SetActiveShapeIndex, &I::AddAltMorph, &I::AddAltGeom,
                    &I::SetOwner, &I::SetRotationOrder, &I::SetDformZone, &I::SetDformBase,
                    &I::SetDform, &I::AddZonePair, &I::SetIKTarget);
    }
    case 2:
      return UseJoint();
    case 3:
    case 4: {
      using I = ICioSkin;
      using C = ICioPoserIKChain;
      Use<I>(&I::SetTargetGeometry, &I::SetTargetMorph, &I::SetBindShapeMatrix, &I::AddJoint,
             &I::SetVertexWeights, &I::AddWeld, &I::AddIKChain);
      return Use<C>(&C::SetSkin, &C::SetActive, &C::SetLabel, &C::AddLink, &C::AddLink,
                    &C::RemoveLink, &C::ClearLinks, &C::SetLinkWeight, &C::SetGoal);
    }
    case 5:
    case 6: {
      using I = ICioMorph;
      return Use<I>(&I::SetMethod, &I::SetBaseGeometry, &I::AddTarget, &I::AddSparseTarget,
                    &I::SetTargetWeight, &I::GetTargetWeightAnimatedParameter,
                    &I::SetSparseTargetWeight);
    }
    case 7: {
      using I = ICioPolygon;
      return Use<I>(&I::SetMaterialIndex, &I::AddGroup, &I::AddCorner, &I::SetCorner, &I::Clear,
                    &I::SplitOffTriangle);
    }
    case 8: {
      using I = ICioGeometryAccumulator;
      return Use<I>(&I::SetPositions, &I::AddPosition, &I::ReservePositions, &I::SetNormals,
                    &I::AddNormal, &I::ReserveNormals, &I::SetUVs, &I::AddUV, &I::FindOrAddUV,
                    &I::ReserveUVs, &I::FindOrAddMaterial, &I::AddGroup, &I::AddTriangle,
                    &I::AddTriangleSimple, &I::AddQuad, &I::AddQuadSimple, &I::BeginPolygon,
                    &I::AddPolygonCorner, &I::EndPolygon, &I::ReservePolygons, &I::AddPolygon,
                    &I::Append, &I::AddPolygonToGroup, &I::Translate, &I::Triangulate,
                    &I::WriteToGeometry);
    }
    case 9: {
      using I = ICioMorphAccumulator;
      using T = ICioMorphTarget;
      Use<I>(&I::SetMethod, &I::AddTarget, &I::SetVertexCount, &I::Merge, &I::WriteToMorph,
             &I::SetMergeByName);
      return Use<T>(&T::AddDelta, &T::SetDeltas, &T::AppendDeltas, &T::WriteSparseTarget,
                    &T::WriteTargetPositions, &T::SetWeightKey, &T::AddWeightKey);
    }
    case 10: {
      using I = ICioBoneAccumulator;
      return Use<I>(&I::SetNode, &I::AddMaterial, &I::SetSkipMerge, &I::AddWeldIndex,
                    &I::SetWeldIndices, &I::SetWeldPoints);
    }
    default: {
      using I = ICioFigureAccumulator;
      return Use<I>(&I::SetNode, &I::AddMaterial, &I::AddBone, &I::GetGeometryAccumulator,
                    &I::GetMorphAccumulator, &I::MergeBones, &I::CreateFigure,
                    &I::SetBoneFacetGroups, &I::AddWeld, &I::SetWeldTolerance, &I::SetWeldVertices,
                    &I::SetCompactGeometry);
    }
  }
}

void Host::UseJoint() {
  using I = ICioPoserJoint;
  Use<I>(&I::SetType, &I::SetAxis, &I::SetStaticMatrix, &I::SetDynamicMatrix, &I::SetApplyMatrix,
         &I::SetDriver, &I::SetFlipped, &I::SetApplyAngles, &I::SetApplyBulges,
         &I::SetApplyScaleZone, &I::SetApplyTwist, &I::SetBendAngles, &I::SetBulges,
         &I::SetScaleZone, &I::SetTwistStart, &I::SetTwistEnd);
}

/// Chance alone would seldom get as far as a figure that can be created.
void Host::StartFigure() {
  ICioDocument* document = dice_.OneIn(8) ? nullptr : Any<ICioDocument>();
  // The accumulators go into the pool as well, so that later turns can add to them, merge them or
  // create the figure.
  const CioSmartPtr figure = CioCreateFigureAccumulator(document);
  objects_.Add(figure.Get());
  objects_.Add(CioCreateMorphAccumulator(document));
  figure->SetNode(Any<ICioNode>());
  for (int bones = dice_.Between(1, 3); bones > 0; --bones) {
    const CioSmartPtr bone = CioCreateBoneAccumulator(document);
    // Chosen before AddChild brings in a new node, which FillBone is then likely to take. So the
    // weld below tends to join two different nodes. Either may be null if the pool has no node.
    ICioNode* neighbour = Any<ICioNode>();
    Use<ICioNode>(&ICioNode::AddChild);
    FillBone(*bone.Get());
    figure->AddBone(bone);
    figure->AddWeld(bone->GetNode(), neighbour);
  }
}

// Call is used where this very bone or its parts must be meant, and Use where the object that was
// just added to the pool is merely the likeliest choice.
void Host::FillBone(ICioBoneAccumulator& bone) {
  using Mesh = ICioGeometryAccumulator;
  objects_.Add(&bone);
  Call(bone, &ICioBoneAccumulator::SetWeldPoints);
  if (ICioNode* node = Any<ICioNode>()) {
    bone.SetNode(node);
    // The rig goes into the pool, where AddJoint probably finds it, and UseJoint then probably
    // finds the new joint.
    Call(*node, &ICioNode::GetOrCreatePoserRig);
    Use<ICioPoserRig>(&ICioPoserRig::AddJoint);
    UseJoint();
  }
  Mesh& mesh = *bone.GetGeometryAccumulator();
  objects_.Add(&mesh);
  for (const auto fill : {&Mesh::SetPositions, &Mesh::SetNormals, &Mesh::SetUVs}) Call(mesh, fill);
  // The count of positions is random, so corners 0 to 3 may lie beyond those that were set. The
  // symbol must match the one given to AddMaterial below, which ties the quad to a material. It is
  // also among the plain names of AnyText, so random calls can hit it.
  mesh.AddQuadSimple(0, 1, 2, 3, mesh.FindOrAddMaterial("paint"));
  Call(mesh, &Mesh::AddTriangle);
  bone.AddMaterial(Any<ICioMaterial>(), "paint");
  objects_.Add(bone.GetMorphAccumulator());
  Use<ICioMorphAccumulator>(&ICioMorphAccumulator::AddTarget);
  Use<ICioMorphTarget>(&ICioMorphTarget::SetDeltas, &ICioMorphTarget::AddWeightKey);
}

// Done by hand because no Argument makes an array of objects, and because the total of corners has
// to fit the polygons.
void Host::SetPolygons() {
  // Ensures that Any finds a polygon in the loop below, where the result is used without a check.
  objects_.Add(CioCreatePolygon());
  std::vector<ICioPolygon*> polygons(dice_.Below(4));
  // The total is one too high one time in eight: a triangle and a quad then give 8 instead of 7.
  // The same polygon may be in the list more than once.
  int corners = dice_.OneIn(8);
  for (ICioPolygon*& polygon : polygons)
    corners += (polygon = Any<ICioPolygon>())->GetCornerCount();
  Use<ICioGeometry>(&ICioGeometry::AddPolygons);
  if (ICioPolygons* set = Any<ICioPolygons>()) {
    set->SetPolygons(static_cast<int>(polygons.size()), corners, polygons.data());
  }
}

// Whatever the calls have left behind, saving must succeed, and the saved file must load. A failed
// assertion leaves only this function, and Play goes on with its turns.
void Host::SaveAndLoad() {
  const std::string path = support::TempPath("host.dae");
  ICioDocument* saved = dice_.Among(documents_);
  // Extras are left out of one file in eight. The setting stays with the document, so it is turned
  // on again after saving.
  saved->SetWriteExtras(!dice_.OneIn(8));
  ASSERT_EQ(saved->Save(path.c_str()), CioOk);
  saved->SetWriteExtras(true);
  // Every load may double a document.
  const support::Document loader = ++loads_ <= 2 ? dice_.Among(documents_) : support::NewDocument();
  ASSERT_EQ(loader->Load(path.c_str()), CioOk) << path;
  Walk(objects_);
}

// Starts the pool over, so that it holds no objects from earlier turns. The first document is
// added after the second, which makes it the one that Any favours.
void Host::ReleaseObjects() {
  objects_ = {};
  objects_.Add(CioCreateGeometryAccumulator());
  objects_.Add(documents_[1].Get());
  objects_.Add(documents_[0].Get());
  Walk(objects_);
}

// Lets the second document go while the host still holds some objects, as a real program might.
// About one in eight stays behind in orphans_ until the next release. Those are no longer in the
// pool, so no further calls reach them.
void Host::ReleaseSecondDocument() {
  Objects earlier = std::exchange(objects_, {});
  orphans_ = {};
  for (std::size_t i = 0; i < earlier.Count<ICioDom>(); ++i) {
    ICioDom* object = earlier.Get<ICioDom>(i);
    // Documents are passed over, since holding one here would keep it from being released.
    if (dice_.OneIn(8) && !support::Query<ICioDocument>(object)) orphans_.Add(object);
  }
  documents_[1] = support::NewDocument();
  // `earlier` still holds the old document and its objects, so they are let go here and not when
  // documents_[1] is replaced. The orphans have to be picked before this.
  earlier = {};
  ReleaseObjects();
}

}  // namespace robustness
