/*
 * Maps the user's locale to a Windows LANGID. DV_WIN32_UI_LANGUAGE may give a hexadecimal id after
 * "0x" or a locale name; otherwise the first non-empty of LC_ALL, LC_MESSAGES and LANG is used.
 * FromLocale splits a name such as "pt_BR.UTF-8" into language and territory, finds the primary
 * language in kLanguages and the sublanguage in kTerritories or kUnplaced, and falls back to US
 * English for any language not listed.
 */
#include "win32/ui_language.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr LANGID kUsEnglish = 0x0409;
// Sublanguage used when neither table names the language and territory.
constexpr WORD kDefaultSublanguage = 1;

struct Language {
  const char* code;
  WORD primary;
};

// Two-letter codes with their primary language ids; "nb" and "no" share one id.
const Language kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
    {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22}, {"vi", 0x2A}, {"ms", 0x3E},
};

// Territories whose form of a language is not the language's default one.
struct Territory {
  const char* language;
  const char* territory;
  WORD sublanguage;
};

// Only listed pairs choose a sublanguage; any other territory, such as "IN" for "en", gets
// kDefaultSublanguage.
const Territory kTerritories[] = {
    {"zh", "TW", 1}, {"zh", "CN", 2}, {"zh", "HK", 3}, {"zh", "SG", 4}, {"zh", "MO", 5},
    {"en", "US", 1}, {"en", "GB", 2}, {"en", "AU", 3}, {"en", "CA", 4}, {"de", "DE", 1},
    {"de", "CH", 2}, {"de", "AT", 3}, {"fr", "FR", 1}, {"fr", "BE", 2}, {"fr", "CA", 3},
    {"fr", "CH", 4}, {"es", "MX", 2}, {"es", "ES", 3}, {"pt", "BR", 1}, {"pt", "PT", 2},
};

// Where a territory is not given, the form most speakers use.
const Territory kUnplaced[] = {{"zh", "", 2}, {"es", "", 3}};

// "zh" with no territory gives 2, "fr" with "CA" gives 3, and "de" with "LU" gives
// kDefaultSublanguage.
WORD SublanguageOf(const std::string& language, const std::string& territory) {
  if (territory.empty()) {
    for (const Territory& place : kUnplaced) {
      if (language == place.language) return place.sublanguage;
    }
    return kDefaultSublanguage;
  }
  for (const Territory& place : kTerritories) {
    if (language == place.language && territory == place.territory) return place.sublanguage;
  }
  return kDefaultSublanguage;
}

LANGID FromLocale(const std::string& locale) {
  // Codeset and modifier are dropped first: "pt_BR.UTF-8" becomes "pt_BR" and "sr_RS@latin"
  // becomes "sr_RS".
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  // Both "_" and "-" separate, so "en-GB" matches like "en_GB"; matching is case-sensitive, so
  // "en_gb" gets the default sublanguage.
  size_t separator = name.find_first_of("_-");
  std::string language = name.substr(0, separator);
  std::string territory = separator == std::string::npos ? std::string() : name.substr(separator + 1);
  for (const Language& known : kLanguages) {
    if (language == known.code) return MAKELANGID(known.primary, SublanguageOf(language, territory));
  }
  // Locales such as "C" or "POSIX", and any unlisted language, report US English.
  return kUsEnglish;
}

const char* LocaleSetting() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}

}  // namespace

LANGID GetUserDefaultUILanguage() {
  if (const char* given = std::getenv("DV_WIN32_UI_LANGUAGE"); given && *given) {
    if (std::strncmp(given, "0x", 2) == 0 || std::strncmp(given, "0X", 2) == 0) {
      char* end = nullptr;
      unsigned long id = std::strtoul(given + 2, &end, 16);
      // A zero id, one above 0xFFFF, or trailing text falls through to the locale variables rather
      // than being read as a locale name.
      if (*end == '\0' && id > 0 && id <= 0xFFFF) return static_cast<LANGID>(id);
    } else {
      // A non-hex setting is used even when it names no known language, giving US English without
      // consulting the locale variables.
      return FromLocale(given);
    }
  }
  const char* locale = LocaleSetting();
  return locale ? FromLocale(locale) : kUsEnglish;
}
