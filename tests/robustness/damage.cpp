/*
 * Parses a text into a tree of elements, changes the tree at random and writes it out again, so
 * that tags stay balanced whatever was done. Damaged strikes the tree 1 to 16 times, while Crossed
 * plants one element of a second tree in it. Both turn away a text that isn't well-formed before
 * they parse it. Every choice comes from the Dice handed in, so an added or moved throw gives
 * other results for the same seed.
 */
#include "tests/robustness/damage.h"

#include <map>
#include <vector>

#include "tests/support/schema.h"
#include "tests/support/xml.h"

namespace robustness {
namespace {

using support::Xml;

constexpr const char* kNumbers[] = {
    "0",          "1",          "2",           "3",          "4",
    "16",         "-1",         "-2",          "65536",      "1000000000",
    "2147483647", "2147483648", "-2147483648", "4294967295", "1e39",
    "NaN",        "-INF",       "0.5",         "",           "18446744073709551615"};
constexpr const char* kNumberAttributes[] = {"count", "offset", "stride", "set"};
constexpr const char* kReferenceAttributes[] = {"source", "url", "target"};
constexpr const char* kSelectors[] = {"", "", ".X", ".ANGLE", "(0)", "(2)", "(3)(1)", "(99999)"};

// Numeric references serve text and attributes alike: '<' becomes "&#60;". An element's text goes
// out ahead of its children, and text that is only white space is dropped.
void Write(const Xml& element, std::string& out) {
  const auto put_escaped = [&](const std::string& text) {
    for (const char c : text) {
      c == '<' || c == '>' || c == '&' || c == '"' ? out += "&#" + std::to_string(c) + ';'
                                                   : out += c;
    }
  };
  out += '<' + element.name;
  for (const auto& [name, value] : element.attributes) {
    out += ' ' + name + "=\"";
    put_escaped(value);
    out += '"';
  }
  out += '>';
  if (element.text.find_first_not_of(" \t\r\n") != std::string::npos) put_escaped(element.text);
  for (const Xml& child : element.children) Write(child, out);
  out += "</" + element.name + '>';
}

// places_ and with_id_ point into root_, and a change to a vector of children can leave them
// dangling. List() has to run after such a change, before the next choice. The root is never
// removed, so there is always a place to choose.
class Vandal {
 public:
  Vandal(std::string_view text, Dice& dice) : root_(support::ParseXml(text)), dice_(dice) {
    List();
  }

  std::string GetText() const {
    std::string text;
    Write(root_, text);
    return text;
  }

  /// Every name is as likely as any other, so that what is rare in a file gets its share.
  Xml& AnyElement() { return *AnyPlace().element; }

  // An element below the root is displaced half the time, and misdirected or miscounted a quarter
  // of the time each. The root has no parent, so it gets only the last two.
  void Strike() {
    const auto [element, parent] = AnyPlace();
    if (parent && dice_.OneIn(2)) {
      Displace(*element, *parent);
    } else if (dice_.OneIn(2)) {
      Misdirect(*element);
    } else {
      Miscount(*element);
    }
    List();
  }

  /// Puts the element where the file has one of its name, or anywhere.
  void Plant(Xml element) {
    const auto peers = places_.find(element.name);
    Xml* parent =
        peers != places_.end() && dice_.OneIn(2) ? dice_.Among(peers->second).parent : nullptr;
    // Also reached when the peer is the root itself, whose parent is null.
    if (!parent) parent = element.name.starts_with("library_") ? &root_ : &AnyElement();
    auto& children = parent->children;
    children.insert(children.begin() + dice_.Below(children.size() + 1), std::move(element));
  }

  // The new axis goes ahead of one that is already there. Strikes may have removed or repeated the
  // asset, hence the loop. Nothing is listed anew here, so this comes after the last strike.
  void SetUpAxis(const char* axis) {
    const Xml up_axis = {"up_axis", {}, axis, {}};
    if (!root_.Child("asset")) root_.children.push_back({"asset", {}, {}, {}});
    for (Xml& part : root_.children) {
      if (part.name == "asset") part.children.insert(part.children.begin(), up_axis);
    }
  }

 private:
  struct Place {
    Xml* element;
    Xml* parent;
  };

  void List() {
    places_.clear();
    with_id_.clear();
    for (std::vector<Place> open = {{&root_, nullptr}}; !open.empty();) {
      const Place place = open.back();
      open.pop_back();
      places_[place.element->name].push_back(place);
      if (place.element->attributes.contains("id")) with_id_.push_back(place.element);
      for (Xml& child : place.element->children) open.push_back({&child, place.element});
    }
  }

  Place AnyPlace() { return dice_.Among(dice_.Among(places_).second); }

