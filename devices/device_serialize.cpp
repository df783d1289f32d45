#include "devices/device_serialize.h"

#include <cstring>

#include "devices/device_serialize_fields.h"
#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "simdata/catalogue.h"
#include "simdata/key_name_library.h"

namespace pvex {

namespace {

// The binary form of the field lists.
class ArchiveReader {
 public:
  explicit ArchiveReader(CArchive& archive) : a_(archive) {}

  void U8(const char*, uint8_t& v, Shown = Shown::kDecimal) { v = a_.ReadU8(); }
  void U16(const char*, uint16_t& v, Shown = Shown::kDecimal) { v = a_.ReadU16(); }
  void U32(const char*, uint32_t& v, Shown = Shown::kDecimal) { v = a_.ReadU32(); }
  void I32(const char*, int32_t& v) { v = static_cast<int32_t>(a_.ReadU32()); }
  void F64(const char*, double& v) { v = a_.ReadF64(); }
  void Text(const char*, std::string& v) { a_.ReadText(v); }
  void FixedText(const char*, char* field, size_t capacity) { a_.ReadTextInto(field, capacity); }
  void Chars(const char*, char* chars, size_t count) {
    for (size_t i = 0; i < count; ++i) chars[i] = static_cast<char>(a_.ReadU8());
  }
  template <class T, size_t N>
  void List(const char*, T (&items)[N]) {
    for (T& item : items) Fields(*this, item);
  }
  // A record is read into a newly constructed device: resetting it also resets its runtime
  // members, which hold their initial values there anyway.
  template <class R>
  void Record(const char*, R& record) {
    record.Reset();
    if (a_.ReadU32() != 0) Fields(*this, record);
  }

 private:
  CArchive& a_;
};

class ArchiveWriter {
 public:
  explicit ArchiveWriter(CArchive& archive) : a_(archive) {}

  void U8(const char*, uint8_t& v, Shown = Shown::kDecimal) { a_.WriteU8(v); }
  void U16(const char*, uint16_t& v, Shown = Shown::kDecimal) { a_.WriteU16(v); }
  void U32(const char*, uint32_t& v, Shown = Shown::kDecimal) { a_.WriteU32(v); }
  void I32(const char*, int32_t& v) { a_.WriteU32(static_cast<uint32_t>(v)); }
  void F64(const char*, double& v) { a_.WriteF64(v); }
  void Text(const char*, std::string& v) { a_.WriteText(v); }
  // As a reader keeps it: up to the first zero, at most capacity - 1 characters.
  void FixedText(const char*, char* field, size_t capacity) {
    a_.WriteText(std::string_view(field, strnlen(field, capacity - 1)));
  }
  void Chars(const char*, char* chars, size_t count) {
    for (size_t i = 0; i < count; ++i) a_.WriteU8(static_cast<uint8_t>(chars[i]));
  }
  template <class T, size_t N>
  void List(const char*, T (&items)[N]) {
    for (T& item : items) Fields(*this, item);
  }
  template <class R>
  void Record(const char*, R& record) {
    if (!record.IsSet()) {
      a_.WriteU32(0);
      return;
    }
    a_.WriteU32(1);
    Fields(*this, record);
  }

