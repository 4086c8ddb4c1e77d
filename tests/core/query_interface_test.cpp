// Which names each class answers, and with which part of itself.
#include <map>
#include <string>

#include "tests/support/support.h"

namespace {

using support::kInterfaceName;
using Answers = std::map<std::string, void*>;

/// What the object answers, when asked for every interface and for some near misses.
Answers AnswersOf(ICioUnknown* object) {
// Turns the list of exported interfaces into string literals, each with its comma, so an interface
// added to that list is asked for here too. Among the names after it are ones that differ by case,
// by a missing last letter and by a trailing space.
#define CIO_TEXT(Name) #Name,
  const char* const names[] = {CIO_EXPORTED_INTERFACES(CIO_TEXT) "ICioMorphAccumulator",
                               "icionode",
                               "ICioDo",
                               "ICioDom ",
                               "",
                               nullptr};
#undef CIO_TEXT
  Answers answers;
  for (const char* name : names) {
    void* answer = &answers;  // Must be overwritten, also with null.
    object->QueryInterface(name, &answer);
    // An answer left untouched would still be non-null, land in the map and fail the comparison.
    // The null name is kept as "null", since a std::string can't be made from a null pointer.
    if (answer) answers[name ? name : "null"] = answer;
  }
  return answers;
}

/// Expects the object to answer the names of `Own` and `Others`, and no other.
template <class... Others, class Own>
void ExpectAnswers(Own* object) {
  // Own is deduced from the static type of the argument, while the caller names the others.
  SCOPED_TRACE(kInterfaceName<Own>);
  ASSERT_NE(object, nullptr);
  // The addresses count, not just the names: static_cast moves the pointer to the part that
  // belongs to each interface. For ExpectAnswers<ICioDom>(document_) the map holds two entries,
  // ICioDocument and ICioDom, so an answer to ICioUnknown would fail.
  const Answers expected = {{kInterfaceName<Own>, object},
                            {kInterfaceName<Others>, static_cast<Others*>(object)}...};
  EXPECT_EQ(AnswersOf(object), expected);
}

/// Calls an operation that hands out a new object, which its owner goes on holding.
template <class Owner, class Object, class Base>
Object* Make(Owner* owner, CioResult (Base::*create)(CioSmartPtr<Object>&)) {
  // This reference ends with the function, so the returned pointer is good only as long as the
  // owner holds the object.
  CioSmartPtr<Object> object;
  EXPECT_EQ((owner->*create)(object), CioOk);
  return object;
}

// The same for operations that take a name first. Base is deduced apart from Owner, since a
// pointer to an inherited member has the type of the class that declares it.
template <class Owner, class Object, class Base>
Object* Make(Owner* owner, CioResult (Base::*create)(const char*, CioSmartPtr<Object>&)) {
  CioSmartPtr<Object> object;
  EXPECT_EQ((owner->*create)("name", object), CioOk);
  return object;
}

// Members are initialised in the order they are declared, and each is made from the one before, so
// the order must stay. The raw pointers count no references; they rely on held_ keeping the
// document.
class QueryInterface : public testing::Test {
 protected:
  const support::Document held_ = support::NewDocument();
  ICioDocument* const document_ = held_;
  ICioScene* const scene_ = Make(document_, &ICioDocument::CreateScene);
  ICioNode* const node_ = Make(scene_, &ICioScene::AddNode);
};

TEST_F(QueryInterface, TheDocumentAndItsLibraries) {
  ExpectAnswers<ICioDom>(document_);
  ExpectAnswers<ICioDom>(document_->GetAsset());
  ExpectAnswers<ICioDom>(scene_);
  ExpectAnswers<ICioDom>(Make(document_, &ICioDocument::CreateImage));
  ExpectAnswers<ICioDom>(Make(document_, &ICioDocument::CreateCamera));
  ExpectAnswers<ICioDom>(Make(document_, &ICioDocument::CreateLight));
  ExpectAnswers<ICioDom>(Make(document_, &ICioDocument::CreateSkin));
  ExpectAnswers<ICioDom>(Make(document_, &ICioDocument::CreateMorph));
  ExpectAnswers<ICioDom, ICioPropertyHolder>(Make(document_, &ICioDocument::CreateMaterial));
  ExpectAnswers<ICioDom, ICioPropertyHolder>(node_);
}

TEST_F(QueryInterface, Geometry) {
  ICioGeometry* geometry = Make(document_, &ICioDocument::CreateGeometry);
  ExpectAnswers<ICioDom>(geometry);
  ExpectAnswers<ICioDom>(geometry->GetPositions());
  ExpectAnswers<ICioDom>(geometry->GetUVs());
  ExpectAnswers<ICioDom>(Make(geometry, &ICioGeometry::AddLines));
  ExpectAnswers<ICioDom>(Make(geometry, &ICioGeometry::AddLineStrips));
  ExpectAnswers<ICioDom>(Make(geometry, &ICioGeometry::AddTriFans));
  ExpectAnswers<ICioDom>(Make(geometry, &ICioGeometry::AddTriStrips));

  ICioPolygons* polygons = Make(geometry, &ICioGeometry::AddPolygons);
  polygons->FindOrAddFacetGroup("group");
  ExpectAnswers<ICioDom>(polygons);
  ExpectAnswers<ICioDom, ICioExtra>(polygons->GetFacetGroupList());
  ExpectAnswers<ICioDom, ICioExtra>(polygons->GetFacetGroupList()->GetGroup(0));

  CioSmartPtr<ICioIntSource> indices;
  Make(document_, &ICioDocument::CreateMorph)->AddSparseTarget(geometry, "indices", indices, 0, 0);
  ExpectAnswers<ICioDom, ICioExtra>(indices.Get());
}

TEST_F(QueryInterface, Instances) {
  ExpectAnswers<ICioDom>(Make(node_, &ICioNode::CreateSkinInstance));
  ExpectAnswers<ICioDom>(Make(node_, &ICioNode::CreateLightInstance));
  ExpectAnswers<ICioDom>(Make(node_, &ICioNode::CreateCameraInstance));
  ExpectAnswers<ICioDom, ICioExtra>(Make(node_, &ICioNode::CreateGeometryInstance));
  ExpectAnswers<ICioDom, ICioExtra>(Make(node_, &ICioNode::CreateMorphInstance));

  // Loaded rather than built: the instance_node element inside a gives that node its instance.
  const support::Document loaded = support::LoadFragment(
      support::SceneOf(R"(<node id="a"><instance_node url="#b"/></node><node id="b"/>)"));
  ASSERT_NE(loaded->FindNode("a"), nullptr);
  ExpectAnswers<ICioDom, ICioExtra>(loaded->FindNode("a")->GetNodeInstance());
}

TEST_F(QueryInterface, TheHostsOwnData) {
  ICioProperty* property = Make(node_, &ICioNode::AddProperty);
  ExpectAnswers<ICioDom, ICioExtra>(property);
  ExpectAnswers<ICioDom, ICioExtra>(Make(property, &ICioProperty::AddLink));
  ExpectAnswers<ICioDom, ICioExtra>(node_->GetCustomSettings());

  ICioPoserRig* rig = Make(node_, &ICioNode::GetOrCreatePoserRig);
  // A rig answers as an ICioExtra but not as an ICioDom, while its joints do the reverse.
  ExpectAnswers<ICioExtra>(rig);
  ExpectAnswers<ICioDom>(Make(rig, &ICioPoserRig::AddJoint));
  ICioSkin* skin = Make(document_, &ICioDocument::CreateSkin);
  ExpectAnswers<ICioDom, ICioExtra>(Make(skin, &ICioSkin::AddIKChain));
}

/// A transform has two ICioTransform parts. Each answers alike, with the one that the node lists.
template <class Typed>
void ExpectTransform(ICioTransform* transform) {
  SCOPED_TRACE(kInterfaceName<Typed>);
  Typed* typed = support::Query<Typed>(transform);
  ASSERT_NE(typed, nullptr);
  // The typed interface brings an ICioTransform part of its own, at another address than the
  // listed one, so a plain cast from typed gives a pointer that the queries below must not return.
  EXPECT_NE(static_cast<ICioTransform*>(typed), transform);
  // ICioUnknown has to be reached through the listed part, so that the object gives one and the
  // same pointer for it whichever part is asked.
  const Answers expected = {{kInterfaceName<Typed>, typed},
                            {"ICioTransform", transform},
                            {"ICioUnknown", static_cast<ICioUnknown*>(transform)}};
  EXPECT_EQ(AnswersOf(transform), expected);
  EXPECT_EQ(AnswersOf(typed), expected);
}

TEST_F(QueryInterface, TransformsAndAnimation) {
  ExpectTransform<ICioTranslationTransform>(node_->AddTransform(CioTransformTranslation));
  ExpectTransform<ICioRotationTransform>(node_->AddTransform(CioTransformRotation));
  ExpectTransform<ICioScaleTransform>(node_->AddTransform(CioTransformScale));
  ExpectTransform<ICioMatrixTransform>(node_->AddTransform(CioTransformMatrix));

  ICioAnimatedParameter* parameter = node_->GetTransform(0)->GetAnimatedParameter();
  ExpectAnswers<ICioUnknown>(parameter);
  ExpectAnswers<ICioUnknown>(parameter->GetCurve(0));
}

TEST_F(QueryInterface, ObjectsFromFactories) {
  // The temporary smart pointer lives to the end of the full expression, so it holds the object
  // through the checks and then lets it go.
  ExpectAnswers(CioSmartPtr(CioCreatePolygon()).Get());
  ExpectAnswers(CioSmartPtr(CioCreateGeometryAccumulator()).Get());
  ExpectAnswers(CioSmartPtr(CioCreateGeometrySplitter(nullptr)).Get());
  ExpectAnswers(CioSmartPtr(CioCreateBoneAccumulator(document_)).Get());
  ExpectAnswers(CioSmartPtr(CioCreateFigureAccumulator(document_)).Get());

  const CioSmartPtr morphs = CioCreateMorphAccumulator(document_);
  CioSmartPtr<ICioMorphTarget> target;
  morphs->AddTarget("id", "name", target, 0, 0);
  ExpectAnswers(morphs.Get());
  ExpectAnswers(target.Get());
}

}  // namespace
