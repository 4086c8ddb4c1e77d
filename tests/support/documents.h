// Documents for tests. A Load or Save that goes wrong fails the running test, and a function that
// answers a document answers a started one even then.
#pragma once

#include <cio/cio.h>

#include <string>
#include <string_view>

namespace support {

using Document = CioSmartPtr<ICioDocument>;

/// A document on which New has been called.
Document NewDocument();

/// A whole COLLADA 1.4.1 file: a valid `<asset>`, then `content`, which is libraries and `<scene>`.
std::string Collada(std::string_view content, std::string_view up_axis = "Y_UP");

/// Content for Collada and LoadFragment: `nodes` inside the instanced visual scene "scene". Put
/// other libraries before it.
std::string SceneOf(std::string_view nodes);

/// A new document that has loaded a file, the text of one, or Collada(content, up_axis).
Document LoadFile(const std::string& path);
Document LoadText(std::string_view text);
Document LoadFragment(std::string_view content, std::string_view up_axis = "Y_UP");

/// What Load answers for a file of this text. It is for the caller to judge.
CioResult TryLoadText(ICioDocument* document, std::string_view text);

/// How a saved file is checked. Only a document that loaded something invalid needs kWellFormed.
enum class Check { kSchema, kWellFormed };

/// The text that Save writes, checked.
std::string SaveText(ICioDocument* document, Check check = Check::kSchema);

/// A new document that has loaded what `document` saves, checked on the way.
Document SaveAndReload(ICioDocument* document, Check check = Check::kSchema);

/// How often `part` stands in `text`.
int CountOf(std::string_view text, std::string_view part);

}  // namespace support
