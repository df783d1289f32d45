/*
 * Turns scenario text into a list of steps. Each line loses its comment and surrounding spaces,
 * its first word picks a step kind from a keyword table, and the remaining words are checked and
 * stored in the step's numeric and text fields. The four lifecycle steps load, init, deinit and
 * unload may each appear once and only in that order, and unload needs a deinit. Parsing stops at
 * the first bad line with a "line N: " error. A missing load or init is then inserted at its usual
 * place, and the scenario records whether the text placed deinit and unload.
 */
#include "standins/host/scenario.h"

#include "standins/common/text_parse.h"
#include "standins/host/ui_driver.h"

namespace pvex::standins {
namespace {

struct Keyword {
  const char* word;
  StepKind kind;
};

// Searched linearly by exact word; each word appears once.
constexpr Keyword kKeywords[] = {
    {"load", StepKind::kLoad},          {"init", StepKind::kInit},
    {"deinit", StepKind::kDeinit},      {"unload", StepKind::kUnload},
    {"wait", StepKind::kWait},          {"wait-for", StepKind::kWaitFor},
    {"note", StepKind::kNote},          {"var", StepKind::kVar},
    {"type", StepKind::kType},          {"text", StepKind::kText},
    {"trace-reads", StepKind::kTraceReads}, {"input", StepKind::kInput},
    {"result", StepKind::kResult},      {"reads", StepKind::kReads},
    {"poke", StepKind::kPoke},          {"peek", StepKind::kPeek},
    {"watch", StepKind::kWatch},        {"menu", StepKind::kMenu},
    {"menu-popup", StepKind::kMenuPopup}, {"command", StepKind::kCommand},
    {"send-command", StepKind::kSendCommand}, {"windows", StepKind::kWindows},
    {"screenshot", StepKind::kScreenshot}, {"boxes", StepKind::kBoxes},
    {"settings", StepKind::kSettings},  {"ui", StepKind::kUi},
    {"file-has", StepKind::kFileHas},   {"module-mapped", StepKind::kMapped},
};

Step MakeStep(StepKind kind, int line, const std::string& source) {
  Step step{};
  step.kind = kind;
  step.line = line;
  step.source = source;
  return step;
}

bool IsLibrary(const std::string& word) { return word == "GLOBAL" || word == "PANELS" || word == "FLIGHT"; }

// Fills the step from the words after the keyword; an error text when they don't fit.
std::string ParseArguments(const std::string& line, const std::vector<std::string>& words, Step* step) {
  // count is the number of words after the keyword; the caller never passes an empty list.
  const size_t count = words.size() - 1;
  // Reads the word at index as an integer in the inclusive range low..high; an index past the last
  // word fails.
  auto integer = [&](size_t index, int64_t low, int64_t high, int64_t* out) {
    if (index > count) return false;
    const std::optional<int64_t> value = ParseInteger(words[index]);
    if (!value || *value < low || *value > high) return false;
    *out = *value;
    return true;
  };
  constexpr int64_t kMaxId = 0xFFFFFFFFll;
  switch (step->kind) {
    case StepKind::kLoad:
    case StepKind::kInit:
    case StepKind::kDeinit:
    case StepKind::kUnload:
    case StepKind::kMenu:
    case StepKind::kWindows:
    case StepKind::kSettings:
    case StepKind::kMapped:
      return count == 0 ? "" : "takes no arguments";
    case StepKind::kWait:
      // "wait 250" gives a = 250; more than one hour is refused.
      return count == 1 && integer(1, 0, 3600000, &step->a) ? "" : "takes a time in ms";
    case StepKind::kWaitFor:
      // The text is filled before the check, from the words after the time.
      step->text = TextAfterWords(line, 2);
      return count >= 2 && integer(1, 0, 3600000, &step->a) ? "" : "takes a time in ms and a text";
    case StepKind::kNote:
      step->text = TextAfterWords(line, 1);
      return "";
    case StepKind::kVar: {
      // "var 12 1.5" gives a = 12 and number 1.5; any word count but two fails.
      const std::optional<double> number = count == 2 ? ParseNumber(words[2]) : std::nullopt;
      if (!integer(1, 0, 908, &step->a) || !number) return "takes a variable id (0..908) and a number";
      step->number = *number;
      return "";
    }
    case StepKind::kType:
      return count == 2 && integer(1, 0, 908, &step->a) && integer(2, 0, kMaxId, &step->b)
                 ? ""
                 : "takes a variable id (0..908) and a type";
    case StepKind::kText:
      step->text = TextAfterWords(line, 2);
      return count >= 1 && integer(1, 0, 908, &step->a) ? "" : "takes a variable id (0..908) and a text";
    case StepKind::kTraceReads:
      if (count == 1 && (words[1] == "on" || words[1] == "off")) {
        // a becomes 1 for on and 0 for off.
        step->a = words[1] == "on";
        return "";
      }
      return "takes on or off";
    case StepKind::kInput:
      return count == 3 && integer(1, 0, 127, &step->a) && integer(2, 0, 511, &step->b) &&
                     integer(3, 0, 1, &step->c)
                 ? ""
                 : "takes a card (0..127), a line (0..511) and 0 or 1";
    // "result F any clear" gives text F, a = -1 and c = 0. "result F 3 -5" gives b = -5 and c =
    // -1, and "result F 3 -5 2" gives c = 2.
    case StepKind::kResult: {
      if (count < 3) return "takes a procedure, a card or \"any\", and a result [calls] or \"clear\"";
      step->text = words[1];
      if (words[2] == "any") {
        step->a = -1;
      } else if (!integer(2, 0, 127, &step->a)) {
        return "takes a card (0..127) or \"any\"";
      }
      // clear counts only as the last word, so "result F any clear 2" fails because "clear" is not
      // a result number.
      if (count == 3 && words[3] == "clear") {
        step->c = 0;
        return "";
      }
      if (!integer(3, -0x80000000ll, 0x7FFFFFFFll, &step->b)) return "takes a result number";
      step->c = -1;
      if (count == 4 && !integer(4, 1, 1000000, &step->c)) return "takes a number of calls (1 or more)";
      return count <= 4 ? "" : "has too many arguments";
    }
    case StepKind::kReads:
      return count == 1 && integer(1, 0, 127, &step->a) ? "" : "takes a card (0..127)";
    case StepKind::kPoke:
    case StepKind::kPeek:
    case StepKind::kWatch: {
      // poke takes a value after the size; peek and watch don't.
      const size_t wanted = step->kind == StepKind::kPoke ? 4 : 3;
      if (count != wanted || !IsLibrary(words[1])) return "takes GLOBAL, PANELS or FLIGHT, a distance and a size";
      step->text = words[1];
      if (!integer(2, 0, 0x1000000, &step->a)) return "takes a distance";
      if (!integer(3, 1, 64, &step->b)) return "takes a size of 1 to 64 bytes";
      if (step->kind == StepKind::kPoke) {
        if (step->b > 8) return "writes at most 8 bytes";
        const std::optional<int64_t> value = ParseInteger(words[4]);
        if (!value) return "takes a value";
        // A negative value keeps its two's-complement bits, so -1 becomes all ones.
        step->value = static_cast<uint64_t>(*value);
      }
      return "";
    }
    case StepKind::kMenuPopup:
      return count == 1 && integer(1, 0, 63, &step->a) ? "" : "takes a menu index";
    case StepKind::kCommand:
    case StepKind::kSendCommand:
      // The id range is that of one 16-bit word, which is what a WM_COMMAND id carries.
      return count == 1 && integer(1, 0, 0xFFFF, &step->a) ? "" : "takes a command id (0..65535)";
    case StepKind::kScreenshot:
      step->text = TextAfterWords(line, 1);
      return step->text.empty() ? "takes a file name" : "";
    case StepKind::kBoxes:
      // The four answers match the button names the Windows box observer knows.
      if (count == 1 && (words[1] == "ok" || words[1] == "yes" || words[1] == "no" || words[1] == "cancel")) {
        step->text = words[1];
        return "";
      }
      return "takes ok, yes, no or cancel";
    case StepKind::kFileHas:
      // Only the file name is stored in text; the text to look for stays in the step's source
      // line.
      step->text = count >= 2 ? words[1] : "";
      step->value = 0;
      return count >= 2 ? "" : "takes a file and a text";
    case StepKind::kUi:
      step->text = TextAfterWords(line, 1);
      return count >= 1 && IsUiVerb(words[1]) ? "" : "takes a verb (click, type, tree-click ...; see ui_driver.h)";
  }
  // Reached for any kind the switch leaves out.
  return "is not handled";
}

}  // namespace

// error is written without a null check, so callers must pass a string; a failed parse returns no
// scenario at all.
std::optional<Scenario> ParseScenario(const std::string& text, std::string* error) {
  Scenario scenario;
  const std::vector<std::string> lines = SplitLines(text);
  int lifecycle[4] = {0, 0, 0, 0};  // line of load, init, deinit, unload
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::string line = Trim(StripComment(lines[index]));
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    // Line numbers count from 1 and include blank and comment-only lines.
    const int number = static_cast<int>(index + 1);
    const std::string where = "line " + std::to_string(number) + ": ";
    const Keyword* keyword = nullptr;
    for (const Keyword& each : kKeywords) {
      if (words[0] == each.word) keyword = &each;
    }
    if (keyword == nullptr) {
      *error = where + "unknown step \"" + words[0] + "\"";
      return std::nullopt;
    }
    Step step = MakeStep(keyword->kind, number, line);
    const std::string problem = ParseArguments(line, words, &step);
    if (!problem.empty()) {
      *error = where + "\"" + words[0] + "\" " + problem;
      return std::nullopt;
    }
    // This offset depends on kLoad, kInit, kDeinit and kUnload being consecutive in that order in
    // StepKind; all other kinds fall outside 0..3.
    const int phase = static_cast<int>(step.kind) - static_cast<int>(StepKind::kLoad);
    if (phase >= 0 && phase < 4) {
      if (lifecycle[phase] != 0) {
        *error = where + "\"" + words[0] + "\" appears twice";
        return std::nullopt;
      }
      for (int later = phase + 1; later < 4; ++later) {
        if (lifecycle[later] != 0) {
          *error = where + "\"" + words[0] + "\" after line " + std::to_string(lifecycle[later]);
          return std::nullopt;
        }
      }
      lifecycle[phase] = number;
    }
    scenario.steps.push_back(step);
  }
  if (lifecycle[3] != 0 && lifecycle[2] == 0) {
    *error = "line " + std::to_string(lifecycle[3]) + ": \"unload\" needs a \"deinit\" before it";
    return std::nullopt;
  }
  // Whatever the scenario leaves out happens at its usual place: load first, init right after it.
  if (lifecycle[0] == 0) scenario.steps.insert(scenario.steps.begin(), MakeStep(StepKind::kLoad, 0, "load"));
  if (lifecycle[1] == 0) {
    // A load exists by now, either placed by the text or inserted above, so the search always
    // finds one. init goes right after it, even when the text's load comes after other steps.
    auto load = scenario.steps.begin();
    while (load->kind != StepKind::kLoad) ++load;
    scenario.steps.insert(load + 1, MakeStep(StepKind::kInit, 0, "init"));
  }
  // Recorded because neither deinit nor unload is inserted here when missing.
  scenario.placesDeinit = lifecycle[2] != 0;
  scenario.placesUnload = lifecycle[3] != 0;
  return scenario;
}

}  // namespace pvex::standins
