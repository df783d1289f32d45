#pragma once

// The scenario's "ui" steps: they drive the module's windows from inside the host's process as
// a user would (clicks at the places the controls report, typed characters, menu keys) and
// write what the windows show to the transcript. Only on Windows; elsewhere Create returns null
// and the steps are skipped. Main thread only.
//
// Actions that may open a modal loop (a click, a menu command) are posted and take two ticks:
// the step waits one tick, so that the window has acted before the next step looks.

#include <memory>
#include <string>

namespace pvex::standins {

class Transcript;

// The verbs of the "ui" step, for the scenario's parser.
bool IsUiVerb(const std::string& verb);

class UiDriver {
 public:
  static std::unique_ptr<UiDriver> Create(Transcript& transcript);
  virtual ~UiDriver() = default;
  // Runs or continues one step ("click 2094", "tree-click left A > B"). `phase` is 0 when the
  // step starts and kept between calls. True once the step is done; problems go to the
  // transcript.
  virtual bool Run(const std::string& step, int& phase, uint32_t elapsedMs) = 0;
};

}  // namespace pvex::standins
