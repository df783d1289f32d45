/*
 * Names the temporary file a new configuration goes to first, the path plus ".tmp", and builds the
 * error reporting that this file was kept.
 */
#include "devices/configuration_file.h"

#include "platform/system_error.h"

namespace pvex {

std::string ReplacementPathFor(const std::string& path) { return path + ".tmp"; }

FileError KeptReplacementError(FileCause cause, uint32_t systemCode, const std::string& temporary) {
  return FileError(cause, systemCode,
                   "The new file was kept as " + temporary +
                       " because the old file could not be replaced: " + ErrorMessageText(systemCode));
}

}  // namespace pvex
