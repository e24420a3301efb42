#pragma once
// `dressup inspect FILE` and `dressup pack IN.json OUT`: a save file as JSON and back, in the
// reference tool's form. Each returns the exit status; problems go to `err` as one line.
#include <iosfwd>
#include <string>

namespace app {

int inspectSaveFile(const std::string& file, std::ostream& out, std::ostream& err);
int packSaveFile(const std::string& jsonFile, const std::string& outFile, std::ostream& err);

}  // namespace app
