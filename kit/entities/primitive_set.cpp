/*
 * Turns the primitive elements of a mesh into face sizes and one flat array of corner indices, and
 * writes changed sets back. The constructor reads inputs, stride and, for polygons, faces; while a
 * single <p> holds the indices, they are read straight from that element. The -1 of absent corners
 * is put in by a later pass over the whole mesh, because its lists name sets by number. The first
 * change repacks the array so that each input has a column of its own, and marks the set as
 * edited. Saving leaves an unedited set's element alone; for an edited one it chooses the inputs
 * first, since the index lists and the absent runs are laid out by that choice.
 */
#include "kit/entities/primitive_set.h"

#include <algorithm>
#include <numeric>

#include "kit/accessor.h"
#include "kit/document.h"
#include "kit/schema.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

using Type = FCDGeometryPolygons::Type;

struct Kind {
  std::string_view name;
  Type type;
};

// The first of a type is the one that a new set gets.
constexpr Kind kKinds[] = {
    {kit::kPolylist, Type::kPolygons},    {kit::kTriangles, Type::kPolygons},
    {"polygons", Type::kPolygons},        {"lines", Type::kLines},
    {"linestrips", Type::kLineStrips},    {"trifans", Type::kTriangleFans},
    {"tristrips", Type::kTriangleStrips},
};

constexpr std::string_view kVertex = "VERTEX";
// An index can't be negative in a file, so a corner that lacks an attribute is saved with 0, and a
// spare lists such corners: the first and the length of each run. It hangs on the geometry, since
// some importers refuse an extra in a primitive set.
constexpr std::string_view kAbsent = "absent_corners";

// Null for an element that is no primitive set. The constructor dereferences the result, so it
// must be given only elements that pass IsPrimitive.
const Kind* FindKind(const FCDENode& element) {
  const Kind* kind = std::ranges::find(kKinds, element.GetName(), &Kind::name);
  return kind == std::end(kKinds) ? nullptr : kind;
}

FCDENode& AddInput(FCDENode& set, std::string_view semantic, std::string_view source,
                   std::size_t offset) {
  return kit::AddInOrder(set, kit::kInput)
      .SetAttribute("semantic", semantic)
      .SetAttribute("source", source)
      .SetAttribute("offset", std::to_string(offset));
}

}  // namespace

bool FCDGeometryPolygons::IsPrimitive(const FCDENode& element) { return FindKind(element); }

// Positions get no input of their own, since the vertex input leads to them. Offsets count only
// the inputs made: with normals and texture coordinates they are 0, 1 and 2, and without normals
// the texture coordinates take 1.
FCDGeometryPolygons& FCDGeometryPolygons::Create(FCDGeometryMesh& mesh, Type type,
                                                 const Sources& sources) {
  mesh.SeparateVertexInputs();
  FCDENode& element =
      kit::AddInOrder(mesh.GetElement(), std::ranges::find(kKinds, type, &Kind::type)->name);
  std::size_t offset = 0;
  AddInput(element, kVertex, kit::ReferenceTo(mesh.RequireVertices()), offset++);
  for (const FUSemantic semantic : {FUSemantic::kNormal, FUSemantic::kTexCoord}) {
    const FCDGeometrySource* source = sources[static_cast<int>(semantic)];
    if (!source) continue;
    FCDENode& input = AddInput(element, kit::NameOfSemantic(semantic),
                               kit::ReferenceTo(source->GetElement()), offset++);
    if (semantic == FUSemantic::kTexCoord)
      input.SetAttribute("set", std::to_string(source->GetSet()));
  }
  auto& set = mesh.GetDocument().Make<FCDGeometryPolygons>(element, mesh);
  // The offsets are already distinct, so BeginEditing has nothing to do, and PrepareToSave must
  // write the set even if no face is added.
  set.edited_ = true;
  mesh.AddPrimitiveSet(set);
  return set;
}

// The number is the count of sets that the mesh has before this one joins it, which makes it this
// set's index there. The stride has to be known before ReadFaces, which divides by it.
FCDGeometryPolygons::FCDGeometryPolygons(FCDENode& element, FCDGeometryMesh& mesh)
    : FCDObject(element),
      mesh_(mesh),
      number_(mesh.GetPrimitiveSets().size()),
      type_(FindKind(element)->type) {
  for (FCDENode& input : element.Children(kit::kInput)) ReadInput(input);
  stride_ = kit::IndicesPerCorner(element);
  // Other types keep no faces and no indices, so GetIndices gives -1 for any corner of theirs.
  if (type_ == Type::kPolygons) ReadFaces();
}

