#pragma once

#include <string>

namespace pvex {

// Reads the registry's file-type classes (HKEY_CLASSES_ROOT), where Windows keeps which program
// opens which kind of document. POSIX has no such registry: every read fails.
class ClassesRoot {
 public:
  virtual ~ClassesRoot() = default;
  // The default value of a key below the classes root (such as ".htm"); false when the key or
  // its default value is missing or is no text.
  virtual bool ReadDefaultValue(const std::string& key, std::string* value) = 0;
};

ClassesRoot& PlatformClassesRoot();

}  // namespace pvex
