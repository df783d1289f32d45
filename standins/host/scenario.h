#pragma once

// A scenario: the steps the stand-in host plays between loading and unloading the module, one
// per line ('#' starts a comment). standins/README.md lists every step.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pvex::standins {

enum class StepKind {
  kLoad,         // load
  kInit,         // init
  kDeinit,       // deinit
  kUnload,       // unload
  kWait,         // wait <ms>
  kWaitFor,      // wait-for <ms> <text>
  kNote,         // note <text>
  kVar,          // var <id> <number>
  kType,         // type <id> <type>
  kText,         // text <id> <text>
  kTraceReads,   // trace-reads on|off
  kInput,        // input <card> <line> <0|1>
  kResult,       // result <procedure> <card|any> <result> [<calls>] | result <procedure> <card|any> clear
  kReads,        // reads <card>
  kPoke,         // poke <library> <distance> <size> <value>
  kPeek,         // peek <library> <distance> <size>
  kWatch,        // watch <library> <distance> <size>
  kMenu,         // menu
  kMenuPopup,    // menu-popup <index>
  kCommand,      // command <id>
  kSendCommand,  // send-command <id>
  kWindows,      // windows
  kScreenshot,   // screenshot <file>
  kBoxes,        // boxes ok|yes|no|cancel
  kSettings,     // settings
  kUi,           // ui <verb> [arguments]: drives the module's windows (ui_driver.h)
  kFileHas,      // file-has <file> <text>
  kMapped,       // module-mapped
};

struct Step {
  StepKind kind = StepKind::kNote;
  int line = 0;        // in the scenario file; 0 for a step the host adds
  std::string source;  // the step as written
  std::string text;    // wait-for, note, text, result's procedure, screenshot's file, library, boxes, ui
  int64_t a = 0;       // ms, id, card, distance, index
  int64_t b = 0;       // line, type, result, size
  int64_t c = 0;       // state, calls
  uint64_t value = 0;  // poke
  double number = 0;   // var
};

struct Scenario {
  std::vector<Step> steps;
  // Whether the scenario places deinit and unload itself; if not, the host runs them after the
  // last step, once the message loop has ended.
  bool placesDeinit = false;
  bool placesUnload = false;
};

// Parses a scenario. The host adds load and init before the first step when the scenario does
// not place them. nullopt with *error ("line 4: ...") when a line is not a step.
std::optional<Scenario> ParseScenario(const std::string& text, std::string* error);

}  // namespace pvex::standins
