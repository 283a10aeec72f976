// The Windows-format printf, wide and narrow: formats built from the input, each conversion
// with an argument of exactly the type it takes (so the call itself is always defined), must
// never read or write out of bounds, and numbers must come out as the C library prints them
// where the two conventions agree.
//
// Input: a mode byte (bit 0: wide format), then tokens. '%' starts a conversion: a flags byte,
// a width byte, a precision byte and a conversion byte, then the bytes of its arguments. 0xFF in
// a wide format is a literal code unit from the next four bytes; any other byte is itself.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "internal/windows_printf.h"

using fuzz::Require;

namespace {

// The types a conversion may take through "...": intmax_t and ptrdiff_t are long here, and size_t
// and uintmax_t unsigned long, so these are all of them.
static_assert(std::is_same_v<std::intmax_t, long> && std::is_same_v<std::ptrdiff_t, long>);
static_assert(std::is_same_v<std::uintmax_t, unsigned long> && std::is_same_v<std::size_t, unsigned long>);
static_assert(std::is_same_v<wint_t, unsigned>);
using Argument = std::variant<int, unsigned, long, unsigned long, long long, unsigned long long, double, long double,
                              const char*, const wchar_t*, void*>;
enum Kind {
  kInt,
  kUnsigned,
  kLong,
  kUnsignedLong,
  kLongLong,
  kUnsignedLongLong,
  kDouble,
  kLongDouble,
  kNarrow,
  kWide,
  kPointer,
  kNone
};

// One call passes at most this many arguments (a conversion with "*" width and precision), and
// at most one of them is not an int: each other type would multiply the calls to compile.
constexpr std::size_t kMaxArguments = 3;

std::size_t OtherThanInt(const std::vector<Argument>& arguments) {
  std::size_t count = 0;
  for (const Argument& argument : arguments) count += std::holds_alternative<int>(argument) ? 0 : 1;
  return count;
}

enum class Family { SignedInteger, UnsignedInteger, Float, Text, Character, Pointer, Refused };

// A size prefix as written, its argument for integers and floats, and its C spelling where C
// reads the same type (none: no C counterpart).
struct SizePrefix {
  const char* spelled;
  Kind signedKind;
  Kind unsignedKind;
  const char* inC;
};

constexpr SizePrefix kIntegerSizes[] = {
    {"", kInt, kUnsigned, ""},
    {"hh", kInt, kUnsigned, "hh"},
    {"h", kInt, kUnsigned, "h"},
    {"l", kInt, kUnsigned, ""},
    {"I32", kInt, kUnsigned, ""},
    {"ll", kLongLong, kUnsignedLongLong, "ll"},
    {"I64", kLongLong, kUnsignedLongLong, "ll"},
    {"z", kLong, kUnsignedLong, "z"},
    {"I", kLong, kUnsignedLong, "z"},
    {"t", kLong, kUnsignedLong, "t"},
    {"j", kLong, kUnsignedLong, "j"},
};
constexpr SizePrefix kFloatSizes[] = {
    {"", kDouble, kDouble, ""}, {"l", kDouble, kDouble, ""}, {"L", kLongDouble, kLongDouble, "L"}};
// For text and characters: the size decides wide or byte; "" leaves it to the letter's case.
constexpr const char* kTextSizes[] = {"", "h", "l", "w"};

struct Conversion {
  char letter;
  Family family;
};

constexpr Conversion kConversions[] = {
    {'d', Family::SignedInteger},
    {'i', Family::SignedInteger},
    {'u', Family::UnsignedInteger},
    {'o', Family::UnsignedInteger},
    {'x', Family::UnsignedInteger},
    {'X', Family::UnsignedInteger},
    {'f', Family::Float},
    {'F', Family::Float},
    {'e', Family::Float},
    {'E', Family::Float},
    {'g', Family::Float},
    {'G', Family::Float},
    {'a', Family::Float},
    {'A', Family::Float},
    {'s', Family::Text},
    {'S', Family::Text},
    {'c', Family::Character},
    {'C', Family::Character},
    {'p', Family::Pointer},
    {'n', Family::Refused},
    {'y', Family::Refused},
    {'Z', Family::Refused},
    {'\0', Family::Refused},  // the format ends inside the conversion
};

class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return position_ >= size_; }
  std::uint8_t Byte() { return AtEnd() ? 0 : data_[position_++]; }
  template <class T>
  T Bits() {
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// A piece of format with its arguments, formatted by one call; strings live in texts.
template <class Char>
struct Piece {
  std::basic_string<Char> format;
  std::vector<Argument> arguments;
  std::optional<std::string> inC;  // the same piece for the C library, when it prints it alike
  std::deque<std::vector<char>> narrowTexts;
  std::deque<std::vector<wchar_t>> wideTexts;
};

template <class Char>
void AppendAscii(std::basic_string<Char>& out, const std::string& ascii) {
  for (char c : ascii) out.push_back(static_cast<Char>(c));
}

// Width and precision: none, "*" (an int argument), a number, or a number past the limit.
template <class Char>
void ReadNumberField(InputReader& input, Piece<Char>& piece, std::string& spelled, bool precision) {
  std::uint8_t choice = input.Byte();
  if (choice == 0) return;
  if (precision) spelled += '.';
  if (choice == 1) {
    spelled += '*';
    // Mostly small, sometimes anything an int holds.
    std::uint8_t small = input.Byte();
    piece.arguments.emplace_back(small == 0x80 ? input.Bits<int>() : static_cast<int>(static_cast<std::int8_t>(small)));
  } else if (choice == 0xFF) {
    spelled += std::to_string(input.Bits<std::uint32_t>() & 0xFFFFFF);
  } else {
    spelled += std::to_string(choice - 2);
  }
}

template <class Char>
void AddText(InputReader& input, Piece<Char>& piece, bool wide) {
  std::uint8_t length = input.Byte();
  if (length == 0xFF) {
    piece.arguments.emplace_back(wide ? Argument(static_cast<const wchar_t*>(nullptr))
                                      : Argument(static_cast<const char*>(nullptr)));
    return;
  }
  // Exactly as long as the text and its terminator, so a read past it is caught.
  if (wide) {
    std::vector<wchar_t>& text = piece.wideTexts.emplace_back(length + 1u, L'\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = input.Bits<wchar_t>();
    piece.arguments.emplace_back(static_cast<const wchar_t*>(text.data()));
  } else {
    std::vector<char>& text = piece.narrowTexts.emplace_back(length + 1u, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(input.Byte());
    piece.arguments.emplace_back(static_cast<const char*>(text.data()));
  }
}

void AddNumber(InputReader& input, std::vector<Argument>& arguments, Kind kind) {
  switch (kind) {
    case kInt:
      arguments.emplace_back(input.Bits<int>());
      break;
    case kUnsigned:
      arguments.emplace_back(input.Bits<unsigned>());
      break;
    case kLong:
      arguments.emplace_back(input.Bits<long>());
      break;
    case kUnsignedLong:
      arguments.emplace_back(input.Bits<unsigned long>());
      break;
    case kLongLong:
      arguments.emplace_back(input.Bits<long long>());
      break;
    case kUnsignedLongLong:
      arguments.emplace_back(input.Bits<unsigned long long>());
      break;
    case kDouble:
      arguments.emplace_back(input.Bits<double>());
      break;
    // Only values a double holds: the formatter prints long doubles through double.
    case kLongDouble:
      arguments.emplace_back(static_cast<long double>(input.Bits<double>()));
      break;
    case kPointer:
      arguments.emplace_back(reinterpret_cast<void*>(input.Bits<std::uintptr_t>()));
      break;
    default:
      break;
  }
}

// Reads one conversion after its '%' into the piece. False when the piece would need more
// arguments than one call passes, or a second one that is not an int; the piece is then left as it was. endsFormat: the
// conversion is cut short by the format's end, so nothing may follow it.
template <class Char>
bool AddConversion(InputReader& input, Piece<Char>& piece, bool& endsFormat) {
  constexpr bool kWideFormat = std::is_same_v<Char, wchar_t>;
  Piece<Char> grown;
  std::string flags;
  std::uint8_t flagBits = input.Byte();
  const char* kFlags = "-+ #0";
  for (int i = 0; i < 5; ++i) {
    if (flagBits & (1 << i)) flags += kFlags[i];
  }
  std::string width;
  std::string precision;
  ReadNumberField(input, grown, width, false);
  ReadNumberField(input, grown, precision, true);
  std::uint8_t choice = input.Byte();
  const Conversion& conversion = kConversions[choice % (sizeof kConversions / sizeof kConversions[0])];
  std::uint8_t sizeChoice = input.Byte();

  std::string size;
  std::optional<std::string> sizeInC;
  switch (conversion.family) {
    case Family::SignedInteger:
    case Family::UnsignedInteger: {
      const SizePrefix& prefix = kIntegerSizes[sizeChoice % (sizeof kIntegerSizes / sizeof kIntegerSizes[0])];
      size = prefix.spelled;
      sizeInC = prefix.inC;
      AddNumber(input, grown.arguments,
                conversion.family == Family::SignedInteger ? prefix.signedKind : prefix.unsignedKind);
      break;
    }
    case Family::Float: {
      const SizePrefix& prefix = kFloatSizes[sizeChoice % (sizeof kFloatSizes / sizeof kFloatSizes[0])];
      size = prefix.spelled;
      // Hex floats are left out: the C library may pick another leading digit.
      if (conversion.letter != 'a' && conversion.letter != 'A') sizeInC = prefix.inC;
      AddNumber(input, grown.arguments, prefix.signedKind);
      break;
    }
    case Family::Text:
    case Family::Character: {
      size = kTextSizes[sizeChoice % (sizeof kTextSizes / sizeof kTextSizes[0])];
      bool upper = conversion.letter == 'S' || conversion.letter == 'C';
      bool wide = size == "h" ? false : (size == "l" || size == "w") ? true : kWideFormat != upper;
      if (conversion.family == Family::Text) {
        AddText(input, grown, wide);
      } else if (wide) {
        grown.arguments.emplace_back(static_cast<unsigned>(input.Bits<wint_t>()));
      } else {
        grown.arguments.emplace_back(input.Bits<int>());
      }
      break;
    }
    case Family::Pointer:
      AddNumber(input, grown.arguments, kPointer);
      break;
    case Family::Refused:
      break;
  }
  if (piece.arguments.size() + grown.arguments.size() > kMaxArguments ||
      OtherThanInt(piece.arguments) + OtherThanInt(grown.arguments) > 1) {
    return false;
  }
  endsFormat = conversion.letter == '\0';

  const std::string spelled = "%" + flags + width + precision + size;
  AppendAscii(piece.format, spelled);
  if (conversion.letter != '\0') piece.format.push_back(static_cast<Char>(conversion.letter));
  if (piece.inC && sizeInC) {
    *piece.inC += "%" + flags + width + precision + *sizeInC + conversion.letter;
  } else {
    piece.inC.reset();
  }
  piece.arguments.insert(piece.arguments.end(), grown.arguments.begin(), grown.arguments.end());
  for (auto& text : grown.narrowTexts) piece.narrowTexts.push_back(std::move(text));
  for (auto& text : grown.wideTexts) piece.wideTexts.push_back(std::move(text));
  return true;
}

// A literal character, doubled when it is '%' so that it takes no argument.
template <class Char>
void AddLiteral(InputReader& input, Piece<Char>& piece, std::uint8_t byte) {
  Char c = static_cast<Char>(byte);
  if constexpr (std::is_same_v<Char, wchar_t>) {
    if (byte == 0xFF) c = input.Bits<wchar_t>();
  }
  if (c == 0) return;
  const int copies = c == static_cast<Char>('%') ? 2 : 1;
  piece.format.append(copies, c);
  // The C library may read other bytes as multibyte text, so only ASCII is compared.
  if (piece.inC && c > 0 && c < 0x80) {
    piece.inC->append(copies, static_cast<char>(c));
  } else {
    piece.inC.reset();
  }
}

bool Windows(std::wstring& out, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = GAMELAUNCHER::AppendWindowsPrintf(out, format, args);
  va_end(args);
  return ok;
}

bool Windows(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = GAMELAUNCHER::AppendWindowsPrintf(out, format, args);
  va_end(args);
  return ok;
}

std::string CLibrary(const char* format, ...) {
  // The format is made at run time on purpose; through a pointer no compiler checks it.
  int (*const print)(char*, std::size_t, const char*, va_list) = std::vsnprintf;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = print(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  print(text.data(), text.size() + 1, format, again);
  va_end(again);
  va_end(args);
  return text;
}

template <class Char, class... Values>
bool Format(std::basic_string<Char>& out, const Piece<Char>& piece, Values... values) {
  std::size_t before = out.size();
  bool ok = Windows(out, piece.format.c_str(), values...);
  if (ok && piece.inC) {
    std::string ours;
    for (std::size_t i = before; i < out.size(); ++i) ours.push_back(static_cast<char>(out[i]));
    const std::string theirs = CLibrary(piece.inC->c_str(), values...);
    if (ours != theirs)
      std::fprintf(stderr, "\"%s\": \"%s\", C: \"%s\"\n", piece.inC->c_str(), ours.c_str(), theirs.c_str());
    Require(ours == theirs, "numbers print as the C library prints them");
  }
  return ok;
}

// Passes the piece's arguments, each as its own type, by one argument more per level; kOther
// tells that the one argument that is not an int has been passed.
template <class Char, bool kOther = false, class... Values>
bool Pass(std::basic_string<Char>& out, const Piece<Char>& piece, Values... values) {
  constexpr std::size_t kPassed = sizeof...(Values);
  if (kPassed == piece.arguments.size()) return Format(out, piece, values...);
  if constexpr (kPassed < kMaxArguments) {
    const Argument& next = piece.arguments[kPassed];
    if (const int* number = std::get_if<int>(&next)) return Pass<Char, kOther>(out, piece, values..., *number);
    if constexpr (!kOther) {
      return std::visit([&](auto value) { return Pass<Char, true>(out, piece, values..., value); }, next);
    }
  }
  return false;
}

template <class Char>
void Run(InputReader& input) {
  std::basic_string<Char> out;
  Piece<Char> piece;
  piece.inC.emplace();
  // Formats what the piece holds and starts the next call's piece; false once a call failed.
  auto flush = [&] {
    if (!Pass(out, piece)) return false;
    piece = Piece<Char>();
    piece.inC.emplace();
    return true;
  };
  while (!input.AtEnd()) {
    std::uint8_t byte = input.Byte();
    if (byte != '%') {
      AddLiteral(input, piece, byte);
      continue;
    }
    InputReader rest = input;
    bool endsFormat = false;
    if (!AddConversion(input, piece, endsFormat)) {
      if (!flush()) return;
      input = rest;
      Require(AddConversion(input, piece, endsFormat), "one conversion fits a call");
    }
    if (endsFormat && !flush()) return;
  }
  flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  if (input.Byte() & 1) {
    Run<wchar_t>(input);
  } else {
    Run<char>(input);
  }
  return 0;
}
