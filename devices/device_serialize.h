#pragma once

// Reading and writing devices and their settings records in the configuration file's archive
// encoding. The layouts are in device_serialize_fields.h (current) and device_serialize.cpp
// (obsolete, read only). Main thread only; loading runs with the workers paused.

#include <cstdint>
#include <string>

#include "devices/archive.h"
#include "devices/device.h"

namespace pvex {

class KeyNameSource;
class LogFile;
class MessageBoxes;

inline constexpr uint32_t kObsoleteSchema = 256;

inline constexpr const char* kIncompatibleFileLine =
    "Old or incompatible FSC file. Cannot load this configuration file!\n";
inline constexpr const char* kObsoleteDataText = "Obsolete data found in FSC file.\nResave your configuration file!";

// What reading needs beyond the archive; every pointer may be null (nothing is logged, shown or
// looked up then).
struct SerializeServices {
  LogFile* log = nullptr;             // ReadSchema's refusal line
  MessageBoxes* boxes = nullptr;      // the box after each obsolete record
  KeyNameSource* keyNames = nullptr;  // event names of obsolete records
  std::string boxCaption = "pvex";    // the application's name, the caption of its boxes
};

// Reads a record's schema number: 256 and 512 are accepted; any other value appends the
// refusal line to the log and throws ArchiveError (generic).
uint32_t ReadSchema(CArchive& archive, LogFile* log);

// Storing writes the device in the current layout; a device whose counts exceed the limits
// throws ArchiveError before anything is written. Loading reads a record of either layout
// into a newly constructed device (after an obsolete one it shows the obsolete-data box); any
// other schema, counts above the limits and every damage throw ArchiveError (FileError for a
// failing file), leaving the device partly read.
void Serialize(CDevice& device, CArchive& archive, const SerializeServices& services);

// One device record through an archive object of its own, positioned after the record on
// success. Used by the file commands, the tools and the fuzz target.
void ReadDeviceRecord(ArchiveFile& file, CDevice& device, const SerializeServices& services);
void WriteDeviceRecord(ArchiveFile& file, CDevice& device);

// The serialise operation of each settings record: a presence word and, when set, the fields.
void Serialize(CArchive& archive, ItemNotes& record);
void Serialize(CArchive& archive, InputConditions& record);
void Serialize(CArchive& archive, FsKeysSettings& record);
void Serialize(CArchive& archive, SendKeysSettings& record);
void Serialize(CArchive& archive, OffsetSettings& record);
void Serialize(CArchive& archive, OutputConditions& record);
void Serialize(CArchive& archive, TokenOutputSettings& record);
void Serialize(CArchive& archive, OffsetOutputSettings& record);
void Serialize(CArchive& archive, DisplaySettings& record);

// Throws ArchiveError (generic) when a count of the identity is above the device's limits.
void CheckItemCounts(const DeviceIdentity& identity);

}  // namespace pvex
