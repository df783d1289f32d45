#pragma once

// The card file of the virtual driver: which cards it presents, with their identity, ports and
// availability. Format (one setting per line, '#' starts a comment):
//
//   card Overhead panel          # starts a card; the rest of the line is its device name
//   model QX-48                  # model name (default "Virtual card")
//   serial A01                   # three characters (default "N/A")
//   type 0x0001                  # type code (default 0)
//   model-code 0x0800            # model code (default 0)
//   inputs 48                    # input lines, at most 512
//   direct-outputs 30            # at most 512
//   mux-outputs 112              # at most 2000
//   ports 4                      # at most 24
//   port 0 input                 # a present port: input, or output direct / output multiplexed
//   port 2 output direct
//   port 3 output multiplexed
//   unavailable input 40-47      # items reported as not available (input, direct or mux; n or n-m)
//
// Ports without a "port" line are not present. Every item below its count is available unless
// listed as unavailable.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_records.h"

namespace pvex::standins {

struct CardPort {
  bool present = false;
  bool isInput = true;
  uint8_t mode = 0;  // 0 direct, 1 multiplexed (output ports)
};

struct CardDescription {
  std::string deviceName;
  std::string modelName = "Virtual card";
  std::string serialNumber = "N/A";
  uint16_t typeCode = 0;
  uint16_t modelCode = 0;
  uint16_t inputCount = 0;
  uint16_t directOutputCount = 0;
  uint16_t muxOutputCount = 0;
  uint16_t portCount = 0;
  CardPort ports[kMaxPorts];
  std::vector<uint8_t> inputUnavailable = std::vector<uint8_t>(kMaxInputs, 0);
  std::vector<uint8_t> directUnavailable = std::vector<uint8_t>(kMaxDirectOutputs, 0);
  std::vector<uint8_t> muxUnavailable = std::vector<uint8_t>(kMaxMuxOutputs, 0);
};

struct CardFile {
  std::vector<CardDescription> cards;
  std::vector<std::string> errors;  // "line 3: ..."; the lines in error are skipped
};

CardFile ParseCardFile(const std::string& text);

// The identity record the driver reports for the card (all fields not described are zero).
void FillIdentity(const CardDescription& card, uint32_t driverHandle, DeviceIdentity* identity);

// The status record: availability, presence, direction and mode of every port.
void FillStatus(const CardDescription& card, DeviceStatus* status);

}  // namespace pvex::standins
