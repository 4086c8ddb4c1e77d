/*
 * Gives access to the sources, vertex inputs and primitive sets of a geometry's mesh and keeps the
 * elements in step with edits. A source reads a plain float array in place and otherwise holds a
 * packed copy; its first edit moves the data to an array of its own. The mesh lists its own
 * sources and also those of other geometries that its inputs name, sharing one entity for each
 * source element. Semantics gather on a source as inputs are read, so FindSource depends on the
 * inputs having been read first.
 */
#include "kit/entities/geometry.h"

#include <algorithm>
#include <bit>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/entities/primitive_set.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

// In the order of FUSemantic.
constexpr std::string_view kSemanticNames[] = {"POSITION", "NORMAL", "TEXCOORD"};

unsigned BitOf(FUSemantic semantic) { return 1u << static_cast<int>(semantic); }

/// The entity of a source's element, made when it has none. Another mesh whose input names the
/// source may have made it first.
FCDGeometrySource& SourceOf(FCDENode& element) {
  FCDGeometrySource* source = EntityOf<FCDGeometrySource>(&element);
  return source ? *source : element.GetDocument().Make<FCDGeometrySource>(element);
}

}  // namespace

// A name that is not in the list yields the index one past its end, 3, so kUnknown has to come
// directly after the named semantics in the enum.
FUSemantic kit::SemanticOfInput(const FCDENode& input) {
  const std::string_view name = input.GetAttribute("semantic");
  return static_cast<FUSemantic>(std::ranges::find(kSemanticNames, name) - kSemanticNames);
}

// Takes only the semantics that have a name; kUnknown has no entry in the array.
std::string_view kit::NameOfSemantic(FUSemantic semantic) {
  return kSemanticNames[static_cast<int>(semantic)];
}

FCDGeometrySource::FCDGeometrySource(FCDENode& element) : FCDObjectWithId(element) {
  const FUAccessor accessor(&element);
  stride_ = accessor.GetWidth();
  // Only an array whose floats lie just as the accessor presents them can be used in place. For
  // others array_ stays null, which makes GetData answer with the copy.
  if (accessor.IsPlain() && accessor.GetArray() && accessor.GetArray()->HasFloats()) {
    array_ = accessor.GetArray();
  } else {
    copy_ = accessor.CopyFloats(stride_);
  }
}

// When several inputs use the source differently, the lowest semantic wins: normal and texture
// coordinate, bits 2 and 4, give normal. The added kUnknown bit is the answer when no other is
// set.
FUSemantic FCDGeometrySource::GetSemantic() const {
  return static_cast<FUSemantic>(std::countr_zero(semantics_ | BitOf(FUSemantic::kUnknown)));
}

bool FCDGeometrySource::HasSemantic(FUSemantic semantic) const {
  return semantics_ & BitOf(semantic);
}

void FCDGeometrySource::AddSemantic(FUSemantic semantic) { semantics_ |= BitOf(semantic); }

std::span<const float> FCDGeometrySource::GetData() const {
  return array_ ? array_->GetFloats() : copy_;
}

// The copy is given up only after SetFloats, as `data` may be a view of it from GetData. A stride
// of 0 is taken as 1.
void FCDGeometrySource::SetData(std::span<const float> data, std::size_t stride) {
  Edit().SetFloats(data);
  copy_ = std::vector<float>();
  stride_ = std::max<std::size_t>(stride, 1);
}

// Adds exactly one value of stride_ floats, so the array stays a whole number of values. With a
// stride of 3, the components 1, 2 are stored as 1, 2, 0, and any beyond the third are ignored.
void FCDGeometrySource::AddValue(std::span<const float> components) {
  FUFloats& values = Edit().EditFloats();
  for (std::size_t i = 0; i < stride_; ++i) {
    values.push_back(i < components.size() ? components[i] : 0);
  }
}

// Every call raises the revision, even if the caller then changes nothing, so it is meant for
// writing only.
FCDENode& FCDGeometrySource::Edit() {
  if (!edited_array_) {
    edited_array_ = &kit::RequireOwnArray(GetElement(), kit::kFloatArray);
    // The data has to be moved before array_ is switched, because GetData still reads the old
    // array or the copy.
    if (edited_array_ != array_) edited_array_->SetFloats(GetData());
    array_ = edited_array_;
  }
  ++revision_;
  return *edited_array_;
}

void FCDGeometrySource::PrepareToSave() {
  if (!edited_array_) return;
  const bool is_texture = GetSemantic() == FUSemantic::kTexCoord;
  kit::DescribeArray(*edited_array_, GetData().size(),
                     {is_texture ? "S T P Q" : "X Y Z W", "float", stride_});
}

FCDGeometryMesh::FCDGeometryMesh(FCDENode& element) : FCDObject(element) {
  // Listing the mesh's own sources first fixes their order and gives them entities, so
  // RequireSource doesn't list them again when the inputs are read.
  for (FCDENode& source : element.Children(kit::kSource)) sources_.push_back(&SourceOf(source));
  std::size_t vertex_input_count = 0;
  if (const FCDENode* vertices = element.FindChild(kit::kVertices)) {
    for (const FCDENode& input : vertices->Children(kit::kInput)) {
      ++vertex_input_count;
      vertex_inputs_.emplace(kit::SemanticOfInput(input), ReadInput(input));
    }
  }
  for (FCDENode& child : element.Children()) {
    if (!FCDGeometryPolygons::IsPrimitive(child)) continue;
    AddPrimitiveSet(GetDocument().Make<FCDGeometryPolygons>(child, *this));
    GetDocument().Spend(sets_.back()->GetCostOfEditing(vertex_input_count));
  }
  FCDGeometryPolygons::ReadAbsentCorners(*this);
}

