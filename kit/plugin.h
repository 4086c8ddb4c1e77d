// How a program keeps objects of its own in the <extra> techniques of a document.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

class FCDENode;
class FCDExtensible;

/// An object of the program's that the kit owns without knowing what it is.
class FUTrackable {
 public:
  virtual ~FUTrackable() = default;
};

/// Reads and writes the techniques of one profile.
class FCPExtraTechnique {
 public:
  /// Answers the id that now stands for an id of the file. `kinds` names the elements that can be
  /// meant, with blanks between and the likeliest first, which tells apart those that shared an id.
  using IdMapping = std::function<std::string_view(std::string_view id, std::string_view kinds)>;

  virtual ~FCPExtraTechnique() = default;

  virtual std::string_view GetTechniqueProfile() const = 0;
  /// Answers the object that stands in for the technique from now on, or null to leave the
  /// technique as it is. Curves aimed at the technique's elements are linked by now.
  virtual std::unique_ptr<FUTrackable> ReadTechnique(FCDENode& technique,
                                                     FCDExtensible& carrier) = 0;
  /// Fills an empty technique. Its elements, and curves made for them, last for this save only.
  virtual void WriteTechnique(FCDENode& technique, FUTrackable& object) = 0;
  /// Rewrites the references in a technique that is yet to be read, when ids had to change.
  virtual void FollowIds(FCDENode& technique, const IdMapping& new_id) = 0;
};
