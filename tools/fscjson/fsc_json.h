#pragma once

// The readable form of a configuration file: JSON that lists every device record with the
// fields of devices/device_serialize_fields.h under their names, in file order.
//
//   {
//     "format": "pvex configuration",
//     "version": 1,
//     "devices": [
//       {
//         "settingsEnabled": 1,
//         "deviceName": "Overhead panel",
//         ...                              the header's fields
//         "inputs": [
//           {
//             "index": 5,
//             "hardwareEnabled": 1,
//             "itemDisabled": 0,
//             "fsKeys": {
//               "pressEventId": "0x10220 (GEAR_DOWN)",
//               ...
//         "directOutputs": [], "muxOutputs": [], "ports": []
//
// An item at its defaults (enabled, not disabled, no record set) is left out; so is a record
// that is not set, and the trailing default entries of a macro or the display values. Event
// and token ids, offsets, addresses, masks, flags and key codes are "0x..." texts; a catalogue
// name in parentheses after an id is for reading only (the id decides). Any integer may also be
// given as a JSON number. Non-finite doubles are "0x" and their 16 hex digits of bits. Texts are
// the file's 8-bit characters in code page 1252 (each of the 256 bytes has a character of its
// own, so every byte comes back as it was).
//
// For the files this module writes, from-json(to-json(file)) gives the file back byte for byte.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "devices/archive.h"

namespace pvex::fscjson {

inline constexpr const char* kFormatName = "pvex configuration";
inline constexpr int kFormatVersion = 1;

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads every device record of the file. notes gets a line for each record of the obsolete
// layout. Throws ToolError for a damaged file, naming the record and its byte offset.
std::string FscToJson(ArchiveFile& file, std::vector<std::string>* notes);

// Writes the device records that the JSON describes. Throws ToolError, with the line and
// column, for JSON that is not well-formed or does not describe devices.
void JsonToFsc(std::string_view json, ArchiveFile& out);

// The texts of the file (code page 1252) as UTF-8 and back; back throws ToolError for a
// character that has no code in that page.
std::string TextToUtf8(std::string_view text);
std::string Utf8ToText(std::string_view utf8);

}  // namespace pvex::fscjson
