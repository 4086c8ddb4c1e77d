#pragma once

#include "kit/plugin.h"

/// While false, a save leaves the library's techniques out.
extern bool WriteExtrasFlag;

/// Turns the library's techniques into extra objects when the kit loads a file, and back when it
/// saves one.
class TExtraPlugin final : public FCPExtraTechnique {
 public:
  std::string_view GetTechniqueProfile() const override { return "MORVIK"; }
  std::unique_ptr<FUTrackable> ReadTechnique(FCDENode& technique, FCDExtensible& carrier) override;
  void WriteTechnique(FCDENode& technique, FUTrackable& object) override;
  void FollowIds(FCDENode& technique, const IdMapping& new_id) override;
};