void FCDGeometryPolygons::SetMaterialSymbol(std::string_view symbol) {
  GetElement().SetOptionalAttribute("material", symbol);
}

void FCDGeometryPolygons::ReadInput(FCDENode& element) {
  const bool is_vertex = element.HasAttribute("semantic", kVertex);
  const std::size_t offset = kit::ParseSize(element.GetAttribute("offset"), 0);
  inputs_.push_back({&element, is_vertex, kit::SemanticOfInput(element),
                     is_vertex ? nullptr : mesh_.ReadInput(element), offset});
}

void FCDGeometryPolygons::ReadFaces() {
  const FCDENode& element = GetElement();
  if (element.Is("polygons")) {
    for (const FCDENode& child : element.Children()) ReadPolygon(child);
    return;
  }
  auto lists = element.Children(kit::kP);
  index_element_ = lists.First();
  // A second <p> means that no single element has all the indices, so the lists are joined in
  // indices_ instead.
  if ((++lists).First()) {
    index_element_ = nullptr;
    for (const FCDENode& list : element.Children(kit::kP)) ReadRing(list);
  }

  // The faces are those that the indices suffice for, whatever the count says.
  std::size_t corners = GetAllIndices().size() / stride_;
  // Ten corners make three triangles here; the corner left over belongs to no face.
  if (element.Is(kit::kTriangles)) {
    face_sizes_.assign(corners / kit::kCornersOfTriangle, kit::kCornersOfTriangle);
  } else if (const FCDENode* sizes = element.FindChild(kit::kVcount)) {
    face_sizes_.reserve(sizes->GetInts().size());
    for (const int size : sizes->GetInts()) {
      // The first size that the remaining corners can't fill ends the reading: sizes 4 3 5 with 8
      // corners give faces of 4 and 3. A negative size becomes huge in the cast and so stops it
      // too.
      if (static_cast<std::size_t>(size) > corners) break;
      corners -= size;
      face_sizes_.push_back(size);
    }
  }
}

// Takes a plain <p> as a face without holes, and a <ph> as an outline followed by its holes. Other
// children, such as inputs, add no face.
void FCDGeometryPolygons::ReadPolygon(const FCDENode& element) {
  const FCDENode* outline = element.Is(kit::kPh) ? element.FindChild(kit::kP) : &element;
  if (!outline || !outline->Is(kit::kP)) return;
  int size = ReadRing(*outline);
  for (const FCDENode& hole : element.Children(kit::kH)) {
    // The face isn't in face_sizes_ yet, so the current size of that list is the number it will
    // get. An outline of 4 corners with a hole of 3 is stored as a face of 7 and a hole size of 3.
    size += hole_sizes_[face_sizes_.size()].emplace_back(ReadRing(hole));
  }
  face_sizes_.push_back(size);
}

// Appends whole corners only and returns their number. With a stride of 3, 11 ints give 3 corners
// and the last 2 ints are dropped; otherwise the next ring would start in the middle of a corner.
int FCDGeometryPolygons::ReadRing(const FCDENode& ring) {
  const std::size_t corners = ring.GetInts().size() / stride_;
  const std::span<const int> whole = ring.GetInts().first(corners * stride_);
  indices_.insert(indices_.end(), whole.begin(), whole.end());
  return static_cast<int>(corners);
}

void FCDGeometryPolygons::ReadAbsentCorners(const FCDGeometryMesh& mesh) {
  const FCDENode* spares = kit::FindTechnique(*mesh.GetElement().GetParent(), kit::kSpareProfile);
  if (!spares) return;
  const std::vector<FCDGeometryPolygons*>& sets = mesh.GetPrimitiveSets();
  for (FCDENode& absent : spares->Children(kAbsent)) {
    // The fallback is one past the last set, so a list without a usable number fails the next test
    // and is skipped.
    const std::size_t number = kit::ParseSize(absent.GetAttribute("set"), sets.size());
    if (number < sets.size()) sets[number]->ReadAbsentIndices(absent);
  }
}

