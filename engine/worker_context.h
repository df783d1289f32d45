#pragma once

namespace pvex {

class CardDriver;
class Clock;
class DeviceTable;
class Keyboard;
class LogFile;
class MediaPlayer;
class OffsetMap;
class Shell;
class SimulatorHost;
struct WorkerRequests;

// What the workers reach: the device table and the ports of the platform. Owned by the
// application object (production) or by a test fixture; every pointer outlives the workers.
// A null port means the service is absent: the workers skip what needs it.
struct WorkerContext {
  DeviceTable* devices = nullptr;
  CardDriver* driver = nullptr;
  SimulatorHost* host = nullptr;
  Clock* clock = nullptr;
  LogFile* log = nullptr;
  OffsetMap* offsets = nullptr;
  Keyboard* keyboard = nullptr;
  MediaPlayer* media = nullptr;
  Shell* shell = nullptr;
  // The main thread's requests: tests of inputs, cards to identify (engine/worker_requests.h).
  WorkerRequests* requests = nullptr;
};

}  // namespace pvex
