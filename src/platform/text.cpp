#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of character position pos (from 0); text.size() when the text has fewer characters.
std::size_t ByteOffsetOfChar(std::string_view text, std::int32_t pos) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (!IsContinuationByte(text[i]) && pos-- == 0) return i;
  }
  return text.size();
}

bool IsAsciiWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::int32_t Len(std::string_view text) {
  std::int32_t n = 0;
  for (char c : text) n += IsContinuationByte(c) ? 0 : 1;
  return n;
}

std::string Left(std::string_view text, std::int32_t n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, ByteOffsetOfChar(text, n)));
}

std::string Right(std::string_view text, std::int32_t n) {
  if (n <= 0) return {};
  std::size_t i = text.size();
  while (i > 0 && n > 0) {
    --i;
    if (!IsContinuationByte(text[i])) --n;
  }
  return std::string(text.substr(i));
}

std::int32_t InStr(std::int32_t start, std::string_view text, std::string_view find) {
  if (find.empty()) return 0;
  const std::int32_t first = start > 1 ? start - 1 : 0;  // as a character index from 0
  const std::size_t from = ByteOffsetOfChar(text, first);
  const std::size_t at = text.find(find, from);
  if (at == std::string_view::npos) return 0;
  return first + Len(text.substr(from, at - from)) + 1;
}

std::string Replace(std::string text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return text;
  const std::size_t at = text.find(find);
  if (at != std::string::npos) text.replace(at, find.size(), replacement);
  return text;
}

std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return text;
  std::size_t at = text.find(find);
  if (at == std::string::npos) return text;
  if (replacement.size() <= find.size()) {
    // Shrinks or keeps the length: compact in place, one pass.
    std::size_t out = at;
    std::size_t in = at;
    while (in < text.size()) {
      if (text.compare(in, find.size(), find) == 0) {
        text.replace(out, replacement.size(), replacement);
        out += replacement.size();
        in += find.size();
      } else {
        text[out++] = text[in++];
      }
    }
    text.resize(out);
    return text;
  }
  std::string result;
  result.reserve(text.size() + replacement.size() - find.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(find, from)) {
    result.append(text, from, at - from);
    result.append(replacement);
    from = at + find.size();
  }
  result.append(text, from);
  return result;
}

std::string RTrim(std::string text) {
  std::size_t end = text.size();
  while (end > 0 && IsAsciiWhiteSpace(text[end - 1])) --end;
  text.resize(end);
  return text;
}

std::string Chr(std::int32_t code) {
  std::string s;
  const auto c = static_cast<std::uint32_t>(code);
  if (code < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::int32_t CountFields(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 1;
  std::int32_t n = 1;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, at + separator.size())) {
    ++n;
  }
  return n;
}

std::string NthField(std::string_view text, std::string_view separator, std::int32_t n) {
  if (n < 1) return {};
  if (separator.empty()) return n == 1 ? std::string(text) : std::string();
  std::size_t from = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) return {};
    from = at + separator.size();
  }
  return std::string(text.substr(from, text.find(separator, from) - from));
}

std::string Format(double number, std::string_view format) {
  std::size_t digits = 0;
  for (char c : format) digits += c == '0' ? 1 : 0;
  const double rounded = std::round(number);
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.0e18) return Str(number);
  const auto whole = static_cast<long long>(rounded);
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, whole < 0 ? -whole : whole);
  (void)ec;
  const std::string_view written(buf, static_cast<std::size_t>(end - buf));
  std::string s = whole < 0 ? "-" : "";
  if (written.size() < digits) s.append(digits - written.size(), '0');
  s.append(written);
  return s;
}

std::string Str(std::int32_t number) { return std::to_string(number); }

std::string Str(double number) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  (void)ec;
  return std::string(buf, end);
}

std::string DecodeLatin1(std::string_view bytes) {
  std::size_t high = 0;
  for (char c : bytes) high += static_cast<unsigned char>(c) >> 7;
  if (high == 0) return std::string(bytes);
  // Every byte from 0x80 up becomes two bytes of UTF-8; size the text once.
  std::string out(bytes.size() + high, '\0');
  std::size_t o = 0;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out[o++] = c;
    } else {
      out[o++] = static_cast<char>(0xC0 | (b >> 6));
      out[o++] = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string ConvertEncoding(std::string text, TextEncoding /*encoding*/) { return text; }
