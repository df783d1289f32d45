#include "devices/configuration_file.h"

namespace pvex {

std::string ReplacementPathFor(const std::string& path) { return path + ".tmp"; }

}  // namespace pvex