  void Displace(Xml& element, Xml& parent) {
    // The index follows from the address, so `element` must lie in the children of `parent`. The
    // copy is taken first because erasing or inserting shifts what `element` refers to.
    const auto at = parent.children.begin() + (&element - parent.children.data());
    Xml copy = element;
    switch (dice_.Below(6)) {
      case 0:
        parent.children.erase(at);
        return;
      case 1:
        parent.children.insert(at, dice_.Between(1, 3), copy);
        return;
      case 2:
        element.name = AnyElement().name;
        return;
      case 3:
        // Wraps the element: it becomes the only child of a new one that takes its place.
        element = {AnyElement().name, {}, {}, {std::move(copy)}};
        return;
      case 4:
        // A move: the places are stale after erasing, and Plant chooses among them. The default
        // case skips this and plants a second copy.
        parent.children.erase(at);
        List();
        [[fallthrough]];
      default:
        Plant(std::move(copy));
    }
  }

  /// An element that has an id, as often as not one like that which `reference` names.
  const Xml& AnyTarget(const std::string& reference) {
    if (with_id_.empty()) return root_;
    // For "a/b" this looks up "a"; without a slash the whole reference is taken.
    const Xml& present = root_.ById(reference.substr(0, reference.find('/')));
    if (present && dice_.OneIn(2)) return *dice_.Among(places_[present.name]).element;
    return *dice_.Among(with_id_);
  }

  void Misdirect(Xml& element) {
    // An element without attributes always counts as new, since Among needs something to choose
    // from.
    const bool is_new = element.attributes.empty() || dice_.OneIn(8);
    if (is_new && !element.text.empty()) return ReplaceWord(element, AnyTarget("")["id"]);
    const std::string name = !is_new          ? dice_.Among(element.attributes).first
                             : dice_.OneIn(2) ? "id"
                                              : dice_.Among(kReferenceAttributes);
    const std::string old = element[name];
    const Xml& target = AnyTarget(old);
    // A leading '#' is kept, so the reference keeps its form and only leads elsewhere.
    std::string value = (old.starts_with('#') ? "#" : "") + target["id"];
    if (element.name == "channel" && name == "target") {
      // Builds a path from the target's id, the sid of some element of its tree and a selector,
      // such as "n/t.X".
      const std::vector<const Xml*> below = target.All();
      const std::string sid = below.empty() ? "" : (*dice_.Among(below))["sid"];
      value += (sid.empty() ? "" : "/") + sid + dice_.Among(kSelectors);
    } else if (old.find('/') != old.npos) {
      // Keeps the path behind the id: "a/b" aimed at "c" becomes "c/b".
      value += old.substr(old.find('/'));
    } else if (!is_new && !old.starts_with('#') && dice_.OneIn(2)) {
      value = (*dice_.Among(places_[element.name]).element)[name];
    }
    element.attributes[name] = value;
    if (dice_.OneIn(8)) element.attributes.erase(name);
  }

  void Miscount(Xml& element) {
    const std::string number = dice_.Among(kNumbers);
    if (element.children.empty() && !element.text.empty() && !dice_.OneIn(4)) {
      return ReplaceWord(element, number);
    }
    const bool is_new = element.attributes.empty() || dice_.OneIn(3);
    element.attributes[is_new ? dice_.Among(kNumberAttributes)
                              : dice_.Among(element.attributes).first] = number;
  }

  /// Sometimes the list also ends there.
  void ReplaceWord(Xml& element, const std::string& word) {
    std::vector<std::string> words = element.Words();
    // Below(0) would divide by zero, so an empty list counts as one word, which the resize then
    // adds. With index 1, "1 2 3" becomes "1 NaN 3" or, cut short, "1 NaN".
    const std::size_t index = dice_.Below(std::max<std::size_t>(words.size(), 1));
    if (words.empty() || dice_.OneIn(4)) words.resize(index + 1);
    words[index] = word;
    element.text.clear();
    for (const std::string& each : words) element.text += (element.text.empty() ? "" : " ") + each;
  }

  Xml root_;
  Dice& dice_;
  std::map<std::string, std::vector<Place>> places_;  // By name.
  std::vector<const Xml*> with_id_;
};

}  // namespace

std::optional<std::string> Damaged(std::string_view text, Dice& dice) {
  if (!support::IsWellFormed(text)) return std::nullopt;
  Vandal vandal(text, dice);
  // 1, 2, 4, 8 or 16 strikes, equally often.
  for (int strikes = 1 << dice.Below(5); strikes > 0; --strikes) vandal.Strike();
  if (dice.OneIn(3)) vandal.SetUpAxis(dice.OneIn(4) ? "X_UP" : "Z_UP");
  return vandal.GetText();
}

std::optional<std::string> Crossed(std::string_view text, std::string_view donor, Dice& dice) {
  if (!support::IsWellFormed(text) || !support::IsWellFormed(donor)) return std::nullopt;
  Vandal vandal(text, dice);
  // The element is copied into the parameter before the donor's tree goes away.
  vandal.Plant(Vandal(donor, dice).AnyElement());
  return vandal.GetText();
}

}  // namespace robustness
