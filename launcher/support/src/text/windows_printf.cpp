/*
 * Implements a printf-style formatter that follows Windows conventions, for both wide and narrow
 * output. AppendFormatted walks the format, copies literal characters, and hands each directive to
 * ParseDirective, then AppendArgument. Strings and characters are converted and padded. Numbers go
 * through FormatNumber, FormatInteger or FormatFloat, then Pad. Any parse error or unknown
 * conversion stops the walk and returns false, leaving what was already appended. Wide output can
 * optionally escape control characters found in string and character arguments.
 */
#include "internal/windows_printf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "internal/utf16_units.h"
#include "posix/ascii_case.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Upper bound for any width or precision. It keeps the values within int and bounds the padding
// and buffer sizes.
constexpr int kMaxWidth = 1000000;

enum class Size { Default, Char, Short, Int32, Int64, IntMax, SizeT, PtrDiff, LongDouble, Wide };

struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  int width = 0;
  // -1 means no precision was given. 0 is a real precision.
  int precision = -1;
  Size size = Size::Default;
  char conversion = 0;
};

template <class Char>
bool IsAscii(Char c, char ascii) {
  return c == static_cast<Char>(ascii);
}

template <class Char>
bool ReadNumber(const Char*& p, int& value) {
  long long number = 0;
  while (*p >= static_cast<Char>('0') && *p <= static_cast<Char>('9')) {
    number = number * 10 + (*p - static_cast<Char>('0'));
    if (number > kMaxWidth) return false;
    ++p;
  }
  value = static_cast<int>(number);
  return true;
}

// Reads flags, width, precision and size after the "%"; leaves p on the conversion character.
template <class Char>
bool ParseDirective(const Char*& p, va_list* args, Directive& d) {
  // Flags may come in any order and may repeat.
  for (;; ++p) {
    if (IsAscii(*p, '-'))
      d.left = true;
    else if (IsAscii(*p, '+'))
      d.plus = true;
    else if (IsAscii(*p, ' '))
      d.space = true;
    else if (IsAscii(*p, '#'))
      d.alt = true;
    else if (IsAscii(*p, '0'))
      d.zero = true;
    else
      break;
  }
  if (IsAscii(*p, '*')) {
    ++p;
    // Held as long long so that negating INT_MIN cannot overflow. A negative width from the
    // arguments means left-justify.
    long long width = va_arg(*args, int);
    if (width < 0) {
      d.left = true;
      width = -width;
    }
    if (width > kMaxWidth) return false;
    d.width = static_cast<int>(width);
  } else if (!ReadNumber(p, d.width)) {
    return false;
  }
  if (IsAscii(*p, '.')) {
    ++p;
    if (IsAscii(*p, '*')) {
      ++p;
      int precision = va_arg(*args, int);
      if (precision > kMaxWidth) return false;
      // A negative precision from the arguments counts as none.
      d.precision = precision < 0 ? -1 : precision;
    } else if (!ReadNumber(p, d.precision)) {
      return false;
    }
  }
  auto at = [&](std::size_t i, char c) { return IsAscii(p[i], c); };
  // The two-character forms are tested first, "hh" before "h" and "ll" before "l", and I64 and I32
  // before a bare I.
  if (at(0, 'h') && at(1, 'h')) {
    d.size = Size::Char;
    p += 2;
  } else if (at(0, 'h')) {
    d.size = Size::Short;
    p += 1;
  } else if (at(0, 'l') && at(1, 'l')) {
    d.size = Size::Int64;
    p += 2;
  } else if (at(0, 'l')) {
    d.size = Size::Int32;
    p += 1;
  } else if (at(0, 'L')) {
    d.size = Size::LongDouble;
    p += 1;
  } else if (at(0, 'j')) {
    d.size = Size::IntMax;
    p += 1;
  } else if (at(0, 'z')) {
    d.size = Size::SizeT;
    p += 1;
  } else if (at(0, 't')) {
    d.size = Size::PtrDiff;
    p += 1;
  } else if (at(0, 'I') && at(1, '6') && at(2, '4')) {
    d.size = Size::Int64;
    p += 3;
  } else if (at(0, 'I') && at(1, '3') && at(2, '2')) {
    d.size = Size::Int32;
    p += 3;
  } else if (at(0, 'I')) {
    d.size = Size::SizeT;
    p += 1;
  } else if (at(0, 'w')) {
    d.size = Size::Wide;
    p += 1;
  }
  // A format ending right after "%" or its modifiers, or a non-ASCII conversion character, fails.
  if (*p == 0 || static_cast<unsigned long>(*p) > 0x7F) return false;
  d.conversion = static_cast<char>(*p);
  return true;
}