FCDGeometrySource* FCDGeometryMesh::FindSource(FUSemantic semantic) const {
  const auto found = std::ranges::find_if(
      sources_, [&](const FCDGeometrySource* source) { return source->HasSemantic(semantic); });
  return found == sources_.end() ? nullptr : *found;
}

// A mesh has one source of positions: a further request returns the existing one with its data and
// id unchanged. Only positions are entered in the vertices element here; a source of another
// semantic still needs an input that names it.
FCDGeometrySource& FCDGeometryMesh::AddSource(FUSemantic semantic, std::string_view id) {
  const bool is_position = semantic == FUSemantic::kPosition;
  if (FCDGeometrySource* positions = is_position ? FindSource(semantic) : nullptr)
    return *positions;

  FCDGeometrySource& source = RequireSource(kit::AddInOrder(GetElement(), kit::kSource));
  source.SetDaeId(id);
  source.AddSemantic(semantic);
  source.SetData({}, semantic == FUSemantic::kTexCoord ? 2 : 3);
  if (is_position) {
    kit::RequireInput(RequireVertices(), kit::NameOfSemantic(semantic), source.GetElement());
    vertex_inputs_.emplace(semantic, &source);
  }
  return source;
}

FCDGeometrySource* FCDGeometryMesh::ReadInput(const FCDENode& input) {
  FCDENode* element = GetDocument().GetIds().Resolve(input.GetAttribute("source"));
  if (!element || !element->Is(kit::kSource) || element->Has(FCDENode::kReleased)) return nullptr;
  // The source of a controller or an animation is theirs to change, and a mesh that read it
  // would be changed with it.
  const FCDENode* parent = element->GetParent();
  // The parent's parent must be a geometry, as in geometry, mesh, source. The source of another
  // geometry's mesh is therefore accepted.
  if (!parent || !parent->GetParent() || !parent->GetParent()->Is(kit::kGeometry)) return nullptr;
  FCDGeometrySource& source = RequireSource(*element);
  source.AddSemantic(kit::SemanticOfInput(input));
  source.SetSet(kit::ParseSize(input.GetAttribute("set"), source.GetSet()));
  return &source;
}

bool FCDGeometryMesh::HasVertexInput(FUSemantic semantic, const FCDGeometrySource* source) const {
  return vertex_inputs_.contains({semantic, source});
}

// Hands normals and texture coordinates over from the vertices element to each primitive set,
// while other inputs stay. The input is released last because AdoptVertexInput and ReadInput both
// still need it.
void FCDGeometryMesh::SeparateVertexInputs() {
  for (FCDENode& input : RequireVertices().Children(kit::kInput)) {
    const FUSemantic semantic = kit::SemanticOfInput(input);
    if (semantic != FUSemantic::kNormal && semantic != FUSemantic::kTexCoord) continue;
    for (FCDGeometryPolygons* set : sets_) set->AdoptVertexInput(input);
    vertex_inputs_.erase({semantic, ReadInput(input)});
    input.Release();
  }
}

// An existing id is kept, since inputs of primitive sets refer to the vertices by it.
FCDENode& FCDGeometryMesh::RequireVertices() {
  FCDENode& vertices = kit::RequireChild(GetElement(), kit::kVertices);
  if (!*vertices.GetAttribute("id")) GetDocument().GetIds().Assign(vertices, MakeId("-vertices"));
  return vertices;
}

void FCDGeometryMesh::PrepareToSave() {
  // The schema wants vertices in every mesh, and those need a source.
  const FCDENode* vertices = GetElement().FindChild(kit::kVertices);
  if (!vertices || !vertices->FindChild(kit::kInput)) {
    AddSource(FUSemantic::kPosition, MakeId("-positions-array"));
  }
}

FCDGeometrySource& FCDGeometryMesh::RequireSource(FCDENode& element) {
  // Has to be asked before SourceOf, which makes the missing entity. An own source is listed when
  // its entity is new, and a foreign one the first time this mesh meets it, whoever made its
  // entity.
  const bool is_new = !EntityOf<FCDGeometrySource>(&element);
  FCDGeometrySource& source = SourceOf(element);
  const bool is_own = element.GetParent() == &GetElement();
  if (is_own ? is_new : listed_others_.insert(&source).second) sources_.push_back(&source);
  return source;
}

// Builds on the id of the geometry element, the mesh's parent, so "head" gives "head-vertices".
std::string FCDGeometryMesh::MakeId(std::string_view suffix) const {
  return std::string(GetDocument().GetIds().Require(*GetElement().GetParent())).append(suffix);
}

// mesh_ stays null for a geometry without a mesh element, so users such as
// FCDSkinController::FollowTarget have to test for it.
FCDGeometry::FCDGeometry(FCDENode& element) : FCDEntity(element) {
  if (FCDENode* mesh = element.FindChild(kit::kMesh))
    mesh_ = &GetDocument().Make<FCDGeometryMesh>(*mesh);
}
