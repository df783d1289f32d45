/*
 * Pins the driver's two records to an exact byte image and sets the item limits that the rest of
 * the code sizes arrays and checks counts against. Packing at 1 removes every padding byte the
 * compiler would add, so padding1 and padding2 are the only gaps. The static_asserts on each size
 * and offset turn any drift from the trailing offset comments into a compile error. The limits
 * serve twice: as array lengths in DeviceStatus and as the maxima CheckItemCounts enforces on the
 * identity's counts.
 */
#pragma once

// The two records exchanged with the card driver, byte for byte (little-endian, packed).
// DetectHID fills an array of identities; every other driver call receives a device's identity;
// RetrieveStatus fills a status.

#include <cstddef>
#include <cstdint>

namespace pvex {

constexpr size_t kMaxDevices = 128;
// These four bound the identity's counts: CheckItemCounts throws for a count above any of them,
// and DisabledFlag and HardwareEnabled use the first three as index bounds.
constexpr size_t kMaxInputs = 512;
constexpr size_t kMaxDirectOutputs = 512;
constexpr size_t kMaxMuxOutputs = 2000;
constexpr size_t kMaxPorts = 24;
constexpr size_t kDisplayValuesPerPort = 7;
constexpr size_t kDirectOutputsPerPort = 15;
constexpr size_t kMuxOutputsPerPort = 56;
// Capacity of each identity text including its terminator; the writer emits at most 255 characters
// of it, stopping at the first zero.
constexpr size_t kIdentityTextSize = 256;

#pragma pack(push, 1)

// Each u16 from offset 4 through 36 sits at an even offset, so that run needs no filler; infoByte1
// at 38 is what pushes modelName to the odd offset 39.
struct DeviceIdentity {
  uint32_t driverHandle;                  // 0
  // CheckItemCounts compares the four counts with kMaxInputs, kMaxDirectOutputs, kMaxMuxOutputs
  // and kMaxPorts; muxOutputCount sits apart from the others, at 22.
  uint16_t inputCount;                    // 4, at most 512
  uint16_t directOutputCount;             // 6, at most 512
  uint16_t portCount;                     // 8, at most 24
  uint16_t infoWord1;                     // 10
  uint16_t infoWord2;                     // 12
  uint16_t infoWord3;                     // 14
  uint16_t unusedWord;                    // 16, neither copied nor stored
  uint16_t infoWord4;                     // 18
  uint16_t infoWord5;                     // 20
  uint16_t muxOutputCount;                // 22, at most 2000
  uint16_t infoWord6;                     // 24
  uint16_t infoWord7;                     // 26
  uint16_t infoWord8;                     // 28
  // TransferTargets accepts a target only when typeCode and modelCode both equal the source's.
  uint16_t typeCode;                      // 30
  uint16_t modelCode;                     // 32
  uint16_t infoWord9;                     // 34
  uint16_t infoWord10;                    // 36
  uint8_t infoByte1;                      // 38
  char modelName[kIdentityTextSize];      // 39
  // Fills byte 295 so modelNameInfo lands on 296: 39 + 256 = 295.
  uint8_t padding1;                       // 295
  uint32_t modelNameInfo;                 // 296
  // deviceName spans 300 to 555 and auxiliaryText 560 to 815, each followed directly by its u32.
  char deviceName[kIdentityTextSize];     // 300
  uint32_t deviceNameInfo;                // 556
  char auxiliaryText[kIdentityTextSize];  // 560
  uint32_t auxiliaryInfo;                 // 816
  // The loaders read three characters and then force index 3 to zero, so the text stays terminated
  // whatever the file holds.
  char serialNumber[4];                   // 820, three characters and a zero; "N/A" is none
  uint32_t infoLong1;                     // 824
  uint8_t infoByte2;                      // 828
  // Fills 829 so infoWord11 starts at the even offset 830; the record ends at 838 + 2 = 840.
  uint8_t padding2;                       // 829
  uint16_t infoWord11;                    // 830
  uint32_t infoLong2;                     // 832
  uint16_t infoWord12;                    // 836
  uint16_t infoWord13;                    // 838
};

// Item arrays are indexed by item number and the four port arrays by port number. ItemPortIsUsable
// reads portPresent, portIsInput and portMode for the port PortOfItem returns, plus inputAvailable
// for inputs.
struct DeviceStatus {
  uint8_t inputAvailable[kMaxInputs];                // 0
  uint8_t directOutputAvailable[kMaxDirectOutputs];  // 512
  // Each port array is 24 bytes, so the four occupy 1024 through 1119 and the three u32 fields
  // begin at 1120.
  uint8_t portPresent[kMaxPorts];                    // 1024
  uint8_t portIsInput[kMaxPorts];                    // 1048, 1 input port, 0 output port
  uint8_t portMode[kMaxPorts];                       // 1072, 0 direct, 1 multiplexed
  uint8_t portReserved[kMaxPorts];                   // 1096
  uint32_t statusLong1;                              // 1120
  uint32_t statusLong2;                              // 1124
  uint32_t statusLong3;                              // 1128
  uint8_t statusBlock1[200];                         // 1132
  uint8_t unusedBlock[24];                           // 1332, not copied
  uint8_t statusBlock2[512];                         // 1356
  uint8_t statusBlock3[200];                         // 1868
  // Starts at 1868 + 200 = 2068 and ends at 4067, just before statusBlock4; indexed by
  // multiplexed-output number.
  uint8_t muxOutputAvailable[kMaxMuxOutputs];        // 2068
  uint8_t statusBlock4[100];                         // 4068
};

#pragma pack(pop)

// Together with the per-field offset checks, these fail the build if the packing or any field size
// changes.
static_assert(sizeof(DeviceIdentity) == 840, "identity record size");
static_assert(offsetof(DeviceIdentity, driverHandle) == 0);
static_assert(offsetof(DeviceIdentity, inputCount) == 4);
static_assert(offsetof(DeviceIdentity, directOutputCount) == 6);
static_assert(offsetof(DeviceIdentity, portCount) == 8);
static_assert(offsetof(DeviceIdentity, infoWord1) == 10);
static_assert(offsetof(DeviceIdentity, infoWord2) == 12);
static_assert(offsetof(DeviceIdentity, infoWord3) == 14);
static_assert(offsetof(DeviceIdentity, unusedWord) == 16);
static_assert(offsetof(DeviceIdentity, infoWord4) == 18);
static_assert(offsetof(DeviceIdentity, infoWord5) == 20);
static_assert(offsetof(DeviceIdentity, muxOutputCount) == 22);
static_assert(offsetof(DeviceIdentity, infoWord6) == 24);
static_assert(offsetof(DeviceIdentity, infoWord7) == 26);
static_assert(offsetof(DeviceIdentity, infoWord8) == 28);
static_assert(offsetof(DeviceIdentity, typeCode) == 30);
static_assert(offsetof(DeviceIdentity, modelCode) == 32);
static_assert(offsetof(DeviceIdentity, infoWord9) == 34);
static_assert(offsetof(DeviceIdentity, infoWord10) == 36);
static_assert(offsetof(DeviceIdentity, infoByte1) == 38);
static_assert(offsetof(DeviceIdentity, modelName) == 39);
static_assert(offsetof(DeviceIdentity, padding1) == 295);
static_assert(offsetof(DeviceIdentity, modelNameInfo) == 296);
static_assert(offsetof(DeviceIdentity, deviceName) == 300);
static_assert(offsetof(DeviceIdentity, deviceNameInfo) == 556);
static_assert(offsetof(DeviceIdentity, auxiliaryText) == 560);
static_assert(offsetof(DeviceIdentity, auxiliaryInfo) == 816);
static_assert(offsetof(DeviceIdentity, serialNumber) == 820);
static_assert(offsetof(DeviceIdentity, infoLong1) == 824);
static_assert(offsetof(DeviceIdentity, infoByte2) == 828);
static_assert(offsetof(DeviceIdentity, padding2) == 829);
static_assert(offsetof(DeviceIdentity, infoWord11) == 830);
static_assert(offsetof(DeviceIdentity, infoLong2) == 832);
static_assert(offsetof(DeviceIdentity, infoWord12) == 836);
static_assert(offsetof(DeviceIdentity, infoWord13) == 838);

// 4068 + 100 = 4168, the full status image that RetrieveStatus fills.
static_assert(sizeof(DeviceStatus) == 4168, "status record size");
static_assert(offsetof(DeviceStatus, inputAvailable) == 0);
static_assert(offsetof(DeviceStatus, directOutputAvailable) == 512);
static_assert(offsetof(DeviceStatus, portPresent) == 1024);
static_assert(offsetof(DeviceStatus, portIsInput) == 1048);
static_assert(offsetof(DeviceStatus, portMode) == 1072);
static_assert(offsetof(DeviceStatus, portReserved) == 1096);
static_assert(offsetof(DeviceStatus, statusLong1) == 1120);
static_assert(offsetof(DeviceStatus, statusLong2) == 1124);
static_assert(offsetof(DeviceStatus, statusLong3) == 1128);
static_assert(offsetof(DeviceStatus, statusBlock1) == 1132);
static_assert(offsetof(DeviceStatus, unusedBlock) == 1332);
static_assert(offsetof(DeviceStatus, statusBlock2) == 1356);
static_assert(offsetof(DeviceStatus, statusBlock3) == 1868);
static_assert(offsetof(DeviceStatus, muxOutputAvailable) == 2068);
static_assert(offsetof(DeviceStatus, statusBlock4) == 4068);

}  // namespace pvex
