#pragma once

class FCDocument;
class FUIdTable;

namespace kit {

/// Fills the id table of a document that has just been parsed. An id that is repeated, that the
/// table must avoid, or that no list or address could hold is replaced, and the file's references
/// follow it.
///
/// The ids inside the plug-in's techniques are the plug-in's own, and go into `private_ids`.
void EnterIds(FCDocument& file, FUIdTable& private_ids);

}  // namespace kit
