#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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


// Removing one byte value from a text, in place; gives the new length. Every line of a statement loses all
// its quotes this way, a dozen or more per line, so the usual loop, which stumbles at each quote, costs more
// than the rest of reading. Where the processor has SSSE3 (nearly every x86-64 in use), 16 bytes are
// compacted at a time through a table of byte shuffles, without a branch per quote.
std::size_t RemoveByteLoop(char* d, std::size_t from, std::size_t n, char c) {
  return static_cast<std::size_t>(std::remove(d + from, d + n, c) - d);
}

#if defined(__x86_64__) && defined(__GNUC__)
// For each 8-bit mask of bytes to keep: the positions of those bytes, packed to the front.
struct KeepTable {
  std::uint64_t shuffle[256];
  std::uint8_t count[256];
  KeepTable() {
    for (unsigned keep = 0; keep < 256; ++keep) {
      std::uint64_t s = 0;
      unsigned k = 0;
      for (unsigned b = 0; b < 8; ++b) {
        if ((keep >> b) & 1) s |= std::uint64_t{b} << (8 * k++);
      }
      shuffle[keep] = s;
      count[keep] = static_cast<std::uint8_t>(k);
    }
  }
};

__attribute__((target("ssse3"))) std::size_t RemoveByteSsse3(char* d, std::size_t from, std::size_t n, char c) {
  static const KeepTable table;
  const __m128i wanted = _mm_set1_epi8(c);
  const __m128i high_half = _mm_set_epi64x(0x0808080808080808, 0);
  std::size_t out = from;
  std::size_t in = from;
  // The stores may write up to 8 bytes past the kept ones, but never past the 16 bytes just loaded.
  for (; in + 16 <= n; in += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + in));
    const unsigned keep = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))) & 0xFFFF;
    const unsigned lo = keep & 0xFF;
    const unsigned hi = keep >> 8;
    const __m128i order = _mm_add_epi8(
        _mm_set_epi64x(static_cast<long long>(table.shuffle[hi]), static_cast<long long>(table.shuffle[lo])),
        high_half);
    const __m128i packed = _mm_shuffle_epi8(v, order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + out), packed);
    out += table.count[lo];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + out), _mm_unpackhi_epi64(packed, packed));
    out += table.count[hi];
  }
  for (; in < n; ++in) {
    d[out] = d[in];
    out += d[in] != c ? 1 : 0;
  }
  return out;
}

std::size_t RemoveByte(char* d, std::size_t from, std::size_t n, char c) {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3 ? RemoveByteSsse3(d, from, n, c) : RemoveByteLoop(d, from, n, c);
}
#else
std::size_t RemoveByte(char* d, std::size_t from, std::size_t n, char c) { return RemoveByteLoop(d, from, n, c); }
#endif

}  // namespace

std::int32_t Len(std::string_view text) {
  std::int32_t n = 0;
  for (char c : text) n += IsContinuationByte(c) ? 0 : 1;
  return n;
}

std::int32_t InStr(std::int32_t start, std::string_view text, std::string_view find) {
  if (find.empty()) return 0;
  const std::int32_t first = start > 1 ? start - 1 : 0;  // as a character index from 0
  const std::size_t from = ByteOffsetOfChar(text, first);
  const std::size_t at = text.find(find, from);
  if (at == std::string_view::npos) return 0;
  return first + Len(text.substr(from, at - from)) + 1;
}

std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return text;
  // A single character, the usual case, is looked for with memchr alone.
  auto next = [&text, &find](std::size_t from) {
    return find.size() == 1 ? text.find(find[0], from) : text.find(find, from);
  };
  std::size_t at = next(0);
  if (at == std::string::npos) return text;
  if (find.size() == 1 && replacement.empty()) {  // removing the quotes of every statement line
    text.resize(RemoveByte(text.data(), at, text.size(), find[0]));
    return text;
  }
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (; at != std::string::npos; at = next(from)) {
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

std::string Str(std::int32_t number) { return std::to_string(number); }

std::string Str(double number) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  (void)ec;
  return std::string(buf, end);
}

// Statement lines are mostly ASCII with a few umlauts, so the decoding looks at eight bytes at a time and
// copies those without a byte from 0x80 up as they are.
std::string DecodeLatin1(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const char* const p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    high += (((w & kHighBits) >> 7) * 0x0101010101010101u) >> 56;  // the number of such bytes among the eight
  }
  for (; i < n; ++i) high += static_cast<unsigned char>(p[i]) >> 7;
  if (high == 0) return std::string(bytes);

  // Every byte from 0x80 up becomes two bytes of UTF-8; size the text once.
  std::string out(n + high, '\0');
  char* o = out.data();
  auto decode = [&o](unsigned char b) {
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
    } else {
      *o++ = static_cast<char>(0xC0 | (b >> 6));
      *o++ = static_cast<char>(0x80 | (b & 0x3F));
    }
  };
  for (i = 0; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if ((w & kHighBits) == 0) {
      std::memcpy(o, p + i, 8);
      o += 8;
    } else {
      for (std::size_t j = 0; j < 8; ++j) decode(static_cast<unsigned char>(p[i + j]));
    }
  }
  for (; i < n; ++i) decode(static_cast<unsigned char>(p[i]));
  return out;
}

std::string ConvertEncoding(std::string text, TextEncoding /*encoding*/) { return text; }