// Sign or prefix, then digits, padded to the width.
std::string Pad(const std::string& prefix, const std::string& body, const Directive& d, bool zeroAllowed) {
  std::size_t length = prefix.size() + body.size();
  std::size_t width = static_cast<std::size_t>(d.width);
  // Example: prefix "-", body "42", width 6 gives "-00042" with zero padding, "-42   " when
  // left-justified, and "   -42" otherwise.
  if (width <= length) return prefix + body;
  std::string fill(width - length, ' ');
  if (d.left) return prefix + body + fill;
  // Zeros go between the sign or "0x" and the digits.
  if (d.zero && zeroAllowed) return prefix + std::string(width - length, '0') + body;
  return fill + prefix + body;
}

std::string SignOf(bool negative, bool isSigned, const Directive& d) {
  if (negative) return "-";
  // "+" wins over " " when both flags are given. Unsigned conversions get no sign.
  if (isSigned && d.plus) return "+";
  if (isSigned && d.space) return " ";
  return "";
}

// Digits, exponents and "nan"/"inf" in capitals for the upper-case conversions.
void UpperInPlace(std::string& text) {
  for (char& c : text) c = posix::AsciiUpper(c);
}

std::string FormatInteger(unsigned long long magnitude, bool negative, bool isSigned, const Directive& d) {
  int base = 10;
  if (d.conversion == 'o') base = 8;
  if (d.conversion == 'x' || d.conversion == 'X') base = 16;
  char digits[72];
  // 72 characters hold any 64-bit value even in octal, which needs 22 digits.
  auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
  std::string body(digits, result.ptr);
  if (d.conversion == 'X') UpperInPlace(body);
  // With precision 0, a zero value prints no digits at all.
  if (d.precision == 0 && magnitude == 0) body.clear();
  if (d.precision > 0 && body.size() < static_cast<std::size_t>(d.precision)) {
    body.insert(0, static_cast<std::size_t>(d.precision) - body.size(), '0');
  }
  std::string prefix = SignOf(negative, isSigned, d);
  // "#" with octal guarantees a leading 0 and adds none when one is already there.
  if (d.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(0, "0");
  // "0x" is added only for non-zero values.
  if (d.alt && base == 16 && magnitude != 0) prefix += d.conversion == 'X' ? "0X" : "0x";
  // The zero flag is ignored once a precision is given.
  return Pad(prefix, body, d, d.precision < 0);
}

// "%#g": the style "%g" picks for this precision, with its trailing zeros kept.
std::to_chars_result GeneralKeepingZeros(char* first, char* last, double magnitude, int precision) {
  // Example with precision 3: 0.0001234 gives "1.23e-04". Its exponent -4 selects fixed with 3-1+4
  // = 6 decimals, "0.000123". For 1234.5 the exponent 3 is not below 3, so the scientific text is
  // kept.
  std::to_chars_result scientific = std::to_chars(first, last, magnitude, std::chars_format::scientific, precision - 1);
  const char* end = scientific.ptr;
  const char* mark = std::find(static_cast<const char*>(first), end, 'e');
  const long exponent = mark == end ? 0 : std::strtol(std::string(mark + 1, end).c_str(), nullptr, 10);
  if (exponent < -4 || exponent >= precision) return scientific;
  return std::to_chars(first, last, magnitude, std::chars_format::fixed, precision - 1 - static_cast<int>(exponent));
}

std::string FormatFloat(double value, const Directive& d) {
  char conversion = d.conversion;
  const char lower = posix::AsciiLower(conversion);
  const bool upper = lower != conversion;
  std::string prefix = SignOf(std::signbit(value), true, d);
  if (!std::isfinite(value)) {
    std::string body = std::isnan(value) ? "nan" : "inf";
    if (upper) UpperInPlace(body);
    return Pad(prefix, body, d, false);
  }
  double magnitude = std::fabs(value);
  // Without a precision, 6 is used.
  int precision = d.precision < 0 ? 6 : d.precision;
  // The fixed form of the largest double needs about 309 integer digits, so 400 characters plus
  // the fraction is enough.
  std::string body(400 + static_cast<std::size_t>(precision), '\0');
  char* first = body.data();
  char* last = first + body.size();
  std::to_chars_result result{};
  if (lower == 'f') {
    result = std::to_chars(first, last, magnitude, std::chars_format::fixed, precision);
  } else if (lower == 'e') {
    result = std::to_chars(first, last, magnitude, std::chars_format::scientific, precision);
  } else if (lower == 'g' && d.alt) {
    // Precision 0 is treated as 1 for the g style.
    result = GeneralKeepingZeros(first, last, magnitude, precision == 0 ? 1 : precision);
  } else if (lower == 'g') {
    result = std::to_chars(first, last, magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
  } else if (d.precision < 0) {
    result = std::to_chars(first, last, magnitude, std::chars_format::hex);
  } else {
    result = std::to_chars(first, last, magnitude, std::chars_format::hex, precision);
  }
  body.resize(static_cast<std::size_t>(result.ptr - first));
  // "#" always shows the decimal point.
  if (d.alt && body.find('.') == std::string::npos) {
    // The point goes before the exponent marker. For example, "1e+05" becomes "1.e+05".
    std::size_t exponent = body.find(lower == 'a' ? 'p' : 'e');
    body.insert(exponent == std::string::npos ? body.size() : exponent, ".");
  }
  // to_chars writes hex without "0x". Putting it in the prefix keeps zero padding after it.
  if (lower == 'a') prefix += "0x";
  if (upper) {
    UpperInPlace(body);
    // Upper case also turns the prefix "0x" into "0X".
    UpperInPlace(prefix);
  }
  return Pad(prefix, body, d, true);
}

// Each argument is read with the type its size implies. char and short arrive promoted to int, so
// they are read as int and then narrowed.
bool FormatNumber(const Directive& d, va_list* args, std::string& text) {
  switch (d.conversion) {
    case 'd':
    case 'i': {
      long long value = 0;
      switch (d.size) {
        case Size::Char:
          value = static_cast<signed char>(va_arg(*args, int));
          break;
        case Size::Short:
          value = static_cast<short>(va_arg(*args, int));
          break;
        case Size::Int64:
          value = va_arg(*args, long long);
          break;
        case Size::IntMax:
          value = va_arg(*args, std::intmax_t);
          break;
        case Size::SizeT:
        case Size::PtrDiff:
          value = va_arg(*args, std::ptrdiff_t);
          break;
        default:
          value = va_arg(*args, int);
          break;
      }
      unsigned long long magnitude =
          value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
      text = FormatInteger(magnitude, value < 0, true, d);
      return true;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      unsigned long long value = 0;
      switch (d.size) {
        case Size::Char:
          value = static_cast<unsigned char>(va_arg(*args, unsigned));
          break;
        case Size::Short:
          value = static_cast<unsigned short>(va_arg(*args, unsigned));
          break;
        case Size::Int64:
          value = va_arg(*args, unsigned long long);
          break;
        case Size::IntMax:
          value = va_arg(*args, std::uintmax_t);
          break;
        case Size::SizeT:
        case Size::PtrDiff:
          value = va_arg(*args, std::size_t);
          break;
        default:
          value = va_arg(*args, unsigned);
          break;
      }
      text = FormatInteger(value, false, false, d);
      return true;
    }
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      double value =
          d.size == Size::LongDouble ? static_cast<double>(va_arg(*args, long double)) : va_arg(*args, double);
      text = FormatFloat(value, d);
      return true;
    }
    case 'p': {
      // "%p" prints upper-case hex, zero-filled to two digits per byte of a pointer, which is 16
      // on a 64-bit build.
      Directive hex = d;
      hex.conversion = 'X';
      hex.precision = static_cast<int>(2 * sizeof(void*));
      hex.alt = false;
      text = FormatInteger(reinterpret_cast<std::uintptr_t>(va_arg(*args, void*)), false, false, hex);
      return true;
    }
    default:
      // An unknown conversion ends formatting with false.
      return false;
  }
}

// Width and precision count UTF-16 units for wide text and bytes for narrow text.
std::size_t UnitsOf(const std::wstring& text) { return Utf16Length(text); }
std::size_t UnitsOf(const std::string& text) { return text.size(); }
void CutUnits(std::wstring& text, std::size_t units) { CutToUtf16Units(text, units); }
void CutUnits(std::string& text, std::size_t units) {
  if (text.size() > units) text.resize(units);
}

template <class Char>
void AppendPadded(std::basic_string<Char>& out, std::basic_string<Char> piece, const Directive& d) {
  // For strings, the precision is a maximum length: the argument is cut before padding.
  if (d.precision >= 0) CutUnits(piece, static_cast<std::size_t>(d.precision));
  std::size_t units = UnitsOf(piece);
  std::size_t fill = static_cast<std::size_t>(d.width) > units ? static_cast<std::size_t>(d.width) - units : 0;
  if (!d.left) out.append(fill, static_cast<Char>(' '));
  out += piece;
  if (d.left) out.append(fill, static_cast<Char>(' '));
}

// The longest prefix a precision-limited argument may need to be read for.
std::size_t ReadLimit(const Directive& d, std::size_t bytesPerUnit) {
  // A precision limits how far the argument is read, so the text need not be terminated within
  // that many characters. (size_t)-1 means unbounded.
  return d.precision < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(d.precision) * bytesPerUnit;
}

std::wstring WideArgument(const wchar_t* text, const Directive& d) {
  if (!text) return L"(null)";
  return std::wstring(text, wcsnlen(text, ReadLimit(d, 1)));
}

std::string NarrowArgument(const char* text, const Directive& d) {
  if (!text) return "(null)";
  return std::string(text, strnlen(text, ReadLimit(d, 1)));
}

void Convert(const std::wstring& in, std::wstring& out) { out = in; }
void Convert(const std::string& in, std::string& out) { out = in; }
// Narrow arguments in wide output go through the ANSI code page, and wide arguments in narrow
// output go the same way back.
void Convert(const std::string& in, std::wstring& out) { out = AnsiToWide(in); }
void Convert(const std::wstring& in, std::string& out) { out = WideToAnsi(in); }

bool IsEscapedControl(wchar_t c) {
  const unsigned long code = static_cast<unsigned long>(c);
  // C0 controls except NUL, together with DEL and the C1 range.
  return (code != 0 && code < 0x20) || (code >= 0x7F && code <= 0x9F);
}

void EscapeControls(std::wstring& text) {
  // Returns at once when there is nothing to escape, leaving the text untouched.
  if (std::find_if(text.begin(), text.end(), IsEscapedControl) == text.end()) return;
  std::wstring escaped;
  for (wchar_t c : text) {
    if (!IsEscapedControl(c)) {
      escaped.push_back(c);
    } else if (c == L'\r') {
      escaped += L"\\r";
    } else if (c == L'\n') {
      escaped += L"\\n";
    } else if (c == L'\t') {
      escaped += L"\\t";
    } else {
      constexpr wchar_t kHex[] = L"0123456789ABCDEF";
      const unsigned long code = static_cast<unsigned long>(c);
      // For example, ESC (0x1B) becomes "\x1B".
      escaped += {L'\\', L'x', kHex[code >> 4], kHex[code & 0xF]};
    }
  }
  text = std::move(escaped);
}

template <class Char>
bool AppendArgument(std::basic_string<Char>& out, const Directive& d, va_list* args, TextArguments texts) {
  constexpr bool kWideFormat = sizeof(Char) == sizeof(wchar_t);
  char c = d.conversion;
  if (c == 's' || c == 'S' || c == 'c' || c == 'C') {
    // The format's own width for lower case, the other one for upper case; "l"/"w" and "h" say it.
    bool wide = kWideFormat != (c == 'S' || c == 'C');
    if (d.size == Size::Int32 || d.size == Size::Wide) wide = true;
    if (d.size == Size::Short) wide = false;
    std::basic_string<Char> piece;
    if (c == 's' || c == 'S') {
      if (wide) {
        Convert(WideArgument(va_arg(*args, const wchar_t*), d), piece);
      } else {
        // A UTF-8 character takes up to four bytes for each unit of a wide result.
        Directive limit = d;
        if (kWideFormat && d.precision >= 0) limit.precision = d.precision * 4;
        Convert(NarrowArgument(va_arg(*args, const char*), limit), piece);
      }
    } else if (wide) {
      wchar_t ch = static_cast<wchar_t>(va_arg(*args, wint_t));
      // A NUL character is appended as one character. Converting it would produce an empty string,
      // because the conversion reads its input as a C string.
      if (ch == 0)
        piece.assign(1, Char());
      else
        Convert(std::wstring(1, ch), piece);
    } else {
      char ch = static_cast<char>(va_arg(*args, int));
      if (ch == 0)
        piece.assign(1, Char());
      else
        Convert(std::string(1, ch), piece);
    }
    if constexpr (kWideFormat) {
      // Escaping applies only to wide output, and only when the caller asks for it.
      if (texts == TextArguments::ControlsEscaped) EscapeControls(piece);
    }
    Directive padding = d;
    // A precision has no effect on "%c".
    if (c == 'c' || c == 'C') padding.precision = -1;
    AppendPadded(out, piece, padding);
    return true;
  }
  std::string number;
  if (!FormatNumber(d, args, number)) return false;
  // Numbers are pure ASCII, so widening each char is enough for wide output.
  out.append(number.begin(), number.end());
  return true;
}

template <class Char>
bool AppendFormatted(std::basic_string<Char>& out, const Char* format, va_list args, TextArguments texts) {
  if (!format) return false;
  va_list ap;
  // Working on a copy leaves the caller's va_list unconsumed.
  va_copy(ap, args);
  bool ok = true;
  for (const Char* p = format; *p; ++p) {
    if (!IsAscii(*p, '%')) {
      // Non-ASCII characters of the format are copied unchanged.
      out.push_back(*p);
      continue;
    }
    ++p;
    // "%%" writes a single "%".
    if (IsAscii(*p, '%')) {
      out.push_back(*p);
      continue;
    }
    Directive d;
    // On failure, everything appended so far stays in out.
    if (!ParseDirective(p, &ap, d) || !AppendArgument(out, d, &ap, texts)) {
      ok = false;
      break;
    }
  }
  va_end(ap);
  return ok;
}

}  // namespace

bool AppendWindowsPrintf(std::wstring& out, const wchar_t* format, va_list args, TextArguments texts) {
  return AppendFormatted(out, format, args, texts);
}

// Narrow output never escapes control characters.
bool AppendWindowsPrintf(std::string& out, const char* format, va_list args) {
  return AppendFormatted(out, format, args, TextArguments::AsGiven);
}

}  // namespace GAMELAUNCHER