void FCDGeometryPolygons::ReadAbsentIndices(FCDENode& absent) {
  // Kept so that the next save of an edited set can release this list before it writes new ones.
  absent_lists_.push_back(&absent);
  // The element's ints are read-only here, so the indices are copied before any becomes -1.
  // Clearing the pointer makes GetAllIndices use the copy, and GetCornerCount, which looks at
  // indices_ alone, is right only from here on.
  if (index_element_) ReadRing(*std::exchange(index_element_, nullptr));
  const std::size_t offset = kit::ParseSize(absent.GetAttribute("offset"), stride_);
  const std::vector<std::string_view> runs = kit::SplitWords(absent.GetText());
  // Words are taken in pairs and an odd last one is ignored. With a stride of 2 and an offset of
  // 1, the run "2 3" covers corners 2 to 4 and sets entries 5, 7 and 9. An offset outside the
  // stride skips the list.
  for (std::size_t i = 0; offset < stride_ && i + 1 < runs.size(); i += 2) {
    const std::size_t first = std::min(kit::ParseSize(runs[i], 0), GetCornerCount());
    const std::size_t last = std::min(first + kit::ParseSize(runs[i + 1], 0), GetCornerCount());
    GetDocument().Spend(last - first);
    for (std::size_t corner = first; corner < last; ++corner)
      indices_[corner * stride_ + offset] = -1;
  }
}

std::span<const int> FCDGeometryPolygons::GetAllIndices() const {
  return index_element_ ? index_element_->GetInts() : indices_;
}

const FCDGeometryPolygons::Input* FCDGeometryPolygons::FindInput(
    FUSemantic semantic, const FCDGeometrySource* source) const {
  // An input whose source leads nowhere holds null as well, so a null argument would match it
  // without this test.
  if (!source) return nullptr;
  for (const Input& input : inputs_) {
    // The vertex input stands for whatever sources the mesh's vertices have. The first match wins,
    // which is why the order of inputs_ matters.
    if (input.is_vertex ? mesh_.HasVertexInput(semantic, source)
                        : input.semantic == semantic && input.source == source) {
      return &input;
    }
  }
  return nullptr;
}

FCDIndexList FCDGeometryPolygons::GetIndices(FUSemantic semantic,
                                             const FCDGeometrySource* source) const {
  const Input* input = FindInput(semantic, source);
  // Without one whole corner there may be no element at the input's offset to point to. The empty
  // list answers -1 for any corner.
  if (!input || GetAllIndices().size() < stride_) return {};
  return {GetAllIndices().data() + input->offset, stride_};
}

void FCDGeometryPolygons::AddFace(std::span<const int> corners, const Sources& sources) {
  // This may add inputs, move them and change the stride, so it must come before the size of the
  // new corners is worked out and before FindInput returns a pointer into inputs_.
  BeginEditing();
  const std::size_t size = corners.size() / sources.size();
  const std::size_t first = indices_.size();
  // Filling with -1 leaves an input absent in the new corners when none of the given sources leads
  // to it.
  indices_.resize(first + size * stride_, -1);
  for (std::size_t attribute = 0; attribute < sources.size(); ++attribute) {
    const Input* input = FindInput(static_cast<FUSemantic>(attribute), sources[attribute]);
    for (std::size_t corner = 0; input && corner < size; ++corner) {
      // Any negative index is stored as -1. With a vertex input at 0 and a normal input at 1, the
      // corner 4 7 9 becomes 4 7, and the 9 is dropped.
      indices_[first + corner * stride_ + input->offset] =
          std::max(corners[corner * sources.size() + attribute], -1);
    }
  }
  face_sizes_.push_back(static_cast<int>(size));
}

void FCDGeometryPolygons::ReserveFaces(std::size_t faces, std::size_t corners) {
  // Comes first because the room needed depends on the stride that editing sets.
  BeginEditing();
  face_sizes_.reserve(face_sizes_.size() + faces);
  indices_.reserve(indices_.size() + corners * stride_);
}

// An estimate that still grows with the inputs when the set has no corners: two inputs, one vertex
// input and 100 corners give 3 * (100 + 32) = 396.
std::size_t FCDGeometryPolygons::GetCostOfEditing(std::size_t vertex_input_count) const {
  constexpr std::size_t kCostOfInput = 32;
  const std::size_t corners = GetAllIndices().size() / stride_;
  return (inputs_.size() + vertex_input_count) * (corners + kCostOfInput);
}

