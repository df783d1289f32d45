/*
 * Turns card-file text into card descriptions plus line-numbered error messages, then copies one
 * description into the driver's identity and status records. ParseCardFile walks the text line by
 * line: a "card" line opens a new description, and every other setting edits the most recent one,
 * so settings before the first card are errors. A "port" line is checked against the card's
 * "ports" count, so that count must come first. Bad lines are reported and skipped, and parsing
 * goes on. FillIdentity and FillStatus zero their target first, so any field they don't set reads
 * as zero.
 */
#include "standins/qxusb/card_file.h"

#include <cstring>
#include <optional>

#include "standins/common/text_parse.h"

namespace pvex::standins {
namespace {

// "n" or "n-m" within [0, limit).
bool ParseRange(const std::string& word, size_t limit, size_t* first, size_t* last) {
  // Searching from index 1 keeps a leading '-' with the first number, so "-3" parses as -3 and the
  // *low < 0 test refuses it.
  const size_t dash = word.find('-', 1);
  const std::optional<int64_t> low = ParseInteger(word.substr(0, dash));
  // A single number gives first == last; with limit 512, "40-47" yields 40 and 47, while "5-2" and
  // "600" fail.
  const std::optional<int64_t> high = dash == std::string::npos ? low : ParseInteger(word.substr(dash + 1));
  if (!low || !high || *low < 0 || *high < *low || static_cast<uint64_t>(*high) >= limit) return false;
  *first = static_cast<size_t>(*low);
  *last = static_cast<size_t>(*high);
  return true;
}

// Zero-fills the whole field and copies at most size - 1 bytes, so the result is always
// terminated; a 10-character name in an 8-byte field keeps its first 7 characters.
void CopyText(char* target, size_t size, const std::string& text) {
  std::memset(target, 0, size);
  std::memcpy(target, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

}  // namespace

CardFile ParseCardFile(const std::string& text) {
  CardFile file;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string line = StripComment(lines[index]);
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    // Line numbers are 1-based and count blank and comment lines too, so messages point at the
    // line as it stands in the file.
    const std::string where = "line " + std::to_string(index + 1) + ": ";
    const std::string& key = words[0];
    auto fail = [&](const std::string& message) { file.errors.push_back(where + message); };

    if (key == "card") {
      // The check runs before emplace_back, so the list never grows past kMaxDevices.
      if (file.cards.size() == kMaxDevices) {
        fail("more than 128 cards");
        continue;
      }
      file.cards.emplace_back();
      // The device name is everything after the keyword and may be empty.
      file.cards.back().deviceName = TextAfterWords(line, 1);
      continue;
    }
    if (file.cards.empty()) {
      fail("\"" + key + "\" before the first \"card\"");
      continue;
    }
    CardDescription& card = file.cards.back();

    // Both take the rest of the line. Only the serial is checked: it must be exactly three
    // characters, so "serial A1" leaves the default.
    if (key == "model" || key == "serial") {
      const std::string value = TextAfterWords(line, 1);
      if (key == "model") {
        card.modelName = value;
      } else if (value.size() != 3) {
        fail("a serial number has three characters");
      } else {
        card.serialNumber = value;
      }
      continue;
    }

    // Table of the numeric settings: the key, the field it writes and the highest value allowed.
    struct Count {
      const char* key;
      uint16_t* field;
      int64_t limit;
    };
    const Count counts[] = {{"type", &card.typeCode, 0xFFFF},
                            {"model-code", &card.modelCode, 0xFFFF},
                            {"inputs", &card.inputCount, static_cast<int64_t>(kMaxInputs)},
                            {"direct-outputs", &card.directOutputCount, static_cast<int64_t>(kMaxDirectOutputs)},
                            {"mux-outputs", &card.muxOutputCount, static_cast<int64_t>(kMaxMuxOutputs)},
                            {"ports", &card.portCount, static_cast<int64_t>(kMaxPorts)}};
    bool handled = false;
    for (const Count& count : counts) {
      if (key != count.key) continue;
      handled = true;
      // Exactly one number must follow, so "inputs 48 extra" or a bare "inputs" fails the same way
      // as an out-of-range value.
      const std::optional<int64_t> value = words.size() == 2 ? ParseInteger(words[1]) : std::nullopt;
      if (!value || *value < 0 || *value > count.limit) {
        fail("\"" + key + "\" takes one number from 0 to " + std::to_string(count.limit));
      } else {
        *count.field = static_cast<uint16_t>(*value);
      }
    }
    if (handled) continue;

    // The number is checked against portCount as it is now, so a "port" line before the "ports"
    // line always fails, because portCount starts at 0.
    if (key == "port") {
      const std::optional<int64_t> number = words.size() >= 3 ? ParseInteger(words[1]) : std::nullopt;
      if (!number || *number < 0 || *number >= card.portCount) {
        fail("\"port\" needs a port number below the card's \"ports\" count");
        continue;
      }
      CardPort port;
      port.present = true;
      if (words.size() == 3 && words[2] == "input") {
        port.isInput = true;
      } else if (words.size() == 4 && words[2] == "output" && (words[3] == "direct" || words[3] == "multiplexed")) {
        port.isInput = false;
        // Input ports keep the default mode 0.
        port.mode = words[3] == "multiplexed" ? 1 : 0;
      } else {
        fail("a port is \"input\", \"output direct\" or \"output multiplexed\"");
        continue;
      }
      // A later line for the same port replaces the earlier one whole.
      card.ports[*number] = port;
      continue;
    }

    if (key == "unavailable") {
      std::vector<uint8_t>* list = nullptr;
      if (words.size() == 3 && words[1] == "input") list = &card.inputUnavailable;
      if (words.size() == 3 && words[1] == "direct") list = &card.directUnavailable;
      if (words.size() == 3 && words[1] == "mux") list = &card.muxUnavailable;
      size_t first = 0;
      size_t last = 0;
      // A wrong word count leaves list null and short-circuits before words[2] is read. Ranges are
      // checked against the full list size, not the card's count; FillStatus reads only items
      // below the count, so marks above it have no effect.
      if (list == nullptr || !ParseRange(words[2], list->size(), &first, &last)) {
        fail("\"unavailable\" takes input, direct or mux and an item n or a range n-m");
        continue;
      }
      // Marks are only ever set, so repeated or overlapping ranges are harmless.
      for (size_t item = first; item <= last; ++item) (*list)[item] = 1;
      continue;
    }

    fail("unknown setting \"" + key + "\"");
  }
  return file;
}

// The record is zeroed first, so every field not copied here stays zero. The caller's handle is
// stored unchanged.
void FillIdentity(const CardDescription& card, uint32_t driverHandle, DeviceIdentity* identity) {
  std::memset(identity, 0, sizeof *identity);
  identity->driverHandle = driverHandle;
  identity->inputCount = card.inputCount;
  identity->directOutputCount = card.directOutputCount;
  identity->portCount = card.portCount;
  identity->muxOutputCount = card.muxOutputCount;
  identity->typeCode = card.typeCode;
  identity->modelCode = card.modelCode;
  CopyText(identity->modelName, sizeof identity->modelName, card.modelName);
  CopyText(identity->deviceName, sizeof identity->deviceName, card.deviceName);
  CopyText(identity->serialNumber, sizeof identity->serialNumber, card.serialNumber);
  identity->infoLong1 = 3;
}

void FillStatus(const CardDescription& card, DeviceStatus* status) {
  std::memset(status, 0, sizeof *status);
  for (size_t i = 0; i < card.inputCount; ++i) status->inputAvailable[i] = card.inputUnavailable[i] ? 0 : 1;
  for (size_t i = 0; i < card.directOutputCount; ++i) {
    status->directOutputAvailable[i] = card.directUnavailable[i] ? 0 : 1;
  }
  for (size_t i = 0; i < card.muxOutputCount; ++i) status->muxOutputAvailable[i] = card.muxUnavailable[i] ? 0 : 1;
  // Every port slot up to kMaxPorts is written, not only those below portCount; a port that is not
  // present reports 0 for direction and mode.
  for (size_t p = 0; p < kMaxPorts; ++p) {
    status->portPresent[p] = card.ports[p].present ? 1 : 0;
    status->portIsInput[p] = card.ports[p].present && card.ports[p].isInput ? 1 : 0;
    status->portMode[p] = card.ports[p].present ? card.ports[p].mode : 0;
  }
}

}  // namespace pvex::standins
