/*
 * FakeCardDriver stands in for the card driver. A test fills cards, preset results and the *Bound
 * flags. The code under test calls the CardDriver methods, and the test then reads the counters
 * and recorded writes. Every method and setter takes mutex_ first. A false *Bound flag makes that
 * method return nullopt, as a procedure the library lacks. ReadInputData, SetInput and
 * SetReadResult use a card's driverHandle as an index.
 */
#pragma once

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/card_driver.h"

namespace pvex::testing {

// A card driver with cards made by the test. Each procedure can be made missing; results can be
// preset; every call is recorded. Thread-safe (the workers call it).
class FakeCardDriver final : public CardDriver {
 public:
  // One card as detection reports it, with the status RetrieveStatus hands back for it.
  struct Card {
    DeviceIdentity identity{};
    DeviceStatus status{};
  };

  // One recorded write: words stay empty for display writes, while text stays empty and level 0
  // for word writes.
  struct Write {
    uint32_t driverHandle;
    int port;
    std::vector<uint32_t> words;  // direct and multiplexed writes
    std::string text;             // display writes
    uint8_t level = 0;
  };

  // A card with the given names and codes, every line available, `ports` ports of `mode`.
  static Card MakeCard(const std::string& deviceName, const std::string& modelName, const std::string& serial,
                       uint16_t typeCode, uint16_t modelCode) {
    // Copying at most size - 1 bytes into the zero-initialised arrays keeps a long name cut but
    // terminated. driverHandle stays 0 until the test sets it.
    Card card;
    std::strncpy(card.identity.deviceName, deviceName.c_str(), sizeof card.identity.deviceName - 1);
    std::strncpy(card.identity.modelName, modelName.c_str(), sizeof card.identity.modelName - 1);
    std::strncpy(card.identity.serialNumber, serial.c_str(), sizeof card.identity.serialNumber - 1);
    card.identity.typeCode = typeCode;
    card.identity.modelCode = modelCode;
    return card;
  }

  std::optional<int> DetectHID(int* count, DeviceIdentity* identities) override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++detectCalls;
    // When unbound, neither count nor identities is touched.
    if (!detectBound) return std::nullopt;
    *count = static_cast<int>(cards.size());
    // Copies at most kMaxDevices identities even when more cards exist, while count is still
    // cards.size().
    for (size_t i = 0; i < cards.size() && i < kMaxDevices; ++i) identities[i] = cards[i].identity;
    // Replaces the reported count after copying, so a test can report more or fewer cards than
    // were filled in.
    if (countOverride) *count = *countOverride;
    return detectResult;
  }

  std::optional<int> RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!statusBound) return std::nullopt;
    // Matches on the whole name array plus handle. With no match, status is left as it was and 1
    // is still returned. With several matches, the last one wins.
    for (const Card& card : cards) {
      if (std::memcmp(card.identity.deviceName, identity->deviceName, sizeof identity->deviceName) == 0 &&
          card.identity.driverHandle == identity->driverHandle) {
        *status = card.status;
      }
    }
    return 1;
  }

  std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states) override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++readCalls;
    if (!readBound) return std::nullopt;
    // Handles serve as indexes, so cards are expected to use 0, 1, and so on. A preset result
    // other than new data returns without touching states. A card with no states set returns new
    // data, states untouched.
    const size_t index = identity->driverHandle;
    if (index < readResults.size() && readResults[index] != kReadInputNewData) return readResults[index];
    if (index < inputStates.size()) std::memcpy(states, inputStates[index].data(), kMaxInputs);
    return kReadInputNewData;
  }

  std::optional<int> WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words) override {
    return RecordWrite(directWrites, identity, port, words, kDirectOutputsPerPort);
  }
  std::optional<int> WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words) override {
    return RecordWrite(muxWrites, identity, port, words, kMuxOutputsPerPort);
  }
  std::optional<int> WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text, uint8_t level) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!writeBound) return std::nullopt;
    displayWrites.push_back({identity->driverHandle, port, {}, text, level});
    return writeResult;
  }

  std::optional<int> CloseDevices(int count, DeviceIdentity* /*identities*/) override {
    std::lock_guard<std::mutex> guard(mutex_);
    // Recorded before the bound check, so calls to a missing CloseDevices still appear.
    closeCounts.push_back(count);
    if (!closeBound) return std::nullopt;
    return closeResult;
  }

  // Sets the input states the next reads deliver for the card with driverHandle `card`.
  void SetInput(size_t card, size_t line, uint8_t state) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Growing gives the new cards all-zero lines. line must be below kMaxInputs.
    if (inputStates.size() <= card) inputStates.resize(card + 1, std::vector<uint8_t>(kMaxInputs, 0));
    inputStates[card][line] = state;
  }
  void SetReadResult(size_t card, int result) {
    std::lock_guard<std::mutex> guard(mutex_);
    // New entries default to new data, so cards without a preset keep reading normally.
    if (readResults.size() <= card) readResults.resize(card + 1, kReadInputNewData);
    readResults[card] = result;
  }

  std::vector<Card> cards;
  std::optional<int> countOverride;
  int detectResult = 1;
  int writeResult = 0;
  int closeResult = 1;
  bool detectBound = true;
  bool statusBound = true;
  bool readBound = true;
  bool writeBound = true;
  bool closeBound = true;

  int detectCalls = 0;
  int readCalls = 0;
  std::vector<int> closeCounts;
  std::vector<Write> directWrites;
  std::vector<Write> muxWrites;
  std::vector<Write> displayWrites;

 private:
  std::optional<int> RecordWrite(std::vector<Write>& writes, DeviceIdentity* identity, int port,
                                 const uint32_t* words, size_t count) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!writeBound) return std::nullopt;
    // Copies exactly count words from the caller's buffer, so it must hold that many.
    writes.push_back({identity->driverHandle, port, std::vector<uint32_t>(words, words + count), {}, 0});
    return writeResult;
  }

  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> inputStates;
  std::vector<int> readResults;
};

}  // namespace pvex::testing
