#pragma once

class FCDocument;
class FUIdTable;

namespace kit {

/// Links the channels of a file to their targets, and reads the curves of those that the program
/// can reach or that may have to be turned. `private_ids` are those inside the plug-in's
/// techniques.
void ReadAnimations(FCDocument& document, const FUIdTable& private_ids);

}  // namespace kit
