// The script's XML, read into steps.
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "internal/ui_script.h"
#include "internal/utf.h"

namespace duilib_impl {
namespace {

using Kind = UiScriptStep::Kind;

struct StepName {
  const char* name;
  Kind kind;
};

// Element names are matched case-sensitively against this table.
constexpr StepName kStepNames[] = {
    {"Wait", Kind::kWait},     {"Click", Kind::kClick},       {"Type", Kind::kType},     {"Select", Kind::kSelect},
    {"Answer", Kind::kAnswer}, {"Complete", Kind::kComplete}, {"Folder", Kind::kFolder},
};

// A whole decimal number of 0 or more, within int.
std::optional<int> Count(const char* text) {
  if (!*text) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Trailing characters and an explicit sign are refused. For example, "250" gives 250, while
  // "12ms" and "+5" give nothing.
  if (*end || text[0] == '-' || text[0] == '+' || value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<int>(value);
}

// The step of the element; nothing with the reason when it is not one.
std::optional<UiScriptStep> StepOf(const pugi::xml_node& element, std::string& error) {
  const std::string name = element.name();
  UiScriptStep step;
  bool known = false;
  for (const StepName& entry : kStepNames) {
    if (name == entry.name) {
      step.kind = entry.kind;
      known = true;
    }
  }
  if (!known) {
    error = "unknown step <" + name + ">";
    return std::nullopt;
  }
  // A folder step needs only its path; its other attributes are ignored.
  if (step.kind == Kind::kFolder) {
    pugi::xml_attribute path = element.attribute("path");
    if (!path || !*path.value()) {
      error = "<Folder> has no path";
      return std::nullopt;
    }
    step.text = Utf8ToWide(path.value());
    return step;
  }
  // A wait with a file attribute waits for that file to exist, and the file attribute must not be
  // empty.
  if (step.kind == Kind::kWait && element.attribute("file")) {
    step.file = element.attribute("file").value();
    if (step.file.empty()) {
      error = "<Wait> has an empty file";
      return std::nullopt;
    }
  }
  step.window = Utf8ToWide(element.attribute("window").value());
  // An answer step names its button with "button"; all other steps use "control".
  const char* controlKey = step.kind == Kind::kAnswer ? "button" : "control";
  step.control = Utf8ToWide(element.attribute(controlKey).value());
  // text is set only when the attribute exists, so text="" (match or type empty) differs from no
  // text.
  if (pugi::xml_attribute text = element.attribute("text")) step.text = Utf8ToWide(text.value());
  // A complete step keeps its url in text, replacing any text attribute.
  if (step.kind == Kind::kComplete) {
    pugi::xml_attribute url = element.attribute("url");
    if (!url) {
      error = "<Complete> has no url";
      return std::nullopt;
    }
    step.text = Utf8ToWide(url.value());
  }
  // Only a file wait may go without a window.
  if (step.window.empty() && step.file.empty()) {
    error = "<" + name + "> names no window";
    return std::nullopt;
  }
  // A wait without a control waits just for the window.
  if (step.kind != Kind::kWait && step.control.empty()) {
    error = "<" + name + "> names no " + controlKey;
    return std::nullopt;
  }
  // A type step needs the text attribute, though the text may be empty.
  if (step.kind == Kind::kType && !step.text) {
    error = "<Type> has no text";
    return std::nullopt;
  }
  if (pugi::xml_attribute timeout = element.attribute("timeout")) {
    std::optional<int> milliseconds = Count(timeout.value());
    // A zero timeout is refused. Without the attribute, the step keeps its default timeout.
    if (!milliseconds || *milliseconds == 0) {
      error = "<" + name + "> has a timeout that is not a number of milliseconds";
      return std::nullopt;
    }
    step.timeout = std::chrono::milliseconds(*milliseconds);
  }
  if (pugi::xml_attribute item = element.attribute("item")) {
    // Item 0 is a valid index.
    step.item = Count(item.value());
    if (!step.item) {
      error = "<" + name + "> has an item that is not an index";
      return std::nullopt;
    }
  }
  if (pugi::xml_attribute selected = element.attribute("selected")) {
    const std::string value = selected.value();
    // Only the exact words "true" and "false" are taken.
    if (value != "true" && value != "false") {
      error = "<" + name + "> has selected neither true nor false";
      return std::nullopt;
    }
    step.selected = value == "true";
  }
  return step;
}

}  // namespace

// Parses the whole script. Non-element children such as comments and text are skipped. The first
// bad step stops the parse with error set, and an empty <Script> gives zero steps.
std::optional<std::vector<UiScriptStep>> ParseUiScript(const std::string& xml, std::string& error) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = std::string("not XML: ") + parsed.description();
    return std::nullopt;
  }
  pugi::xml_node script = document.document_element();
  if (std::strcmp(script.name(), "Script") != 0) {
    error = "the root is not <Script>";
    return std::nullopt;
  }
  std::vector<UiScriptStep> steps;
  for (pugi::xml_node element : script.children()) {
    if (element.type() != pugi::node_element) continue;
    std::optional<UiScriptStep> step = StepOf(element, error);
    if (!step) return std::nullopt;
    steps.push_back(std::move(*step));
  }
  return steps;
}

std::string DescribeStep(const UiScriptStep& step) {
  const std::string window = WideToUtf8(step.window);
  const std::string control = WideToUtf8(step.control);
  switch (step.kind) {
    case Kind::kWait:
      if (!step.file.empty()) return "wait for the file " + step.file;
      if (step.control.empty()) return "wait for " + window;
      return "wait for " + control + " in " + window + (step.text ? " to show \"" + WideToUtf8(*step.text) + "\"" : "");
    case Kind::kClick:
      return "click " + control + " in " + window;
    case Kind::kType:
      // What is typed may be a password: only its length is told.
      return "type " + std::to_string(step.text->size()) + " characters into " + control + " in " + window;
    case Kind::kSelect:
      if (step.item) return "select item " + std::to_string(*step.item) + " of " + control + " in " + window;
      return std::string(step.selected ? "select " : "clear ") + control + " in " + window;
    case Kind::kAnswer:
      return "answer " + window + " with " + control;
    case Kind::kFolder:
      return "answer folder dialogs with \"" + WideToUtf8(*step.text) + "\"";
    case Kind::kComplete:
      // The address may carry a login code: only its length is told.
      return "complete a document of " + std::to_string(step.text->size()) + " characters in " + control + " in " +
             window;
  }
  // Reached only for a kind value outside the enumerators.
  return "";
}

}  // namespace duilib_impl