// The first input of a semantic and source is the one that counts. The vertex input stood for this
// one, so it takes the vertex input's place, ahead of any of the set's own that followed it.
void FCDGeometryPolygons::AdoptVertexInput(const FCDENode& input) {
  const auto vertex = std::ranges::find(inputs_, true, &Input::is_vertex);
  if (vertex == inputs_.end()) return;
  // Kept as an index, since ReadInput appends to inputs_ and may invalidate the iterator. Counting
  // earlier adoptions keeps them in order: V N becomes V A N, then V A B N.
  const std::size_t place = vertex - inputs_.begin() + 1 + adopted_count_++;
  // Sharing the vertex input's offset gives the adopted input the indices it had through the
  // vertices. BeginEditing separates them later.
  FCDENode& element = AddInput(GetElement(), input.GetAttribute("semantic"),
                               input.GetAttribute("source"), vertex->offset);
  GetElement().Insert(element, inputs_[place - 1].element);
  ReadInput(element);
  // ReadInput put the new input last; this moves it to its place and shifts the ones behind it by
  // one.
  std::rotate(inputs_.begin() + place, inputs_.end() - 1, inputs_.end());
}

/// Gives every input an offset of its own, so that a new corner's indices may all differ.
void FCDGeometryPolygons::BeginEditing() {
  if (edited_) return;
  mesh_.SeparateVertexInputs();
  // An empty set without a vertex input gets one, as AddFace would otherwise drop the positions. A
  // set that has faces doesn't, since its corners have no indices for it.
  if (std::ranges::none_of(inputs_, &Input::is_vertex) && face_sizes_.empty()) {
    ReadInput(AddInput(GetElement(), kVertex, kit::ReferenceTo(mesh_.RequireVertices()), 0));
  }
  // Counted from the faces and not from the indices, so that surplus indices are dropped and the
  // next face's corners follow directly on the last face.
  const std::size_t corners = std::reduce(face_sizes_.begin(), face_sizes_.end(), std::size_t{0});
  // At least 1, since GetCornerCount divides by it.
  const std::size_t stride = std::max<std::size_t>(inputs_.size(), 1);
  // May be a view of indices_ itself, so the new array is built apart and moved in only after the
  // last read.
  const std::span<const int> earlier = GetAllIndices();
  std::vector<int> indices(corners * stride);
  for (std::size_t offset = 0; Input & input : inputs_) {
    for (std::size_t corner = 0; corner < corners; ++corner) {
      // Inputs that shared an offset each get a copy: with vertex and normal at 0 and texture
      // coordinates at 1, the corner 5 8 becomes 5 5 8. The old offset is read for all corners
      // before it is replaced.
      indices[corner * stride + offset] = earlier[corner * stride_ + input.offset];
    }
    input.offset = offset++;
  }
  indices_ = std::move(indices);
  index_element_ = nullptr;
  stride_ = stride;
  edited_ = true;
}

void FCDGeometryPolygons::PrepareToSave() {
  if (!edited_) return;
  const std::vector<const Input*> saved = StoreInputs();
  GetElement().SetCount(face_sizes_.size());
  if (type_ != Type::kPolygons) return;
  // Holes come only from a <polygons> element, so the set that has them keeps its name and its
  // form.
  if (hole_sizes_.empty()) {
    StoreFaces(saved);
  } else {
    StoreFacesWithHoles(saved);
  }
  StoreAbsentIndices(saved);
}

// Picks the inputs worth saving and returns them in the order of their columns in the file. Only
// the offset attribute is renumbered; Input::offset still describes indices_, so the set can be
// edited and saved again. The pointers lead into inputs_.
std::vector<const FCDGeometryPolygons::Input*> FCDGeometryPolygons::StoreInputs() {
  const auto is_used = [&](const Input& input) {
    for (std::size_t i = input.offset; i < indices_.size(); i += stride_) {
      if (indices_[i] >= 0) return true;
    }
    // In a set without corners, every input counts as used.
    return indices_.empty();
  };
  std::vector<const Input*> saved;
  // Detached and not released, because those kept are put back below, and one left out now may be
  // used by the next save.
  for (const Input& input : inputs_) input.element->Remove();
  for (const Input& input : inputs_) {
    // The vertex input and inputs whose source leads nowhere have no source and stay in. If an
    // unused normal input is left out between vertex and texture coordinates, the latter is saved
    // at offset 1.
    if (input.source && (input.source->GetValueCount() == 0 || !is_used(input))) continue;
    kit::InsertInOrder(GetElement(), *input.element)
        .SetAttribute("offset", std::to_string(saved.size()));
    saved.push_back(&input);
  }
  return saved;
}

