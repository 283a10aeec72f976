/*
 * Parses JSON with nlohmann's DOM builder while counting open arrays and objects, and throws
 * PLSDKJsonTooDeep as soon as one more would exceed kPLSDKJsonDepthLimit. The string form and the
 * WholeText stream form reject any text after the value; FirstValue stops after the first value.
 */
#include "sdk/base/json/plsdk_bounded_json.h"

#include <string>

namespace PelmorSDKPC {
namespace {

using DomBuilder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// The library's own builder, stopped before an array or object opens past the limit.
class DepthBoundBuilder : public DomBuilder {
 public:
  using DomBuilder::DomBuilder;

  // These hide the base methods rather than override them; sax_parse is a template over the
  // builder type it is given, so it calls these.
  bool start_object(std::size_t elements) {
    enter();
    return DomBuilder::start_object(elements);
  }
  bool end_object() {
    --depth_;
    return DomBuilder::end_object();
  }
  bool start_array(std::size_t elements) {
    enter();
    return DomBuilder::start_array(elements);
  }
  bool end_array() {
    --depth_;
    return DomBuilder::end_array();
  }

 private:
  void enter() {
    // Checked before the container opens: with a limit of 2, "[[1]]" parses and "[[[1]]]" throws
    // at the third '['.
    if (++depth_ > kPLSDKJsonDepthLimit) throw PLSDKJsonTooDeep();
  }

  std::size_t depth_ = 0;
};

template <typename Input>
void parseInto(Input&& input, nlohmann::json& document, PLSDKJsonExtent extent) {
  DepthBoundBuilder builder(document);
  // The last argument is strict mode, which makes the parser reject text after the value.
  nlohmann::json::sax_parse(std::forward<Input>(input), &builder, nlohmann::json::input_format_t::json,
                            extent == PLSDKJsonExtent::WholeText);
}

}  // namespace

PLSDKJsonTooDeep::PLSDKJsonTooDeep()
    : std::runtime_error("JSON nested deeper than " + std::to_string(kPLSDKJsonDepthLimit) + " levels") {}

nlohmann::json parseBoundedJson(const std::string& text) {
  nlohmann::json document;
  parseInto(text, document, PLSDKJsonExtent::WholeText);
  return document;
}

nlohmann::json parseBoundedJson(std::istream& in, PLSDKJsonExtent extent) {
  nlohmann::json document;
  parseInto(in, document, extent);
  return document;
}

void parseBoundedJsonInto(std::istream& in, nlohmann::json& document) {
  parseInto(in, document, PLSDKJsonExtent::FirstValue);
}

}  // namespace PelmorSDKPC