 private:
  CArchive& a_;
};

template <class R>
void SerializeRecord(CArchive& archive, R& record) {
  if (archive.IsStoring()) {
    ArchiveWriter writer(archive);
    writer.Record("", record);
  } else {
    ArchiveReader reader(archive);
    reader.Record("", record);
  }
}

void StoreDevice(CDevice& d, CArchive& archive) {
  CheckItemCounts(d.identity);
  ArchiveWriter io(archive);
  archive.WriteU32(CDevice::kSchema);
  DeviceHeader(io, d);
  for (size_t i = 0; i < d.identity.inputCount; ++i) InputEntry(io, d, i);
  for (size_t i = 0; i < d.identity.directOutputCount; ++i) DirectOutputEntry(io, d, i);
  for (size_t i = 0; i < d.identity.muxOutputCount; ++i) MuxOutputEntry(io, d, i);
  for (size_t p = 0; p < d.identity.portCount; ++p) PortEntry(io, d, p);
}

void LoadCurrentDevice(CDevice& d, CArchive& archive) {
  ArchiveReader io(archive);
  DeviceHeader(io, d);
  d.identity.serialNumber[3] = '\0';
  // A record with more items than a device holds cannot be represented: refused before its
  // entries are read.
  CheckItemCounts(d.identity);
  for (size_t i = 0; i < d.identity.inputCount; ++i) InputEntry(io, d, i);
  for (size_t i = 0; i < d.identity.directOutputCount; ++i) DirectOutputEntry(io, d, i);
  for (size_t i = 0; i < d.identity.muxOutputCount; ++i) MuxOutputEntry(io, d, i);
  for (size_t p = 0; p < d.identity.portCount; ++p) PortEntry(io, d, p);
}

// The obsolete layout, schema 256 (read only): a card's identity and the FS Keys settings of
// its inputs.
//   u32 256, u32 settingsEnabled, u8 infoByte2, text deviceName, u32 deviceNameInfo,
//   text modelName, u32 modelNameInfo, u16 infoWord7 (overwritten below), text auxiliaryText,
//   u32 auxiliaryInfo, u16 inputCount, u16 infoWord1, u16 m, u16 unused, u16 unused,
//   u16 infoWord2, u16 directOutputCount, u16 infoWord7, u16 infoWord8, u16 modelCode,
//   3 x u8 serialNumber, u32 infoLong1, u16 typeCode, u16 infoWord9,
//   inputCount x (u32 hardwareEnabled of input i, obsolete FS Keys of input i),
//   m x (obsolete FS Keys of input j = 0, 1, ...: replaces what the first run set).
// Obsolete FS Keys: u32 pressEventId, u32 releaseEventId, text unused, u32 pressParameter,
//   text unused, u32 releaseParameter, text pressFile, text releaseFile, u32 repeatEnabled,
//   u32 repeatRate, text notes.
// The names of the two events are looked up through the key-name gauge right after each id is
// read; an id without a name becomes 0. An input with an event gets executeTabs 0x08. Everything
// else keeps its initial value: no ports, no multiplexed outputs, outputs without settings.

uint32_t ReadObsoleteEventId(CArchive& archive, KeyNameSource* keyNames, std::string& name) {
  uint32_t id = archive.ReadU32();
  name = keyNames != nullptr ? keyNames->GetKeyName(id, kEventCatalogue, kEventCatalogueSize) : std::string();
  if (name.empty()) id = 0;
  return id;
}

void ReadObsoleteFsKeys(CArchive& archive, CDevice& d, size_t input, KeyNameSource* keyNames) {
  FsKeysSettings& keys = d.inputFsKeys[input];
  keys.pressEventId = ReadObsoleteEventId(archive, keyNames, keys.pressEventName);
  keys.releaseEventId = ReadObsoleteEventId(archive, keyNames, keys.releaseEventName);
  archive.SkipText();
  keys.pressParameter = static_cast<int32_t>(archive.ReadU32());
  archive.SkipText();
  keys.releaseParameter = static_cast<int32_t>(archive.ReadU32());
  archive.ReadText(keys.pressFile);
  archive.ReadText(keys.releaseFile);
  keys.repeatEnabled = archive.ReadU32();
  keys.repeatRate = archive.ReadU32();
  archive.ReadText(keys.notes);
  if (keys.pressEventId != 0 || keys.releaseEventId != 0) d.inputConditions[input].executeTabs = kInputTabFsKeys;
}

void LoadObsoleteDevice(CDevice& d, CArchive& archive, KeyNameSource* keyNames) {
  DeviceIdentity& id = d.identity;
  d.settingsEnabled = archive.ReadU32();
  id.infoByte2 = archive.ReadU8();
  archive.ReadTextInto(id.deviceName, sizeof id.deviceName);
  id.deviceNameInfo = archive.ReadU32();
  archive.ReadTextInto(id.modelName, sizeof id.modelName);
  id.modelNameInfo = archive.ReadU32();
  id.infoWord7 = archive.ReadU16();
  archive.ReadTextInto(id.auxiliaryText, sizeof id.auxiliaryText);
  id.auxiliaryInfo = archive.ReadU32();
  id.inputCount = archive.ReadU16();
  id.infoWord1 = archive.ReadU16();
  const uint16_t secondRun = archive.ReadU16();
  (void)archive.ReadU16();
  (void)archive.ReadU16();
  id.infoWord2 = archive.ReadU16();
  id.directOutputCount = archive.ReadU16();
  id.infoWord7 = archive.ReadU16();
  id.infoWord8 = archive.ReadU16();
  id.modelCode = archive.ReadU16();
  for (size_t i = 0; i < 3; ++i) id.serialNumber[i] = static_cast<char>(archive.ReadU8());
  id.serialNumber[3] = '\0';
  id.infoLong1 = archive.ReadU32();
  id.typeCode = archive.ReadU16();
  id.infoWord9 = archive.ReadU16();

  CheckItemCounts(id);
  if (secondRun > kMaxInputs) {
    throw ArchiveError(ArchiveCause::kGeneric, "An obsolete device record holds settings for " +
                                                   std::to_string(secondRun) + " inputs; a device holds at most 512.");
  }
  for (size_t i = 0; i < id.inputCount; ++i) {
    d.inputHardwareEnabled[i] = archive.ReadU32();
    ReadObsoleteFsKeys(archive, d, i, keyNames);
  }
  for (size_t j = 0; j < secondRun; ++j) ReadObsoleteFsKeys(archive, d, j, keyNames);
}

}  // namespace

void CheckItemCounts(const DeviceIdentity& identity) {
  if (identity.inputCount <= kMaxInputs && identity.directOutputCount <= kMaxDirectOutputs &&
      identity.muxOutputCount <= kMaxMuxOutputs && identity.portCount <= kMaxPorts) {
    return;
  }
  throw ArchiveError(ArchiveCause::kGeneric, "A device record holds " + std::to_string(identity.inputCount) +
                                                 " inputs, " + std::to_string(identity.directOutputCount) +
                                                 " direct outputs, " + std::to_string(identity.muxOutputCount) +
                                                 " multiplexed outputs and " + std::to_string(identity.portCount) +
                                                 " ports; a device holds at most 512, 512, 2000 and 24.");
}

uint32_t ReadSchema(CArchive& archive, LogFile* log) {
  const uint32_t schema = archive.ReadU32();
  if (schema == CDevice::kSchema || schema == kObsoleteSchema) return schema;
  if (log != nullptr) log->Append(kIncompatibleFileLine);
  throw ArchiveError(ArchiveCause::kGeneric, "The file holds a device record of schema " + std::to_string(schema) +
                                                 ", which this version cannot read.");
}

void Serialize(CDevice& device, CArchive& archive, const SerializeServices& services) {
  if (archive.IsStoring()) {
    StoreDevice(device, archive);
    return;
  }
  const uint32_t schema = archive.ReadU32();
  if (schema == CDevice::kSchema) {
    LoadCurrentDevice(device, archive);
  } else if (schema == kObsoleteSchema) {
    LoadObsoleteDevice(device, archive, services.keyNames);
    if (services.boxes != nullptr) {
      services.boxes->Show(kObsoleteDataText, services.boxCaption, kBoxOk | kBoxIconExclamation);
    }
  } else {
    throw ArchiveError(ArchiveCause::kGeneric,
                       "A device record has the unknown schema " + std::to_string(schema) + ".");
  }
}

void ReadDeviceRecord(ArchiveFile& file, CDevice& device, const SerializeServices& services) {
  CArchive archive(file, CArchive::kLoad);
  Serialize(device, archive, services);
  archive.Close();
}

void WriteDeviceRecord(ArchiveFile& file, CDevice& device) {
  CArchive archive(file, CArchive::kStore);
  Serialize(device, archive, SerializeServices());
  archive.Close();
}

void Serialize(CArchive& archive, ItemNotes& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, InputConditions& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, FsKeysSettings& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, SendKeysSettings& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, OffsetSettings& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, OutputConditions& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, TokenOutputSettings& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, OffsetOutputSettings& record) { SerializeRecord(archive, record); }
void Serialize(CArchive& archive, DisplaySettings& record) { SerializeRecord(archive, record); }

}  // namespace pvex
