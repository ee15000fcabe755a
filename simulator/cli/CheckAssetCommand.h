#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qf {

// The command that checks one model or texture file by hand: imports a .obj or .glb model
// (any other extension than .png, .jpg or .jpeg is taken for a model) or decodes a texture
// through the module's own code, and prints what it found, or the error message. Arguments:
// the file's path. Returns 0 when the file imports, 1 when it does not, 2 for a usage error.
int checkAssetCommand(const std::vector<std::wstring>& arguments, std::ostream& out);

}  // namespace qf