void FCDGeometryPolygons::StoreFaces(std::span<const Input* const> saved) {
  FCDENode& element = GetElement();
  // Only a set whose faces all have three corners can do without sizes. An empty set becomes a
  // polylist.
  if (!face_sizes_.empty() && std::ranges::count(face_sizes_, 3) == std::ssize(face_sizes_)) {
    element.SetName(kit::kTriangles);
    element.ReleaseChildren(kit::kVcount);
  } else {
    element.SetName(kit::kPolylist);
    kit::RequireChild(element, kit::kVcount).SetInts(face_sizes_);
  }
  FCDENode& list = kit::RequireChild(element, kit::kP);
  // Taken out first so that releasing the other lists spares it. A <ph> without holes may be among
  // what is released, as its corners go into this one list too.
  list.Remove();
  element.ReleaseChildren(kit::kP);
  element.ReleaseChildren(kit::kPh);
  StoreCorners(kit::InsertInOrder(element, list), 0, GetCornerCount(), saved);
}

// Writes one element for each face and walks the corners in the order in which ReadPolygon stored
// them: the outline, then its holes.
void FCDGeometryPolygons::StoreFacesWithHoles(std::span<const Input* const> saved) {
  FCDENode& element = GetElement();
  element.ReleaseChildren(kit::kP);
  element.ReleaseChildren(kit::kPh);
  std::size_t corner = 0;
  const auto store_ring = [&](FCDENode& ring, int size) {
    StoreCorners(ring, corner, size, saved);
    corner += size;
  };
  for (std::size_t face = 0; face < face_sizes_.size(); ++face) {
    const auto holes = hole_sizes_.find(face);
    if (holes == hole_sizes_.end()) {
      store_ring(kit::AddInOrder(element, kit::kP), face_sizes_[face]);
      continue;
    }
    FCDENode& rings = kit::AddInOrder(element, kit::kPh);
    const std::vector<int>& sizes = holes->second;
    store_ring(rings.AddChild(kit::kP),
               face_sizes_[face] - std::reduce(sizes.begin(), sizes.end()));
    for (const int size : sizes) store_ring(rings.AddChild(kit::kH), size);
  }
}

void FCDGeometryPolygons::StoreCorners(FCDENode& list, std::size_t first, std::size_t count,
                                       std::span<const Input* const> saved) const {
  FUInts& numbers = list.EditInts();
  numbers.clear();
  numbers.reserve(count * saved.size());
  for (std::size_t corner = first; corner < first + count; ++corner) {
    for (const Input* input : saved) {
      numbers.push_back(std::max(indices_[corner * stride_ + input->offset], 0));
    }
  }
}

void FCDGeometryPolygons::StoreAbsentIndices(std::span<const Input* const> saved) {
  FCDENode& geometry = *mesh_.GetElement().GetParent();
  // Released before new ones are added, or the geometry would keep stale runs beside the current
  // ones.
  for (FCDENode* earlier : std::exchange(absent_lists_, {})) earlier->Release();
  const std::size_t corners = GetCornerCount();
  for (std::size_t offset = 0; offset < saved.size(); ++offset) {
    const auto is_absent = [&](std::size_t corner) {
      // The bound ends a run that reaches the last corner, as the loop below steps on without a
      // check of its own.
      return corner < corners && indices_[corner * stride_ + saved[offset]->offset] < 0;
    };
    std::string runs;
    for (std::size_t corner = 0; corner < corners; ++corner) {
      const std::size_t first = corner;
      while (is_absent(corner)) ++corner;
      // If corners 2, 3, 4 and 9 are absent, the text is "2 3 9 1". The corner that ended a run is
      // known to be present, so the outer loop may step over it.
      if (corner > first)
        runs += ' ' + std::to_string(first) + ' ' + std::to_string(corner - first);
    }
    if (runs.empty()) continue;
    FCDENode& absent = kit::RequireSpares(geometry).AddChild(kAbsent).SetText(kit::Trim(runs));
    // The offset is the column in the saved file, not the one in indices_, because the reader
    // applies it to the saved layout.
    absent.SetAttribute("set", std::to_string(number_))
        .SetAttribute("offset", std::to_string(offset));
    absent_lists_.push_back(&absent);
  }
  kit::TidySpares(geometry);
}
